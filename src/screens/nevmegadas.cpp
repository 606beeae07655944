#include "nevmegadas.h"

#include "grafika.h"
#include "kocka.h"
#include "leutes.h"
#include "idozito.h"

#include <cstring>

struct NevBillentyu {
    int kod;
    char betu;
};

// The keys of a name and their characters.
static const NevBillentyu nev_billentyuk[] = {
    {KEY_Q, 'Q'}, {KEY_W, 'W'}, {KEY_E, 'E'}, {KEY_R, 'R'}, {KEY_T, 'T'}, {KEY_Y, 'Y'},
    {KEY_U, 'U'}, {KEY_I, 'I'}, {KEY_O, 'O'}, {KEY_P, 'P'}, {KEY_A, 'A'}, {KEY_S, 'S'},
    {KEY_D, 'D'}, {KEY_F, 'F'}, {KEY_G, 'G'}, {KEY_H, 'H'}, {KEY_J, 'J'}, {KEY_K, 'K'},
    {KEY_L, 'L'}, {KEY_Z, 'Z'}, {KEY_X, 'X'}, {KEY_C, 'C'}, {KEY_V, 'V'}, {KEY_B, 'B'},
    {KEY_N, 'N'}, {KEY_M, 'M'}, {KEY_SPACE, ' '}, {KEY_1, '1'}, {KEY_2, '2'}, {KEY_3, '3'},
    {KEY_4, '4'}, {KEY_5, '5'}, {KEY_6, '6'}, {KEY_7, '7'}, {KEY_8, '8'}, {KEY_9, '9'},
    {KEY_0, '0'}};
static_assert(sizeof nev_billentyuk / sizeof nev_billentyuk[0] == 37, "37 name keys");

// The character of a name key, '\0' for any other key.
static char nev_betu(int kod)
{
    for (const NevBillentyu &b : nev_billentyuk)
        if (b.kod == kod)
            return b.betu;
    return '\0';
}

// Takes the unread presses in order, up to an Enter press, which stays for
// the runner. A name that was full before this takes nothing, not even Backspace.
static void leutesek_beir(Nev &nev)
{
    std::size_t hossz = std::strlen(nev);
    const bool tele = hossz >= NEV_MAX;
    int kod;
    while (leutes_elso(&kod) && kod != KEY_ENTER) {
        leutes_kovetkezo(&kod);
        if (tele)
            continue;
        if (kod == KEY_BACKSPACE) {
            if (hossz > 0)
                nev[--hossz] = '\0';
        } else if (const char c = nev_betu(kod); c && hossz < NEV_MAX) {
            nev[hossz++] = c;
            nev[hossz] = '\0';
        }
    }
}

void nevmegadas_kezdes(Nevbevitel &n)
{
    n = Nevbevitel{};
    leutes_torol();
}

bool nevmegadas_lepes(Nevbevitel &n)
{
    if (std::strlen(n.nev) >= NEV_MAX) {
        clear_bitmap(vscreen);
        kocka_erintve(); // the back buffer no longer holds the frame shown
        leutesek_beir(n.nev); // drops what was typed, so that an Enter press is seen however much came before
        return false;
    }
    leutesek_beir(n.nev);
    NevTartalom most{}; // zeros after the name: the same name, the same bytes
    std::memcpy(most.nev, n.nev, std::strlen(n.nev));
    kocka_mutat(n.kocka, most, [&] {
        clear_bitmap(vscreen);
        // The box holds NEV_MAX + 1 characters of the 8-pixel font, with 4 pixels round them.
        rect(vscreen, NEV_X - 4, NEV_Y - 4, NEV_X + 8 * (NEV_MAX + 1) - 4, NEV_Y + 11, grafika_feher());
        textout_ex(vscreen, font, "Add meg a neved:(Nyomj ENTER-t ha kesz.)", NEV_X, KERES_Y, grafika_feher(), -1);
        textprintf_ex(vscreen, font, NEV_X, NEV_Y, grafika_feher(), -1, "%s", n.nev);
    });
    return true;
}

void nevmegadas_kor(Nevbevitel &n)
{
    // A full name leaves its tick pending: from then on only Enter matters.
    if (counter2 > 0 && nevmegadas_lepes(n))
        counter2 -= 1;
    // Then only a key event matters: a full name never uses its pending tick.
    if (std::strlen(n.nev) < NEV_MAX)
        idozito_var({&counter2});
    else
        idozito_var({});
}

bool nevmegadas_enter() { return key[KEY_ENTER] || leutes_varakozik(KEY_ENTER); }

void nevmegadas_vege(Nevbevitel &n) { leutesek_beir(n.nev); }

const char *nevmegadas(Nevbevitel &n)
{
    nevmegadas_kezdes(n);
    while (!nevmegadas_enter() && !grafika_bezaras)
        nevmegadas_kor(n);
    nevmegadas_vege(n);
    return n.nev;
}
