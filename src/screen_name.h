// The winner's name entry: every held key of a fixed table appends its
// character, once per `counter2` tick, until Enter. Run by the game screen
// after a win; the name goes on to the top list.
#ifndef AKASZTOFA_SCREEN_NAME_H
#define AKASZTOFA_SCREEN_NAME_H

#include "toplist.h"

using Nev = char[NEV_MAX + 1]; // at most 20 characters and the terminator

// Set-up: an empty name. Nothing is loaded, so there is no tear-down.
void nevmegadas_kezdes(Nev &nev);
// One pass: keys in table order, then Backspace; draws and shows the box.
// Returns false, without reading keys or drawing, once the name is full.
bool nevmegadas_lepes(Nev &nev);
// One turn of the loop: a pass on a pending tick; a pass that ran uses up its
// tick. Then the wait for the next tick, or with a full name for a key (--low-power only).
void nevmegadas_kor(Nev &nev);
// Runner: until Enter is held (or the window is closed); returns the name.
const char *nevmegadas(Nev &nev);

#endif
