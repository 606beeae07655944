// The library's internals that this program touches, all of them: none is
// part of Allegro's public interface, and each was written against the X11
// port of Allegro 4.4 (Debian's liballegro4.4), so a build against another
// version stops at the check below rather than misbehaving. The package
// depends on that version range for the same reason.
//
// - `_bg_man_pthreads` (hatterszal): the background manager's table of
//   functions. Its entries are replaced before the library starts, which
//   starts the manager; the X system then registers its input handler
//   before any other, and closes its display only after unregistering it.
// - `_xwin.display` (hatterszal, eger): the X connection, there from
//   the window's opening until the library stops; `_xwin.mouse_warped`
//   (hatterszal): the turns the X system counts after warping the pointer;
//   `XLOCK()`/`XUNLOCK()` (hatterszal): the library's X lock.
// - `_xwin_window_redrawer` (hatterszal): the hook that copies a drawn area
//   to the window; called under the X lock, on whichever thread drew.
// - `allegro_icon` (grafika): the XPM the X port gives the window it makes,
//   so it is set before the library starts; no header declares it.
// - `xwin_set_window_name` (grafika): the window's class, also set before.
// The hook on Xlib's wire-to-event conversion (eger) is Xlib's own
// interface; it is put in place once the window is open.
#ifndef AKASZTOFA_ALLEGRO_BELSO_H
#define AKASZTOFA_ALLEGRO_BELSO_H

#include <allegro.h>

#include <xalleg.h>

static_assert(ALLEGRO_VERSION == 4 && ALLEGRO_SUB_VERSION == 4,
              "the library internals used here are those of Allegro 4.4");

extern "C" void *allegro_icon;

#endif
