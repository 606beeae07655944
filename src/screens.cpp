/*
 * Two mouse-driven screens run as polling loops: a turn runs a pass when its counter, menu or
 * vill, is pending, and the pass takes one tick off at its end. The main passes compose the
 * picture on vscreen, show it, and then test the buttons; a click on exit or back sets the flag
 * that ends the loop. The menu calls the game and the top list from inside its own pass, so it
 * stands still until they return.
 */
#include "screens.h"

#include "grafika.h"
#include "timers.h"

#include <cstdio>

constexpr int GOMB_W = 170, GOMB_H = 30;

bool gombon(Gomb g, int px, int py)
{
    // START_GOMB has x = 50, so px from 51 to 219 hits and 50 misses.
    return g.x < px && px <= g.x + GOMB_W - 1 && g.y < py && py <= g.y + GOMB_H - 1;
}

static void gomb_rajz(BITMAP *kep, Gomb g)
{
    if (kep)
        blit(kep, vscreen, 0, 0, g.x, g.y, kep->w, kep->h);
}

// Releases a button's picture and loads the one for where the pointer is now.
static void gomb_kep(BITMAP *&kep, Gomb g, const char *normal, const char *kiemelt)
{
    // The picture is loaded anew on each call, even if the pointer has not moved; the old one is
    // released first because kep is about to be overwritten.
    kep_elenged(kep);
    kep = kep_betolt(gombon(g, mouse_x, mouse_y) ? kiemelt : normal);
}

// ---- Main menu --------------------------------------------------------------

void menu_kezdes(Menu &m)
{
    m.hatter = kep_betolt("menuhatter.bmp");
    m.hatter2 = kep_betolt("menuhatter2.bmp");
    m.top = kep_betolt("top101.bmp");
    m.start = kep_betolt("start1.bmp");
    m.exit = kep_betolt("exit1.bmp");
    idozito(menuf, MENU_PERIODUS);
    m.kilep = 0;
    show_mouse(screen);
}

void menu_lepes(Menu &m)
{
    gomb_kep(m.start, START_GOMB, "start1.bmp", "start2.bmp");
    gomb_kep(m.top, TOP_GOMB, "top101.bmp", "top102.bmp");
    gomb_kep(m.exit, EXIT_GOMB, "exit1.bmp", "exit2.bmp");

    if (m.hatter)
        blit(m.hatter, vscreen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    // Pixels of the mask colour are skipped, so hatter shows through there and has to be drawn
    // first.
    if (m.hatter2)
        masked_blit(m.hatter2, vscreen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    gomb_rajz(m.start, START_GOMB);
    gomb_rajz(m.top, TOP_GOMB);
    gomb_rajz(m.exit, EXIT_GOMB);
    vscreen_kirajzol();

    // Each test reads the pointer of its moment: a game that ends with the
    // button held over the top-list button opens the list in this same pass.
    if (gombon(EXIT_GOMB, mouse_x, mouse_y) && (mouse_b & 1))
        m.kilep = 1;
    if (gombon(START_GOMB, mouse_x, mouse_y) && (mouse_b & 1) && !bezaras)
        play();
    if (gombon(TOP_GOMB, mouse_x, mouse_y) && (mouse_b & 1) && !bezaras)
        topf();
    // The tick is used up last, after any screen started above has returned; topf() counts down
    // this same counter in its own loop.
    menu -= 1;
}

void menu_vege(Menu &m)
{
    kep_elenged(m.hatter);
    kep_elenged(m.hatter2);
    kep_elenged(m.start);
    kep_elenged(m.top);
    kep_elenged(m.exit);
}

void jatekmenu()
{
    Menu m{};
    menu_kezdes(m);
    while (m.kilep != 1 && !bezaras) {
        if (menu > 0)
            menu_lepes(m);
    }
    menu_vege(m);
}

// ---- Top-list screen --------------------------------------------------------

constexpr int LISTA_X = 400, LISTA_Y = 150, LISTA_SOR = 30;
constexpr int CIKLUS_VEGE = 64; // lo runs 0 ... 64: a cycle of 65 menu ticks
constexpr int VILLAM_KEZDET = 50; // the flash plays while lo is above this
constexpr int STR_SZAMJEGY = 11;  // "Data/villamN.bmp": the frame digit

static void keret_betolt(Toplap &t)
{
    // Counting from 0, "Data/" takes places 0 to 4 and "villam" 5 to 10, so the digit is at 11 and
    // only that character changes.
    t.str[STR_SZAMJEGY] = t.i;
    kep_elenged(t.hatter);
    t.hatter = load_bitmap(t.str, nullptr);
}

void topf_kezdes(Toplap &t)
{
    t.kilepo = 0;
    t.hatter = kep_betolt("villam1.bmp");
    t.back = kep_betolt("back1.bmp");
    std::snprintf(t.str, sizeof t.str, "Data%cvillam1.bmp", OTHER_PATH_SEPARATOR);
    idozito(menuf, MENU_PERIODUS);
    idozito(villam, VILLAM_PERIODUS);
    t.i = '1';
    t.lo = 0;
    // Read once per opening: the passes draw from t.lista and do not go back to the file.
    toplista_olvas(TOP_FAJL, t.lista);
}

void topf_lepes(Toplap &t)
{
    gomb_kep(t.back, BACK_GOMB, "back1.bmp", "back2.bmp");
    if (t.hatter)
        blit(t.hatter, vscreen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    gomb_rajz(t.back, BACK_GOMB);
    const int feher = makecol(255, 255, 255);
    for (int n = 0; n < TOP_DB; n++)
        textprintf_ex(vscreen, font, LISTA_X, LISTA_Y + LISTA_SOR * n, feher, -1, "%d.%s  %d",
                      n + 1, t.lista.nevek[n], t.lista.pontok[n]);
    vscreen_kirajzol();
    if (gombon(BACK_GOMB, mouse_x, mouse_y) && (mouse_b & 1))
        t.kilepo = 1;
    menu -= 1;
    t.lo += 1;
    // At 65 the cycle restarts with frame 1, which then stays as the still background until the
    // next flash window.
    if (t.lo > CIKLUS_VEGE) {
        t.lo = 0;
        t.i = '1';
        keret_betolt(t);
    }
}

void topf_villam(Toplap &t)
{
    // The stored digit is loaded before it is advanced. With i at '6', frame 6 loads and i becomes
    // '7'; the next call loads frame 7 and leaves '2'.
    keret_betolt(t);
    // After frame 7 the digit falls back to 1 and is advanced at once: 2 ... 7 again.
    if (t.i > '6')
        t.i = '1';
    t.i += 1;
    vill -= 1;
}

void topf_vege(Toplap &t)
{
    kep_elenged(t.hatter);
    kep_elenged(t.back);
}

void topf()
{
    Toplap t{};
    topf_kezdes(t);
    while (t.kilepo != 1 && !bezaras) {
        if (menu > 0)
            topf_lepes(t);
        // vill is lowered only inside the window, so ticks still pending when lo reaches 51 carry
        // over into the flash.
        if (vill > 0 && t.lo > VILLAM_KEZDET)
            topf_villam(t);
    }
    topf_vege(t);
}
