// Enlarged text: the 8-pixel font drawn two or three times larger through a
// scratch bitmap and a masked stretch copy. Used for the game's messages.
#ifndef AKASZTOFA_TEXT_H
#define AKASZTOFA_TEXT_H

#include <allegro.h>

// Draws `msg` with its top-left corner at (x, y), enlarged by `multiplier`.
// The glyphs always come out in pixel value 1 (near-black); `color` is
// accepted and not used. Returns 0 when the scratch bitmap cannot be made
// (nothing drawn), -1 after drawing.
int textout_hack(BITMAP *bmp, FONT *font, int x, int y, double multiplier, const char *msg,
                 int color);

#endif
