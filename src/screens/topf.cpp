#include "topf.h"

#include "gomb.h"
#include "grafika.h"
#include "eger.h"
#include "kep.h"
#include "kozos.h"
#include "idozito.h"

#include <algorithm>
#include <cstdio>
#include <string>

// The frame to show from now on; the next pass shows it. Every frame is
// decoded once, at set-up, and kept while the screen is open: a flash shows
// them over and over, seven a cycle, and of a backlog of lightning ticks
// worked off at once only the last frame is ever shown. A pass checks the
// file of the frame it shows, so an edited frame still shows.
static void keret_betolt(Toplap &t)
{
    const std::string fajl = std::string("villam") + t.i + ".bmp";
    kep_utvonal_be(t.str, fajl);
    t.keret = std::clamp(t.i - '1', 0, VILLAM_KERETEK - 1);
}

// The kept frame of `str` brought up to date and made the one shown. True
// when the frame shown changed: another frame, or its file edited.
static bool keret_frissit(Toplap &t)
{
    BITMAP *&k = t.keretek[t.keret];
    const bool uj = kep_frissit_ut(k, t.str) || k != t.hatter;
    t.hatter = k;
    return uj;
}

// A name as the player typed it: the file keeps each space as '_', so that a
// line stays one name and one number.
static std::string latszo_nev(const char *nev)
{
    std::string s = nev;
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

void topf_kezdes(Toplap &t)
{
    eger_torol(); // the press that opened the list is the menu's
    t.kilepo = 0;
    t.kocka = 0;
    for (t.i = '1'; t.i < '1' + VILLAM_KERETEK; t.i++) {
        keret_betolt(t);
        keret_frissit(t);
    }
    t.i = '1';
    keret_betolt(t);
    keret_frissit(t);
    kep_frissit(t.back, "back1.bmp");
    idozito(menuf, MENU_PERIODUS);
    idozito(villam, VILLAM_PERIODUS);
    t.lo = 0;
    kozos_mutat(TOP_FAJL, t.lista);
}

void topf_lepes(Toplap &t)
{
    bool uj = gomb_kep(t.back, BACK_GOMB, "back1.bmp", "back2.bmp");
    uj = keret_frissit(t) || uj;
    // The list is read once at set-up: only the pictures can change the frame.
    kocka_mutat(t.kocka, !uj, [&] {
        if (t.hatter)
            blit(t.hatter, vscreen, 0, 0, 0, 0, KEPERNYO_W, KEPERNYO_H);
        gomb_rajz(t.back, BACK_GOMB);
        for (int n = 0; n < TOP_DB; n++)
            textprintf_ex(vscreen, font, LISTA_X, LISTA_Y + LISTA_SOR * n, feher(), -1,
                          "%d.%s  %d", n + 1, latszo_nev(t.lista.nevek[n]).c_str(), t.lista.pontok[n]);
    });
    if (gomb_kattintva(BACK_GOMB, eger_olvas()))
        t.kilepo = 1;
    t.lo += 1;
    if (t.lo > CIKLUS_VEGE) {
        t.lo = 0;
        t.i = '1';
        keret_betolt(t);
    }
}

void topf_villam(Toplap &t)
{
    keret_betolt(t);
    // After frame 7 the digit falls back to 1 and is advanced at once: 2 ... 7 again.
    if (t.i > '6')
        t.i = '1';
    t.i += 1;
}

void topf_kor(Toplap &t)
{
    if (menu > 0) {
        topf_lepes(t);
        menu -= 1;
    }
    // Pending lightning ticks are worked off only inside the flash window.
    if (vill > 0 && t.lo > VILLAM_KEZDET) {
        topf_villam(t);
        vill -= 1;
    }
    if (t.kilepo == 1)
        return;
    // Outside the flash window lightning ticks are left pending: they must not end the wait.
    if (t.lo > VILLAM_KEZDET)
        idozito_var({&menu, &vill});
    else
        idozito_var({&menu});
}

void topf_vege(Toplap &t)
{
    eger_torol(); // a second tap on "Vissza" is not the menu's
    for (BITMAP *&k : t.keretek)
        kep_elenged(k);
    t.hatter = nullptr;
    kep_elenged(t.back);
}

void topf()
{
    Toplap t{};
    topf_kezdes(t);
    while (t.kilepo != 1 && !bezaras)
        topf_kor(t);
    topf_vege(t);
}
