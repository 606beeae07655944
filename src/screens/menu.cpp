#include "menu.h"

#include "gomb.h"
#include "grafika.h"
#include "kocka.h"
#include "eger.h"
#include "kep.h"
#include "jatek.h"
#include "topf.h"
#include "idozito.h"

#include <algorithm>

// The buttons, in the order of Menu::gombok: where, their two pictures
// (normal, and lit while the pointer is on it), what a click asks for.
struct MenuGomb {
    Gomb hely;
    const char *normal, *kiemelt;
    MenuValasz valasz;
};
static const MenuGomb GOMBOK[MENU_GOMBOK] = {
    {START_GOMB, "start1.bmp", "start2.bmp", INDITAS},
    {TOP_GOMB, "top101.bmp", "top102.bmp", TOPLISTA},
    {EXIT_GOMB, "exit1.bmp", "exit2.bmp", KILEPES},
};

// The overlay laid over the background once, as every pass would lay it,
// when the overlay reaches no further than the background: then the
// overlay is no longer needed (nor its 1.9 MB), and a pass draws one full
// picture instead of two.
static void hatter_osszerak(Menu &m)
{
    if (!m.hatter || !m.hatter2 ||
        std::min(m.hatter2->w, KEPERNYO_W) > std::min(m.hatter->w, KEPERNYO_W) ||
        std::min(m.hatter2->h, KEPERNYO_H) > std::min(m.hatter->h, KEPERNYO_H))
        return;
    masked_blit(m.hatter2, m.hatter, 0, 0, 0, 0, KEPERNYO_W, KEPERNYO_H);
    kep_elenged(m.hatter2);
}

void menu_kezdes(Menu &m)
{
    m.hatter = kep_betolt("menuhatter.bmp");
    m.hatter2 = kep_betolt("menuhatter2.bmp");
    for (int i = 0; i < MENU_GOMBOK; i++)
        kep_frissit(m.gombok[i], GOMBOK[i].normal);
    hatter_osszerak(m);
    idozito(menuf, MENU_PERIODUS);
    m.kilep = 0;
    m.kocka = {};
    eger_mutat();
    eger_torol();
}

MenuValasz menu_lepes(Menu &m)
{
    const Eger e = eger_olvas();
    MenuTartalom most{};
    for (int i = 0; i < MENU_GOMBOK; i++) {
        gomb_kep(m.gombok[i], GOMBOK[i].hely, e, GOMBOK[i].normal, GOMBOK[i].kiemelt);
        most.gombok[i] = kep_sorszam(m.gombok[i]);
    }

    // The background is decoded once at set-up: only the buttons can change the frame.
    kocka_mutat(m.kocka, most, [&] {
        if (m.hatter)
            blit(m.hatter, vscreen, 0, 0, 0, 0, KEPERNYO_W, KEPERNYO_H);
        if (m.hatter2)
            masked_blit(m.hatter2, vscreen, 0, 0, 0, 0, KEPERNYO_W, KEPERNYO_H);
        for (int i = 0; i < MENU_GOMBOK; i++)
            gomb_rajz(m.gombok[i], GOMBOK[i].hely);
    });

    for (const MenuGomb &g : GOMBOK) {
        if (!gomb_kattintva(g.hely, e))
            continue;
        if (g.valasz == KILEPES)
            m.kilep = 1;
        return g.valasz;
    }
    return SEMMI;
}

void menu_kor(Menu &m)
{
    if (menu > 0) {
        MenuValasz v = menu_lepes(m);
        if (v == INDITAS && !grafika_bezaras) {
            play();
            // The pointer of this moment: a game that ends with the button held
            // over the top-list button opens the list in this same pass.
            v = gomb_kattintva(TOP_GOMB, eger_olvas()) ? TOPLISTA : SEMMI;
        }
        if (v == TOPLISTA && !grafika_bezaras)
            topf();
        menu -= 1;
    }
    if (m.kilep != 1)
        idozito_var({&menu});
}

void menu_vege(Menu &m)
{
    eger_torol();
    kep_elenged(m.hatter);
    kep_elenged(m.hatter2);
    for (BITMAP *&k : m.gombok)
        kep_elenged(k);
}

void jatekmenu()
{
    Menu m{};
    menu_kezdes(m);
    while (m.kilep != 1 && !grafika_bezaras)
        menu_kor(m);
    menu_vege(m);
}
