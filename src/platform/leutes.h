// Key presses recorded as they happen, in order, for the name entry: a tap
// shorter than a pass and a key held across many passes are each one press.
// Part of the platform layer: the library's keyboard callback feeds it (on
// the library's input thread), the name entry reads it (on the main thread).
#ifndef AKASZTOFA_LEUTES_H
#define AKASZTOFA_LEUTES_H

constexpr int LEUTES_HELY = 64; // presses kept unread; a new one then gives up the oldest

// The top bit of the library's low-level keyboard event: a release.
constexpr int LEUTES_ELENGEDES = 0x80;

// The library's low-level keyboard event (scancode, top bit set on release).
// Records a press; the library's key repeat while a key is held (a press of
// the key pressed last, with no event in between) is not a new press.
// Called by grafika's keyboard callback, and by the tests in its place.
void leutes_rogzit(int scancode);

// The oldest unread press into *scancode and true; false when none is waiting.
bool leutes_kovetkezo(int *scancode);
// The oldest unread press without taking it; false when none is waiting.
bool leutes_elso(int *scancode);
// Whether a press of `scancode` is among the unread ones.
bool leutes_varakozik(int scancode);
// Forgets the unread presses: what comes after this call counts.
void leutes_torol();

// Back to the state of a fresh start (no press waiting, none the last one).
// Only while nothing else can call leutes_rogzit: the unit tests' set-up.
void leutes_alaphelyzet();

#endif
