// The window's scale (--scale): how many window pixels wide and high each
// picture pixel is shown, the way back from a window place to the picture's,
// and the copy that enlarges rows. Used by the frame copy (`kocka`) and by
// the pointer and the presses (`eger`).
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

// Enlarges `db` rows of `forras` from row `fy` into `cel` from row `cy`,
// each pixel an n x n block, as many columns as both hold; both 32-bit
// linear bitmaps; rows outside either are left out.
void nagyitas_sorok(BITMAP *forras, int fy, int db, BITMAP *cel, int cy, int n);

#endif
