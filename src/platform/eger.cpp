#include "eger.h"

#include "allegro_belso.h"
#include "nagyitas.h"

#include <atomic>

#include <X11/Xlibint.h>

// One writer at a time (Xlib's own lock serialises the threads that read the
// connection) and one reader (the main thread): a ring whose write and read
// counts only grow, as the name entry's key presses. A full ring gives up its
// oldest press for the new one, so that the press after any burst is taken:
// the writer then moves the read count on, and a reader that took a press
// the writer has meanwhile given up tries again with the next one.
static std::atomic<int> gyuru_x[EGER_HELY];
static std::atomic<int> gyuru_y[EGER_HELY];
static std::atomic<unsigned> irt{0};
static std::atomic<unsigned> olvasott{0};

void eger_rogzit(int x, int y)
{
    const unsigned i = irt.load(std::memory_order_relaxed);
    unsigned o = olvasott.load(std::memory_order_acquire);
    while (i - o >= EGER_HELY && !olvasott.compare_exchange_weak(o, o + 1, std::memory_order_acq_rel))
        ;
    gyuru_x[i % EGER_HELY].store(x, std::memory_order_release);
    gyuru_y[i % EGER_HELY].store(y, std::memory_order_release);
    irt.store(i + 1, std::memory_order_release);
}

void eger_x_esemeny(int tipus, unsigned gomb, int x, int y)
{
    if (tipus == ButtonPress && gomb == Button1)
        eger_rogzit(nagyitas_vissza(x), nagyitas_vissza(y));
}

bool eger_kovetkezo(Kattintas *k)
{
    unsigned o = olvasott.load(std::memory_order_acquire);
    for (;;) {
        if (o == irt.load(std::memory_order_acquire))
            return false;
        const Kattintas ez{gyuru_x[o % EGER_HELY].load(std::memory_order_acquire),
                           gyuru_y[o % EGER_HELY].load(std::memory_order_acquire)};
        // Fails when the writer gave this press up meanwhile: o is then the next one.
        if (olvasott.compare_exchange_strong(o, o + 1, std::memory_order_acq_rel)) {
            *k = ez;
            return true;
        }
    }
}

void eger_torol() { olvasott.store(irt.load(std::memory_order_acquire), std::memory_order_release); }

Eger eger_olvas()
{
    Kattintas k;
    if (eger_kovetkezo(&k))
        return {k.x, k.y, true, true};
    const Kattintas most = eger_hely();
    return {most.x, most.y, (mouse_b & 1) != 0, false};
}

Kattintas eger_hely() { return {nagyitas_vissza(mouse_x), nagyitas_vissza(mouse_y)}; }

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
