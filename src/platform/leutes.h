// Key presses recorded as they happen, in order: a tap shorter than a pass
// and a key held across many passes are each one press. The library's
// keyboard callback (grafika's, on the library's input thread) feeds it; the
// name entry reads it on the main thread.
#ifndef AKASZTOFA_LEUTES_H
#define AKASZTOFA_LEUTES_H

constexpr int LEUTES_HELY = 64; // presses kept unread; a new one then gives up the oldest
// The top bit of the library's low-level keyboard event: a release.
constexpr int LEUTES_ELENGEDES = 0x80;

// Records the library's low-level keyboard event (scancode, LEUTES_ELENGEDES
// on release); the key repeat of the key pressed last is not a new press.
void leutes_rogzit(int scancode);
// Takes the oldest unread press into *scancode; false when none is waiting.
bool leutes_kovetkezo(int *scancode);
// The oldest unread press without taking it; false when none is waiting.
bool leutes_elso(int *scancode);
// Whether a press of `scancode` is among the unread ones.
bool leutes_varakozik(int scancode);
// Forgets the unread presses: what comes after this call counts.
void leutes_torol();

// -- for tests --
// A fresh start's state (nothing waiting, no last press), while nothing
// else can call leutes_rogzit.
void leutes_alaphelyzet();

#endif
