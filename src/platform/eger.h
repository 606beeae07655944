// Presses of the left mouse button recorded as they happen, each with the
// place it was made: a tap whose press and release both fall between two
// passes (a touchpad's tap-to-click sends them together) still counts, once.
// Part of the platform layer: the X connection feeds it as Xlib reads each
// press off the wire (on whichever thread reads it, under Xlib's lock); the
// screens read it on the main thread, one press per pass.
#ifndef AKASZTOFA_KATTINTAS_H
#define AKASZTOFA_KATTINTAS_H

constexpr int EGER_HELY = 16; // presses kept unread; a new one then gives up the oldest

// A place in the picture's coordinates (the window's, divided by its scale).
struct Kattintas {
    int x, y;
};

// Records a press of the left button at (x, y) of the picture.
void eger_rogzit(int x, int y);
// An X event as Xlib reads it (its type, button and place in the window): a
// press of the left button is recorded at its own place, taken back to the
// picture's (nagyitas_vissza), whatever the library's pointer says (it
// drops motions for a while after warping the pointer itself); anything
// else is not a press.
void eger_x_esemeny(int tipus, unsigned gomb, int x, int y);

// The oldest unread press into *k and true; false when none is waiting. Of
// a burst longer than EGER_HELY, the last ones are kept.
bool eger_kovetkezo(Kattintas *k);
// Forgets the unread presses: a screen that starts or ends calls it, so that
// a press counts only on the screen it was made on.
void eger_torol();

// What one pass of a screen acts on: the oldest unread press at its own
// place, else the pointer of this moment with the button as it is now. A
// button held across passes thus acts as it always did, and a press made and
// let go between two passes acts once, at the next pass.
struct Eger {
    int x, y;
    bool le;      // the left button counts as down for this pass
    bool nyomas;  // ... because of a recorded press (not only held now)
};
Eger eger_olvas();

// The pointer's place in the picture now: mouse_x and mouse_y taken back
// through the window's scale. What the screens' hover rules look at.
Kattintas eger_hely();

// Hooks the library's X connection: from now on every press Xlib reads is
// recorded. Called once the window is open.
void eger_figyel();

#endif
