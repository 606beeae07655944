// The program's entry: graphics on, the main menu until the player leaves
// it, graphics off. Every screen is a function with its own loop, paced by
// the tick counters of `timers`; all drawing goes through `vscreen`.
#ifndef AKASZTOFA_MAIN_H
#define AKASZTOFA_MAIN_H

constexpr int KEPERNYO_W = 800;
constexpr int KEPERNYO_H = 600;

#endif
