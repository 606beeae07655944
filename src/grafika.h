// Graphics start-up and shut-down: owns the back buffer `vscreen` that every
// screen draws into, and the window close flag that every loop tests.
// Used by main (start/stop) and by every screen.
#ifndef AKASZTOFA_GRAFIKA_H
#define AKASZTOFA_GRAFIKA_H

#include <allegro.h>
#include <atomic>
#include <string>

// The 800 x 600 back buffer; a whole frame is composed here, then copied to `screen`.
extern BITMAP *vscreen;

// Set by the window's close button (from the library's own thread); every
// loop of the program ends when it sees it, and nothing is written on the way out.
extern std::atomic<bool> bezaras;

// Called by main: library, keyboard, mouse, 32-bit colour, back buffer, window.
// Returns 0 on success; otherwise a message naming the failed step is on
// standard error, everything started so far is shut down, and the result is non-zero.
int grafika_be(int resx, int resy);

// Called by main at the end: releases the back buffer and the key pictures, stops the library.
void grafika_ki();

// "Data" + separator + file name: where every picture of the game lives.
std::string adat_utvonal(const char *fajlnev);

// Loads a picture from the Data folder; NULL when missing or unreadable
// (drawing code skips a NULL picture).
BITMAP *kep_betolt(const char *fajlnev);

// Releases a picture if there is one and clears the pointer.
void kep_elenged(BITMAP *&kep);

// The program's copy of the back buffer to the visible screen, full size.
void vscreen_kirajzol();

#endif
