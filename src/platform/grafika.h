// The window, the back buffer `vscreen`, the frame shown and the close
// flag. Used by main (start and stop) and by every module that draws; it
// knows no game module. It starts the rest of the platform layer with the
// library: the ticks (`timers`: its input callbacks send the --low-power
// wake-up), the quieter input thread (`hatterszal`, --low-power only), the
// key presses (`leutes`) and the mouse presses (`eger`), the window's
// icon (`ikon.xpm`) and the library's internals (`allegro_belso.h`); from
// the base layer it takes the messages' language (`uzenet`). It releases
// the back buffer as a picture (`kep`), through which every picture is
// loaded.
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
// buffer of resx x resy, a window `nagyitas` times as wide and as high
// (grafika_nagyitas_be); from then on every key event goes to `leutes`. A
// display that refuses the library while it opens for Xlib is tried again
// for about a second. 0 on success; otherwise a message naming the failed
// step is on standard error, what was started is shut down, and the result
// is 1.
int grafika_be(int resx, int resy, int nagyitas = 1);

// The window shows the back buffer's picture at scale n (1 up to 4): each
// pixel an n x n block of `screen`. Above 1 the picture the window shows is
// kept at the back buffer's size beside it (kepernyo), and the frame copy
// enlarges into the window only the rows it copies. Called by grafika_be
// once the window is open, and by tests with a `screen` of their own of n
// times the back buffer's size. False when there is no memory for it; the
// scale is then 1.
bool grafika_nagyitas_be(int n);

// The picture the window shows, at the back buffer's size: `screen` itself
// at scale 1, otherwise its copy. Whatever is drawn straight onto the window
// is drawn here, then shown with kepernyo_mutat.
BITMAP *kepernyo();
// Shows rows y to y + h - 1 of kepernyo() in the window, enlarged; at scale
// 1 they are there already.
void kepernyo_mutat(int y, int h);

// Called by main at the end: releases the back buffer and stops the library.
void grafika_ki();

// The copy of the back buffer to the visible screen, full size: afterwards
// the screen holds the frame (at a larger scale, enlarged). Rows it already
// holds are not copied again.
// Returns the number of the frame the screen now shows (see kepkocka).
unsigned long vscreen_kirajzol();

// The number of the frame the screen shows, which is also in `vscreen`. It
// changes when a copy brings other pixels, and with kepernyo_erintve; a copy
// of the very same pixels keeps it. A screen that notes the number of its
// own frame knows, while the number stays, that the screen and `vscreen`
// still hold that frame: a pass whose frame is made of the same things may
// then show it again with vscreen_ujra instead of composing it (an idle
// screen then costs next to nothing per tick).
unsigned long kepkocka();

// Shows the frame the screen holds again: one row copied, as a copy of an
// unchanged frame does, so that every pass still reaches the window.
void vscreen_ujra();

// The frame step of every screen's pass. While the screen still shows the
// frame whose number the screen noted in `kocka` and nothing that frame is
// made of has changed (`valtozatlan`), it is shown again; otherwise `rajzol`
// composes it in vscreen, it is shown and its number is noted. True when it
// was composed.
template <class Rajzol>
bool kocka_mutat(unsigned long &kocka, bool valtozatlan, Rajzol &&rajzol)
{
    if (valtozatlan && kocka == kepkocka()) {
        vscreen_ujra();
        return false;
    }
    rajzol();
    kocka = vscreen_kirajzol();
    return true;
}

// The colours of the screens' texts, in the screen's colour depth.
inline int feher() { return makecol(255, 255, 255); }
inline int fekete() { return makecol(0, 0, 0); }

// Called after drawing straight on the screen, or on `vscreen` without
// copying it: whatever frame a screen noted is no longer what is shown.
void kepernyo_erintve();

#endif
