// The menu screens: the main menu `jatekmenu`, which is the program's main
// loop, and the top-list screen `topf` with its lightning background.
#ifndef AKASZTOFA_SCREENS_H
#define AKASZTOFA_SCREENS_H

#include "game.h"

#include <allegro.h>

// A button picture's place; its area is x < px <= x + 169, y < py <= y + 29.
struct Gomb {
    int x, y;
};
constexpr Gomb START_GOMB{50, 150};
constexpr Gomb TOP_GOMB{50, 210};
constexpr Gomb EXIT_GOMB{50, 330};
constexpr Gomb BACK_GOMB{315, 500};

// Is the pointer (px, py) on the button? Lower bounds exclusive, upper inclusive.
bool gombon(Gomb g, int px, int py);

// ---- Main menu --------------------------------------------------------------

struct Menu {
    BITMAP *hatter, *hatter2;
    BITMAP *start, *top, *exit;
    int kilep; // 1 once the exit button has been clicked
};

// Called by main: runs the menu until its exit button is clicked.
void jatekmenu();
void menu_kezdes(Menu &m);
// One pass on a menu tick: pictures follow the pointer, draw, clicks.
void menu_lepes(Menu &m);
void menu_vege(Menu &m);

// ---- Top-list screen --------------------------------------------------------

struct Toplap {
    BITMAP *hatter; // current lightning frame
    BITMAP *back;   // back button, normal or highlighted
    char str[20];   // path of the frame: Data/villamN.bmp
    char i;         // the next frame digit, '1' ... '7'
    int lo;         // menu ticks into the lightning cycle, 0 ... 64
    Toplista lista;
    int kilepo;     // 1 once the back button has been clicked
};

// Called by the main menu: runs the top-list screen until its back button is clicked.
void topf();
void topf_kezdes(Toplap &t);
// Pass A, on a menu tick: back button, background, the ten lines, the cycle counter.
void topf_lepes(Toplap &t);
// Pass B, on a lightning tick inside the flash window: the next frame.
void topf_villam(Toplap &t);
void topf_vege(Toplap &t);

#endif
