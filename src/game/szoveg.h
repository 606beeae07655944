// Enlarged text: the 8-pixel font drawn two or three times larger through a
// scratch bitmap and a masked stretch copy, and the guess verdicts that the
// word search and the game's click pass show with it.
#ifndef AKASZTOFA_TEXT_H
#define AKASZTOFA_TEXT_H

#include <allegro.h>

// Draws `msg` with its top-left corner at (x, y), enlarged by `multiplier`.
// The glyphs always come out in pixel value 1 (near-black); `color` is
// accepted and not used. Returns 0 when the scratch bitmap cannot be made
// (nothing drawn), -1 after drawing. No caller reads the result and the
// colour does nothing, yet both stay: the signature follows the library's
// textout calls, so that every call reads like the textout_ex beside it.
int textout_hack(BITMAP *bmp, FONT *font, int x, int y, double multiplier, const char *msg,
                 int color);

// Where the verdict of a guess appears.
constexpr int TIPP_X = 100, TIPP_Y = 300;
constexpr int TIPP_SZUNET_MS = 300; // how long a guess verdict holds the game
constexpr double TIPP_NAGYITAS = 2.0; // a verdict's enlargement

// The message screens (no word in the list, the game's files missing): the
// ground they are written on, and the step from one line to the next.
constexpr int TIPP_HATTER[3] = {40, 20, 20};
constexpr int TIPP_SOR = 20;

// A guess verdict ("Jo valasz.", "Rossz valasz."): drawn enlarged straight
// onto the visible screen, then everything holds for TIPP_SZUNET_MS.
void szoveg_tipp(const char *msg);

#endif
