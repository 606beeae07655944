// The window's scale: how many window pixels wide and high each pixel of the
// 800 x 600 picture is shown (--scale), the way back from a place in the
// window to a place in the picture, and the copy that enlarges rows of a
// picture. Part of the platform layer: the window (`grafika`) shows its
// frames through it, and the pointer and the presses (`kattintas`) are read
// back through it.
#ifndef AKASZTOFA_NAGYITAS_H
#define AKASZTOFA_NAGYITAS_H

#include <allegro.h>

// 1 (the default) up to the largest --scale; set by kocka_nagyitas_be
// before the window shows its first frame.
extern int nagyitas;

// The picture's place under window place `v` at scale `n` (from 1): the
// block holding it, rounded down also left of or above the window.
int nagyitas_vissza(int v, int n);
inline int nagyitas_vissza(int v) { return nagyitas_vissza(v, nagyitas); }

// Enlarges `db` rows of `forras` from row `fy` into `cel` from row `cy`:
// each pixel an n x n block, n rows of `cel` per row of `forras`, as many
// columns as both hold. Both 32-bit memory (or linear) bitmaps; rows
// outside either bitmap are left out.
void nagyitas_sorok(BITMAP *forras, int fy, int db, BITMAP *cel, int cy, int n);

#endif
