// One step of the end screens' fades on a 32-bit bitmap (the back buffer
// always is one; another depth is left as it is), over at most KEPERNYO_W x
// KEPERNYO_H: toward white after a win, toward black after a loss. Used by
// the end screens.
#ifndef AKASZTOFA_FADE_H
#define AKASZTOFA_FADE_H

#include <allegro.h>

constexpr int FAKULAS_LEPES = 5;   // what a channel rises or falls by in one step
constexpr int FAKULAS_FELSO = 254; // the highest a channel rises to

// Each channel rises by FAKULAS_LEPES where that keeps it at most FAKULAS_FELSO.
void fakulas_feherre(BITMAP *bmp);
// Each channel falls by FAKULAS_LEPES where that keeps it above 0.
void fakulas_feketere(BITMAP *bmp);

#endif
