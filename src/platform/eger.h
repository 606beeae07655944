// The mouse: presses of the left button recorded as Xlib reads them, each at
// its place in the picture, and the pointer. Used by the screens and the
// buttons (`gomb`), each pass through one reading; grafika hooks it up.
#ifndef AKASZTOFA_EGER_H
#define AKASZTOFA_EGER_H

constexpr int EGER_HELY = 16; // presses kept unread; a new one then gives up the oldest

// One reading: the oldest unread press at its own place, else the pointer
// (mouse_x, mouse_y through the window's scale) with the left button now. So
// a tap made and let go between two passes acts once, at the next pass.
struct Eger {
    int x, y;     // in the picture's coordinates
    bool le;      // the left button counts as down for this pass
    bool nyomas;  // ... because of a recorded press (not only held now)
};
// The pass's one reading of the mouse; hover and press both use it.
Eger eger_olvas();
// Whether the button still counts as down after a pause: a press, else held now.
bool eger_nyomva(const Eger &e);
// Forgets unread presses: each screen's set-up and tear-down (a press is its screen's).
void eger_torol();
// Shows the pointer over the window (with --low-power the X server's: no timer).
void eger_mutat();
// Hooks the X connection, once the window is open: every press Xlib reads is recorded.
void eger_figyel();

// -- for tests --
struct Kattintas {
    int x, y;
};
// Records a press at (x, y) of the picture, as the X connection does.
void eger_rogzit(int x, int y);
// An X event as Xlib reads it: a left-button press recorded at its place in the picture.
void eger_x_esemeny(int tipus, unsigned gomb, int x, int y);
// Takes the oldest unread press; false when none is waiting.
bool eger_kovetkezo(Kattintas *k);

#endif
