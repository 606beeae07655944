// Every library internal this program touches, none of them public Allegro
// interface, each written against the X11 port of Allegro 4.4 (Debian's
// liballegro4.4): a build against another version stops at the check below,
// and the package depends on that version range. Used by grafika, hatterszal
// and eger; what each relies on:
// - `_bg_man_pthreads` (hatterszal): the background manager's table, replaced
//   before the library starts it; the X system registers its input handler
//   first and closes its display only after unregistering it.
// - `_xwin.display` (hatterszal, eger): the X connection, from the window's
//   opening until the library stops; `_xwin.mouse_warped` (hatterszal): the
//   turns counted after a warp; `XLOCK()`/`XUNLOCK()`: the library's X lock.
// - `_xwin_window_redrawer` (hatterszal): copies a drawn area to the window,
//   under the X lock, on whichever thread drew.
// - `allegro_icon`, `xwin_set_window_name` (grafika): the window's icon and
//   class, set before the library starts (it makes the window then).
#ifndef AKASZTOFA_ALLEGRO_BELSO_H
#define AKASZTOFA_ALLEGRO_BELSO_H

#include <allegro.h>

#include <xalleg.h>

static_assert(ALLEGRO_VERSION == 4 && ALLEGRO_SUB_VERSION == 4,
              "the library internals used here are those of Allegro 4.4");

extern "C" void *allegro_icon; // the XPM the X port gives its window; no header declares it

#endif
