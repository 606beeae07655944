// The window: the library's start-up and shut-down around it (its signals,
// X error handlers, the retries of a display just started, the window's
// class, icon and scale), the back buffer `vscreen`, the close flag and the
// screen's size and text colours. Started and stopped by main; every module
// that draws uses `vscreen`. The frame shown is `kocka`'s.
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
extern std::atomic<bool> grafika_bezaras;

// Library, keyboard, mouse, 32-bit colour, a black resx x resy back buffer
// and a window `nagyitas` times as large; key events go to `leutes`. 0 on
// success; otherwise 1, one line on standard error, what started stopped.
int grafika_be(int resx, int resy, int nagyitas = 1);

// Called by main at the end: releases the back buffer and stops the library.
void grafika_ki();

// The colours of the screens' texts, in the screen's colour depth.
inline int grafika_feher() { return makecol(255, 255, 255); }
inline int grafika_fekete() { return makecol(0, 0, 0); }

#endif
