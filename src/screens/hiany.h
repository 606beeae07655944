// The screen shown instead of the menu when the start finds no Data/ or no
// word list in the working folder: in the window, what the line on standard
// error says (the folder looked in, what is missing there, how to start the
// game). Run by main, which then ends the program with a failure status.
// Paced by the `menu` tick, like the other still screens.
#ifndef AKASZTOFA_SCREEN_MISSING_H
#define AKASZTOFA_SCREEN_MISSING_H

#include "kocka.h"
#include "munkamappa.h"

#include <string>
#include <vector>

// Where the text starts, and how many characters of the 8-pixel font a line holds.
constexpr int HIANY_X = 40, HIANY_Y = 170;
constexpr int HIANY_SOR_HOSSZ = 90;
// At most this many lines of the folder's name; a longer name keeps its end.
constexpr int HIANY_UT_SOROK = 6;

struct HianyKepernyo {
    std::vector<std::string> sorok; // the text, line by line
    bool elengedve;                 // the button was seen up since the screen appeared
    int kilep;                      // 1 once a press has ended the screen
    Kocka<Allando> kocka;           // the frame the last composing pass showed
};

// The screen's lines for what the start found: accent-free Hungarian, plain
// ASCII (any other byte of the folder's name shows as '?'), each at most
// HIANY_SOR_HOSSZ characters.
std::vector<std::string> hiany_sorok(const Hiany &h);

// Set-up: the lines, the menu tick, the pointer; presses made before are not counted.
void hiany_kezdes(HianyKepernyo &k, const Hiany &h);
// One pass: a new press (or the button pressed after it was seen up) ends
// the screen; otherwise draws and shows the lines (or shows the same frame again).
void hiany_lepes(HianyKepernyo &k);
// One turn of the loop: on a pending `menu` tick the pass and the tick's
// decrement; then, unless the screen has ended, the wait for the next tick
// (--low-power only).
void hiany_kor(HianyKepernyo &k);
// Tear-down: forgets unread presses.
void hiany_vege(HianyKepernyo &k);
// Runner, called by main: until Escape, a click or the window's close.
void hiany_kepernyo(const Hiany &h);

#endif
