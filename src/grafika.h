// The platform layer: the window, the back buffer `vscreen` and the close
// flag. Used by main (start and stop) and by every module that draws; it
// knows no game module. Pictures are loaded through `kep`.
#ifndef AKASZTOFA_GRAFIKA_H
#define AKASZTOFA_GRAFIKA_H

#include <allegro.h>

#include <atomic>

constexpr int KEPERNYO_W = 800; // every layout position is fixed for 800 x 600
constexpr int KEPERNYO_H = 600;

// The back buffer; a whole frame is composed here, then copied to `screen`.
extern BITMAP *vscreen;

// Raised by the window's close button (on the library's own thread); every
// loop ends when it sees it, and nothing is written on the way out.
extern std::atomic<bool> bezaras;

// Called by main: library, keyboard, mouse, 32-bit colour, a black back
// buffer, window; from then on every key event goes to `leutes`. A display
// that refuses the library while it opens for Xlib is tried again for about
// a second. 0 on success; otherwise a message naming the failed step is on
// standard error, what was started is shut down, and the result is 1.
int grafika_be(int resx, int resy);

// Called by main at the end: releases the back buffer and stops the library.
void grafika_ki();

// The copy of the back buffer to the visible screen, full size: afterwards
// the screen holds the frame. Rows it already holds are not copied again.
void vscreen_kirajzol();

#endif
