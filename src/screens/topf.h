// The top-list screen `topf`: the ten entries of "top.top" over a background
// in which a lightning flash plays once a cycle of CIKLUS_VEGE + 1 menu
// ticks, and a back button. Run by the main menu; paced by `menu`, the flash
// by `vill`.
#ifndef AKASZTOFA_SCREEN_TOPLIST_H
#define AKASZTOFA_SCREEN_TOPLIST_H

#include "toplista.h"

#include <allegro.h>

constexpr int CIKLUS_VEGE = 64;   // lo runs 0 ... 64: a cycle of 65 menu ticks
constexpr int VILLAM_KEZDET = 50; // the flash plays while lo is above this

// Where the list's first line is drawn, and how far apart its lines are.
constexpr int LISTA_X = 400, LISTA_Y = 150, LISTA_SOR = 30;

constexpr int VILLAM_KERETEK = 7; // Data/villam1.bmp ... villam7.bmp

struct Toplap {
    BITMAP *hatter; // the lightning frame shown: one of keretek
    BITMAP *keretek[VILLAM_KERETEK]; // every frame, decoded at set-up, checked by the pass that shows it
    BITMAP *back;   // back button, normal or highlighted
    char str[20];   // path of the current frame: Data/villamN.bmp
    int keret;      // N - 1: which of keretek str names
    char i;         // the next frame digit, '1' ... '7'
    int lo;         // menu ticks into the lightning cycle, 0 ... 64
    Toplista lista;
    int kilepo;     // 1 once the back button has been clicked
    unsigned long kocka; // the number of the frame the last composing pass showed (kepkocka)
};

// Set-up: every lightning frame decoded (frame 1 the one shown), the back
// button, the menu and lightning ticks, the list read afresh.
void topf_kezdes(Toplap &t);
// One pass, on a menu tick: back button, background, the ten lines (or the
// same frame again when no picture changed), the cycle counter.
void topf_lepes(Toplap &t);
// The lightning step: makes the next frame of the flash the current one.
void topf_villam(Toplap &t);
// One turn of the loop: the pass on a pending `menu` tick; then, inside the
// flash window, the lightning step on a pending `vill` tick; then, unless the
// screen is left, the wait for a `menu` tick, or inside the flash window for
// either (--low-power only).
void topf_kor(Toplap &t);
// Tear-down: releases the pictures, every lightning frame decoded.
void topf_vege(Toplap &t);
// Runner, called by the main menu: until the back button is clicked or the window is closed.
void topf();

#endif
