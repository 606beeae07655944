// The top-list screen `topf`: the ten entries of "top.top" over a background
// in which a lightning flash plays once a cycle, and a back button. Run by
// the main menu; paced by `menu`, the flash by `vill`.
#ifndef AKASZTOFA_SCREEN_TOPLIST_H
#define AKASZTOFA_SCREEN_TOPLIST_H

#include "kocka.h"
#include "toplista.h"

#include <allegro.h>

constexpr int CIKLUS_VEGE = 64;   // lo runs 0 ... CIKLUS_VEGE: a cycle of CIKLUS_VEGE + 1 menu ticks
constexpr int VILLAM_KEZDET = 50; // the flash plays while lo is above this

// Where the list's first line is drawn, and how far apart its lines are.
constexpr int LISTA_X = 400, LISTA_Y = 150, LISTA_SOR = 30;

constexpr int VILLAMKEP_DB = 7; // the lightning pictures Data/villam1.bmp ... villam7.bmp

// What a top-list frame shows besides the list: the pictures (kep_sorszam).
struct TopfTartalom {
    unsigned long hatter, back;
};

struct Toplap {
    BITMAP *hatter; // the lightning picture shown: one of villamkepek
    BITMAP *villamkepek[VILLAMKEP_DB]; // each decoded at set-up, checked by the pass that shows it
    BITMAP *back;   // back button, normal or highlighted
    char str[20];   // path of the current lightning picture: Data/villamN.bmp
    int villamkep;  // N - 1: which of villamkepek str names
    char i;         // the next picture's digit, '1' ... '7'
    int lo;         // menu ticks into the lightning cycle, 0 ... CIKLUS_VEGE
    Toplista lista;
    int kilepo;     // 1 once the back button has been clicked
    Kocka<TopfTartalom> kocka; // the frame the last composing pass showed
};

// Set-up: every lightning picture decoded (the first one shown), the back
// button, the menu and lightning ticks, the list read afresh.
void topf_kezdes(Toplap &t);
// One pass, on a menu tick: back button, background, the ten lines (or the
// same frame again when no picture changed), the cycle counter.
void topf_lepes(Toplap &t);
// The lightning step: the next picture of the flash becomes the current one.
void topf_villam(Toplap &t);
// One turn of the loop: the pass on a pending `menu` tick; inside the flash
// window the lightning step on a pending `vill` tick; then, unless the screen
// is left, the wait for a `menu` tick, in the flash window for either
// (--low-power only).
void topf_kor(Toplap &t);
// Tear-down: releases the pictures, every lightning picture decoded.
void topf_vege(Toplap &t);
// Runner, called by the main menu: until the back button is clicked or the window is closed.
void topf();

#endif
