// The picture buttons of the menu screens: their places, the hit rule, and
// the picture that follows the pointer. Used by the main menu and the
// top-list screen, each with the pass's one reading of the mouse (eger_olvas).
#ifndef AKASZTOFA_GOMB_H
#define AKASZTOFA_GOMB_H

#include "eger.h"

#include <allegro.h>

constexpr int GOMB_W = 170, GOMB_H = 30; // a button picture's size

// A button picture's top-left corner; its area is x < px <= x + GOMB_W - 1,
// y < py <= y + GOMB_H - 1.
struct Gomb {
    int x, y;
};
constexpr Gomb START_GOMB{50, 150};
constexpr Gomb TOP_GOMB{50, 210};
constexpr Gomb EXIT_GOMB{50, 330};
constexpr Gomb BACK_GOMB{315, 500};

// Is the pointer (px, py) on the button? Lower bounds exclusive, upper inclusive.
bool gomb_alatt(Gomb g, int px, int py);
// Does the pass's reading fall on the button with the button down?
bool gomb_kattintva(Gomb g, const Eger &e);
// The picture for the reading's place, decoded again only when it is another
// file or its file changed (kep_frissit; kep_sorszam tells a new one).
void gomb_kep(BITMAP *&kep, Gomb g, const Eger &e, const char *normal, const char *kiemelt);
// Draws the picture at the button's place at its own size; nothing when NULL.
void gomb_rajz(BITMAP *kep, Gomb g);

#endif
