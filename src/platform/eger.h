// The mouse: presses of the left button recorded as Xlib reads them, each at
// its own place in the picture, the pointer, and the one reading of both a
// screen's pass acts on. Used by the screens and the buttons (`gomb`);
// grafika hooks it to the X connection once the window is open.
#ifndef AKASZTOFA_EGER_H
#define AKASZTOFA_EGER_H

constexpr int EGER_HELY = 16; // presses kept unread; a new one then gives up the oldest

// What one pass acts on, read once by eger_olvas: the oldest unread press at
// its own place, else the pointer (mouse_x, mouse_y taken back through the
// window's scale) with the left button as it is now. A tap whose press and
// release both fall between two passes acts once, at the next pass.
struct Eger {
    int x, y;     // in the picture's coordinates
    bool le;      // the left button counts as down for this pass
    bool nyomas;  // ... because of a recorded press (not only held now)
};
Eger eger_olvas();
// Whether the button still counts as down: the reading's press, else the
// button now (after a pause in the pass the player may have let it go).
bool eger_nyomva(const Eger &e);
// Forgets the unread presses: each screen's set-up and tear-down, so that a
// press counts only on the screen it was made on.
void eger_torol();
// Shows the pointer over the window (with --low-power the X server's, which
// needs no timer of the library's).
void eger_mutat();
// Hooks the X connection: from now on every press Xlib reads is recorded.
void eger_figyel();

// -- for tests --
// A place in the picture; a press recorded at (x, y) as the X connection does.
struct Kattintas {
    int x, y;
};
void eger_rogzit(int x, int y);
// An X event as Xlib reads it: a left-button press is recorded at its place
// taken back to the picture's (nagyitas_vissza); nothing else is a press.
void eger_x_esemeny(int tipus, unsigned gomb, int x, int y);
// Takes the oldest unread press; false when none is waiting.
bool eger_kovetkezo(Kattintas *k);

#endif
