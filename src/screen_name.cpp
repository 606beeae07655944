#include "screen_name.h"

#include "grafika.h"
#include "timers.h"

#include <cstring>

struct NevBillentyu {
    int kod;
    char betu;
};

// Tested in this order in every pass.
static const NevBillentyu nev_billentyuk[] = {
    {KEY_Q, 'Q'}, {KEY_W, 'W'}, {KEY_E, 'E'}, {KEY_R, 'R'}, {KEY_T, 'T'}, {KEY_Y, 'Y'},
    {KEY_U, 'U'}, {KEY_I, 'I'}, {KEY_O, 'O'}, {KEY_P, 'P'}, {KEY_A, 'A'}, {KEY_S, 'S'},
    {KEY_D, 'D'}, {KEY_F, 'F'}, {KEY_G, 'G'}, {KEY_H, 'H'}, {KEY_J, 'J'}, {KEY_K, 'K'},
    {KEY_L, 'L'}, {KEY_Z, 'Z'}, {KEY_X, 'X'}, {KEY_C, 'C'}, {KEY_V, 'V'}, {KEY_B, 'B'},
    {KEY_N, 'N'}, {KEY_M, 'M'}, {KEY_SPACE, ' '}, {KEY_1, '1'}, {KEY_2, '2'}, {KEY_3, '3'},
    {KEY_4, '4'}, {KEY_5, '5'}, {KEY_6, '6'}, {KEY_7, '7'}, {KEY_8, '8'}, {KEY_9, '9'},
    {KEY_0, '0'}};
static_assert(sizeof nev_billentyuk / sizeof nev_billentyuk[0] == 37, "37 name keys");

void nevmegadas_kezdes(Nev &nev) { nev[0] = '\0'; }

bool nevmegadas_lepes(Nev &nev)
{
    clear_bitmap(vscreen);
    std::size_t hossz = std::strlen(nev);
    if (hossz >= NEV_MAX)
        return false;
    // Keys held together are appended in table order while there is room.
    for (const NevBillentyu &b : nev_billentyuk)
        if (key[b.kod] && hossz < NEV_MAX)
            nev[hossz++] = b.betu;
    nev[hossz] = '\0';
    if (key[KEY_BACKSPACE] && hossz > 0)
        nev[--hossz] = '\0';
    const int feher = makecol(255, 255, 255);
    rect(vscreen, 296, 396, 464, 411, feher); // 21 characters of the 8-pixel font
    textout_ex(vscreen, font, "Add meg a neved:(Nyomj ENTER-t ha kesz.)", 300, 300, feher, -1);
    textprintf_ex(vscreen, font, 300, 400, feher, -1, "%s", nev);
    vscreen_kirajzol();
    return true;
}

void nevmegadas_kor(Nev &nev)
{
    // A full name leaves its tick pending: from then on only Enter matters.
    if (counter2 > 0 && nevmegadas_lepes(nev))
        counter2 -= 1;
    // Then only a key event matters: a full name never uses its pending tick.
    if (std::strlen(nev) < NEV_MAX)
        tikkre_var({&counter2});
    else
        tikkre_var({});
}

const char *nevmegadas(Nev &nev)
{
    nevmegadas_kezdes(nev);
    while (!key[KEY_ENTER] && !bezaras)
        nevmegadas_kor(nev);
    return nev;
}
