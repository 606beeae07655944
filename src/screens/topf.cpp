#include "topf.h"

#include "gomb.h"
#include "grafika.h"
#include "kocka.h"
#include "eger.h"
#include "kep.h"
#include "kozos.h"
#include "idozito.h"

#include <algorithm>
#include <cstdio>
#include <string>

// The lightning picture to show from now on; the next pass shows it. Every
// one is decoded once, at set-up, and kept while the screen is open: a flash
// shows them over and over, VILLAMKEP_DB a cycle, and of a backlog of
// lightning ticks worked off at once only the last picture is ever shown. A
// pass checks the file of the picture it shows, so an edited one still shows.
static void villamkep_valaszt(Toplap &t)
{
    const std::string fajl = std::string("villam") + t.i + ".bmp";
    kep_utvonal_be(t.str, fajl);
    t.villamkep = std::clamp(t.i - '1', 0, VILLAMKEP_DB - 1);
}

// The kept lightning picture of `str` brought up to date and made the one shown.
static void villamkep_frissit(Toplap &t)
{
    BITMAP *&k = t.villamkepek[t.villamkep];
    kep_frissit_ut(k, t.str);
    t.hatter = k;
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
    t.kocka = {};
    for (t.i = '1'; t.i < '1' + VILLAMKEP_DB; t.i++) {
        villamkep_valaszt(t);
        villamkep_frissit(t);
    }
    t.i = '1';
    villamkep_valaszt(t);
    villamkep_frissit(t);
    kep_frissit(t.back, "back1.bmp");
    idozito(menuf, MENU_PERIODUS);
    idozito(villam, VILLAM_PERIODUS);
    t.lo = 0;
    kozos_mutat(TOP_FAJL, t.lista);
}

void topf_lepes(Toplap &t)
{
    const Eger e = eger_olvas();
    gomb_kep(t.back, BACK_GOMB, e, "back1.bmp", "back2.bmp");
    villamkep_frissit(t);
    // The list is read once at set-up: only the pictures can change the frame.
    kocka_mutat(t.kocka, TopfTartalom{kep_sorszam(t.hatter), kep_sorszam(t.back)}, [&] {
        if (t.hatter)
            blit(t.hatter, vscreen, 0, 0, 0, 0, KEPERNYO_W, KEPERNYO_H);
        gomb_rajz(t.back, BACK_GOMB);
        for (int n = 0; n < TOP_DB; n++)
            textprintf_ex(vscreen, font, LISTA_X, LISTA_Y + LISTA_SOR * n, grafika_feher(), -1,
                          "%d.%s  %d", n + 1, latszo_nev(t.lista.nevek[n]).c_str(), t.lista.pontok[n]);
    });
    if (gomb_kattintva(BACK_GOMB, e))
        t.kilepo = 1;
    t.lo += 1;
    if (t.lo > CIKLUS_VEGE) {
        t.lo = 0;
        t.i = '1';
        villamkep_valaszt(t);
    }
}

void topf_villam(Toplap &t)
{
    villamkep_valaszt(t);
    // After picture 7 the digit falls back to 1 and is advanced at once: 2 ... 7 again.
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
    for (BITMAP *&k : t.villamkepek)
        kep_elenged(k);
    t.hatter = nullptr;
    kep_elenged(t.back);
}

void topf()
{
    Toplap t{};
    topf_kezdes(t);
    while (t.kilepo != 1 && !grafika_bezaras)
        topf_kor(t);
    topf_vege(t);
}
