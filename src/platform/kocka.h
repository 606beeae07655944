// The frame shown: the copy of `vscreen` into the window, the number of the
// frame the window shows, and the frame step every screen's pass takes,
// which shows a frame again instead of composing it when nothing in it
// changed. Used by every screen, the guess verdicts and the window's set-up.
#ifndef AKASZTOFA_KOCKA_H
#define AKASZTOFA_KOCKA_H

#include <allegro.h>

#include <cstring>
#include <type_traits>

// Copies vscreen into the window (only the rows that differ from what it
// shows); returns the number of the frame shown now.
unsigned long kocka_kirajzol();
// Shows the frame the window holds again: one row copied, as for a frame unchanged.
void kocka_ujra();
// The number of the frame shown, also held by vscreen: a copy of other pixels
// or kocka_erintve gives a new one, a copy of the very same pixels keeps it.
unsigned long kocka_szam();
// Called after drawing straight on the window's picture, or on vscreen
// without copying it: no noted frame is the one shown any more.
void kocka_erintve();

// The window's picture at vscreen's size (`screen` itself at scale 1): the
// guess verdicts draw here, then show their rows with kocka_kepernyo_mutat.
BITMAP *kocka_kepernyo();
void kocka_kepernyo_mutat(int y, int h);
// Scale n (1 up to 4) for the frames from now on: each pixel an n x n block
// of `screen`. Called by grafika_be (and by tests with a `screen` of their
// own). False when there is no memory for it; the scale is then 1.
bool kocka_nagyitas_be(int n);

// What a screen notes of the frame it composed last: the screen's own record
// of what that frame shows (plain values, compared byte for byte) and its
// number (0: none yet).
template <class Tartalom>
struct Kocka {
    Tartalom tartalom;
    unsigned long szam;
};
// The record of a frame that nothing changes while its screen shows.
struct Allando {
    char semmi;
};

// The frame step of every screen's pass: while the window shows the frame
// noted in `k` and `most` equals its record, it is shown again; otherwise
// `rajzol` composes it in vscreen, it is shown and noted. True when composed.
template <class Tartalom, class Rajzol>
bool kocka_mutat(Kocka<Tartalom> &k, const Tartalom &most, Rajzol &&rajzol)
{
    static_assert(std::has_unique_object_representations_v<Tartalom>,
                  "a record without padding, so that its bytes are its values");
    if (k.szam == kocka_szam() && std::memcmp(&k.tartalom, &most, sizeof most) == 0) {
        kocka_ujra();
        return false;
    }
    rajzol();
    k.tartalom = most;
    k.szam = kocka_kirajzol();
    return true;
}

#endif
