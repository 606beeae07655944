// The on-screen letter keyboard: the table `x` of BETU_DB keys with their
// layout, states and pictures, its drawing (`ki`) and the hover pass
// (`ellenoriz`). Used by the game screen, which owns the click pass, and by
// the secret word, which marks keys used and borrows their pictures.
#ifndef AKASZTOFA_KEYBOARD_H
#define AKASZTOFA_KEYBOARD_H

#include <allegro.h>

// One letter key.
struct Betu {
    int x, y;       // top-left corner on the screen
    int xmax, ymax; // x + BETU_MERET, y + BETU_MERET; inclusive in hit tests
    int allapot;    // SZABAD, HASZNALT, or KIEMELT (only inside the hover pass)
    char str[15];   // path of the picture for the current state
    BITMAP *kep;    // that picture, or NULL when it could not be loaded
};

constexpr int BETU_DB = 35;    // keys in the table
constexpr int SIMA_BETUK = 26; // keys below it stand for 'a' + index; the rest are the extra vowels
constexpr int BETU_MERET = 35; // a key picture is BETU_MERET x BETU_MERET

// Layout: two rows from (BETU_BAL, BETU_FELSO); the second row starts one key
// further right, so that each of its keys lies exactly under a key of the first.
constexpr int BETU_BAL = 50;
constexpr int BETU_FELSO = 400;
constexpr int BETU_ELSO_SOR = 18; // keys below it form the first row

constexpr int SZABAD = 1;
constexpr int HASZNALT = 2;
constexpr int KIEMELT = 3;

extern Betu x[BETU_DB];

// Called by the game's set-up: every key free, state-1 paths and pictures, layout.
void init_betuk();
// Brings every key's path and (for the SIMA_BETUK keys) picture up to date with its state.
void init_kep();
// Draws the SIMA_BETUK keys into vscreen; the extra vowel keys are never drawn.
void ki();
// Hover pass for the pointer at (px, py), the pass's reading: free keys under
// it are drawn highlighted, then turn free again.
void ellenoriz(int px, int py);
// Is (px, py) on the key? All four bounds inclusive, so border points hit both neighbours.
bool betu_alatt(const Betu &b, int px, int py);
// The one way a key becomes used: the word's set-up and the game's clicks call it.
void betu_hasznalt(int i);
// Called by main at the end of the run: releases every key picture.
void betu_elengedes();

// -- for tests --
// Picture stem of key i ("a" ... "z", "aa" ... "uuuu").
const char *betu_tov(int i);

#endif
