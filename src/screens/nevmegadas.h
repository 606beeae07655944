// The winner's name entry: every press of a key of a fixed table appends its
// character once, in the order pressed, until Enter. The presses are
// recorded as they happen (leutes) and each pass takes those that came since
// the last one, at one pass per `counter2` tick. Run by the game screen
// after a win; the name goes on to the top list.
#ifndef AKASZTOFA_SCREEN_NAME_H
#define AKASZTOFA_SCREEN_NAME_H

#include "kocka.h"
#include "toplista.h"

using Nev = char[NEV_MAX + 1]; // at most NEV_MAX characters and the terminator

// Screen places of the name entry: the prompt, and the name in its box below.
constexpr int NEV_X = 300, KERES_Y = 300, NEV_Y = 400;

// What a name-entry frame shows: the name alone.
struct NevTartalom {
    Nev nev;
};

// The name entry: the name typed so far and the frame the last composing pass showed.
struct Nevbevitel {
    Nev nev;
    Kocka<NevTartalom> kocka;
};

// Set-up: an empty name; only presses from now on count. Nothing is loaded,
// so there is no tear-down of pictures.
void nevmegadas_kezdes(Nevbevitel &n);
// One pass: the presses since the last pass in the order pressed (a name key
// appends, Backspace removes one), up to an Enter press; draws and shows the
// box. Returns false, without drawing, once the name is full.
bool nevmegadas_lepes(Nevbevitel &n);
// One turn of the loop: a pass on a pending tick; a pass that ran uses up its
// tick. Then the wait for the next tick, or with a full name for a key (--low-power only).
void nevmegadas_kor(Nevbevitel &n);
// Whether Enter ends the entry: pressed since the set-up, or held now.
bool nevmegadas_enter();
// The end: the presses typed before Enter that no pass has taken yet.
void nevmegadas_vege(Nevbevitel &n);
// Runner: until Enter (or the window is closed); returns the name.
const char *nevmegadas(Nevbevitel &n);

#endif
