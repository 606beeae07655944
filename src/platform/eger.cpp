#include "eger.h"

#include "allegro_belso.h"
#include "gyuru.h"
#include "idozito.h"
#include "nagyitas.h"

#include <allegro.h>

#include <X11/Xlibint.h>

// One writer at a time (Xlib's own lock serialises the threads that read the
// connection) and one reader, the main thread: each press its x and y.
static Gyuru<EGER_HELY, 2> nyomasok;

void eger_rogzit(int x, int y) { gyuru_ir(nyomasok, {x, y}); }

void eger_x_esemeny(int tipus, unsigned gomb, int x, int y)
{
    if (tipus == ButtonPress && gomb == Button1)
        eger_rogzit(nagyitas_vissza(x), nagyitas_vissza(y));
}

bool eger_kovetkezo(Kattintas *k)
{
    Nyomas<2> p;
    if (!gyuru_kovetkezo(nyomasok, &p))
        return false;
    *k = {p[0], p[1]};
    return true;
}

void eger_torol() { gyuru_torol(nyomasok); }

static bool bal_lenyomva() { return (mouse_b & 1) != 0; }

Eger eger_olvas()
{
    Kattintas k;
    if (eger_kovetkezo(&k))
        return {k.x, k.y, true, true};
    return {nagyitas_vissza(mouse_x), nagyitas_vissza(mouse_y), bal_lenyomva(), false};
}

bool eger_nyomva(const Eger &e) { return e.nyomas || bal_lenyomva(); }

void eger_mutat()
{
    // The library keeps a software pointer up to date from a 10 ms timer,
    // which it installs with show_mouse even when the X server draws the
    // pointer. The X server's pointer alone needs no timer; without one
    // (a server without colour pointers) the library's is drawn as ever.
    if (idozito_alacsony_fogyasztas() && show_os_cursor(MOUSE_CURSOR_ALLEGRO) == 0)
        return;
    show_mouse(screen);
}

// Xlib turns each event read off the wire into an XEvent through the
// display's table of converters; the press converter is wrapped so that every
// press is seen exactly once, when it is read, before anyone handles it.
// Until the wrapped one is known, Xlib's own converter of core events stands
// in: another thread may read a press the moment the wrapper is in place.
using Atalakito = Bool (*)(Display *, XEvent *, xEvent *);
static std::atomic<Atalakito> eredeti{_XWireToEvent};

static Bool atalakit(Display *d, XEvent *re, xEvent *wire)
{
    const Bool ok = eredeti.load()(d, re, wire);
    if (ok)
        eger_x_esemeny(re->type, re->xbutton.button, re->xbutton.x, re->xbutton.y);
    return ok;
}

void eger_figyel()
{
    if (!_xwin.display)
        return;
    Atalakito elozo = XESetWireToEvent(_xwin.display, ButtonPress, atalakit);
    if (elozo != atalakit)
        eredeti = elozo;
}
