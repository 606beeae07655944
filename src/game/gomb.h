// The picture buttons of the menu screens: their places, the hit rule, and
// the picture that follows the pointer. Used by the main menu and the
// top-list screen.
#ifndef AKASZTOFA_BUTTON_H
#define AKASZTOFA_BUTTON_H

#include "eger.h"

#include <allegro.h>

constexpr int GOMB_W = 170, GOMB_H = 30; // a button picture's size

// A button picture's top-left corner; its area is x < px <= x + 169, y < py <= y + 29.
struct Gomb {
    int x, y;
};
constexpr Gomb START_GOMB{50, 150};
constexpr Gomb TOP_GOMB{50, 210};
constexpr Gomb EXIT_GOMB{50, 330};
constexpr Gomb BACK_GOMB{315, 500};

// Is the pointer (px, py) on the button? Lower bounds exclusive, upper inclusive.
bool gomb_alatt(Gomb g, int px, int py);
// Does the pass's press (eger_olvas) fall on the button?
bool gomb_kattintva(Gomb g, const Eger &e);
// The picture for where the pointer is now, decoded again only when it is
// another file or its file changed (kep_frissit). True when the picture
// changed, as kep_frissit says.
bool gomb_kep(BITMAP *&kep, Gomb g, const char *normal, const char *kiemelt);
// Draws the picture at the button's place at its own size; nothing when NULL.
void gomb_rajz(BITMAP *kep, Gomb g);

#endif
