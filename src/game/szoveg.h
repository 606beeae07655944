// Enlarged text (the 8-pixel font drawn larger through a scratch bitmap and
// a masked stretch copy), the guess verdicts shown with it, and the message
// screens' look. Used by the game and end screens, the word search and the
// missing-files screen.
#ifndef AKASZTOFA_TEXT_H
#define AKASZTOFA_TEXT_H

#include <allegro.h>

// Draws `msg` with its top-left corner at (x, y), enlarged by `multiplier`,
// always in pixel value 1 (near-black): `color` is not used. 0 when the
// scratch bitmap cannot be made (nothing drawn), -1 after drawing.
int textout_hack(BITMAP *bmp, FONT *font, int x, int y, double multiplier, const char *msg,
                 int color);

// Where the verdict of a guess appears, how long it holds the game, its enlargement.
constexpr int TIPP_X = 100, TIPP_Y = 300;
constexpr int TIPP_SZUNET_MS = 300;
constexpr double TIPP_NAGYITAS = 2.0;

// The message screens (no word in the list, the game's files missing): the
// ground they are written on, and the step from one line to the next.
constexpr int TIPP_HATTER[3] = {40, 20, 20};
constexpr int TIPP_SOR = 20;

// A guess verdict ("Jo valasz.", "Rossz valasz."): drawn enlarged straight
// onto the window's picture, then everything holds for TIPP_SZUNET_MS.
void szoveg_tipp(const char *msg);

#endif
