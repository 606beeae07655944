// One step of the end screens' fades on a 32-bit bitmap (the back buffer
// always is one), over at most the 800 x 600 screen: toward white after a
// win, toward black after a loss. A bitmap of another depth is left as it
// is. Used by the end screens.
#ifndef AKASZTOFA_FADE_H
#define AKASZTOFA_FADE_H

#include <allegro.h>

constexpr int FAKULAS_LEPES = 5; // what a channel rises or falls by in one step

// A channel below 250 rises by 5 (at most to 254); 250 and above stay.
void fakulas_feherre(BITMAP *bmp);
// A channel above 5 falls by 5 (at least to 1); 5 and below stay.
void fakulas_feketere(BITMAP *bmp);

#endif
