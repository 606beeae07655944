#include "grafika.h"

#include "allegro_belso.h"
#include "hatterszal.h"
#include "eger.h"
#include "kep.h"
#include "kocka.h"
#include "leutes.h"
#include "idozito.h"
#include "uzenet.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include <X11/Xlib.h>

#include "ikon.xpm"

BITMAP *vscreen = nullptr;
std::atomic<bool> grafika_bezaras{false};

// Runs on the library's window thread: only raise the flag (and wake a
// sleeping loop), the loops do the rest.
static void bezaras_gomb()
{
    grafika_bezaras = true;
    idozito_ebreszt();
}

// Every key press and release, on the library's input thread: recorded for
// the name entry, and a loop that sleeps under --low-power sees Escape or
// Enter as soon as a polling one would. The library sets key[] before it
// calls this.
static void billentyu_esemeny(int scancode)
{
    leutes_rogzit(scancode);
    idozito_ebreszt();
}

// An X error ends the program at once. Xlib's own handlers call exit() on
// the library's event thread, whose exit handlers then wait for the timer
// thread, which waits for a lock that event thread holds: the process hung
// on, spinning, with its window gone (destroyed by another client, or the
// server gone away). Nothing is saved on this way out, as with the close
// button; only one line says why.
//
// Its lines are translated in grafika_be, before the handlers are set: they
// run inside Xlib, where gettext (which may allocate and lock) must not.
static const char *const X_KILEP = N_("akasztofa: %s, the program exits\n");
static const char *const X_HIBA = N_("X error with the window (%s)");
static const char *const X_KAPCSOLAT = N_("the connection to the X server was lost (%s)");
static const char *x_kilep = X_KILEP;
static const char *x_hiba_szoveg = X_HIBA;
static const char *x_kapcsolat_szoveg = X_KAPCSOLAT;

static void x_vege(const char *miert)
{
    char sor[512];
    const int n = std::snprintf(sor, sizeof sor, x_kilep, miert);
    if (n > 0)
        (void)!write(2, sor, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof sor - 1));
    _exit(1);
}

static int x_hiba(Display *d, XErrorEvent *e)
{
    char szoveg[200] = "";
    XGetErrorText(d, e->error_code, szoveg, sizeof szoveg); // local text, no request
    char miert[300];
    std::snprintf(miert, sizeof miert, x_hiba_szoveg, szoveg);
    x_vege(miert);
    return 0;
}

static int x_kapcsolat_hiba(Display *d)
{
    char miert[300];
    std::snprintf(miert, sizeof miert, x_kapcsolat_szoveg, DisplayString(d));
    x_vege(miert);
    return 0;
}

// What opening the display named by DISPLAY for Xlib gave, the last time the
// start looked: whether it opened, and errno when it did not.
struct Kijelzo {
    bool nyilik;
    int hiba;
};

static Kijelzo kijelzo_probal()
{
    const char *nev = std::getenv("DISPLAY");
    if (!nev || !*nev)
        return {false, 0};
    errno = 0;
    Display *d = XOpenDisplay(nullptr);
    const Kijelzo k{d != nullptr, d ? 0 : errno};
    if (d)
        XCloseDisplay(d);
    return k;
}

// The library finds no system driver and says nothing itself when it cannot
// reach the X display: this names the display and what opening it said
// after the last try, without opening it again.
static std::string miert_nincs_kijelzo(const Kijelzo &k)
{
    const char *nev = std::getenv("DISPLAY");
    if (!nev || !*nev)
        return _("no graphics system (DISPLAY is not set)");
    char sor[512];
    if (!k.nyilik) {
        std::snprintf(sor, sizeof sor, _("the X display \"%s\" does not open%s%s"), nev,
                      k.hiba ? ": " : "", k.hiba ? std::strerror(k.hiba) : "");
    } else {
        std::snprintf(sor, sizeof sor,
                      _("the X display \"%s\" opens now, but Allegro's X system did not start "
                        "on it (it did not say why)"),
                      nev);
    }
    return sor;
}

// A virtual display that has only just started can refuse the library now
// and then, and open a moment later: while it opens for Xlib, the start is
// tried again, for about a second in all. *k: the display after the last try.
constexpr int INDITAS_PROBAK = 10;
constexpr int INDITAS_SZUNET_MS = 100;

static int allegro_indul(Kijelzo *k)
{
    for (int proba = 1;; proba++) {
        if (allegro_init() == 0)
            return 0;
        if (allegro_error[0])
            return -1;
        *k = kijelzo_probal();
        if (proba == INDITAS_PROBAK || !k->nyilik)
            return -1;
        usleep(INDITAS_SZUNET_MS * 1000);
    }
}

int grafika_be(int resx, int resy, int n)
{
    // The game's own window class (the desktop entry's StartupWMClass) and
    // icon, so that docks and task bars match the window to the game. The
    // library makes the window when it starts, so these come first.
    xwin_set_window_name("akasztofa", "Akasztofa");
    allegro_icon = akasztofa_ikon;
    // The library takes these signals over when it starts: its handler shuts
    // it down from inside the signal and then re-raises, which left the
    // program running without a window (a signal ignored at start, as in a
    // background job) or aborting. Each keeps what the program inherited:
    // ignored stays ignored, the default ends the whole program at once.
    static const int jelek[] = {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGABRT, SIGFPE, SIGSEGV, SIGTERM};
    struct sigaction orokolt[sizeof jelek / sizeof jelek[0]];
    for (std::size_t i = 0; i < sizeof jelek / sizeof jelek[0]; i++)
        sigaction(jelek[i], nullptr, &orokolt[i]);
    // An idle --low-power program should sleep; the library's own input
    // thread would wake it a thousand times a second.
    if (idozito_alacsony_fogyasztas())
        hatterszal_csendes();
    Kijelzo kijelzo{};
    const int indult = allegro_indul(&kijelzo);
    for (std::size_t i = 0; i < sizeof jelek / sizeof jelek[0]; i++)
        sigaction(jelek[i], &orokolt[i], nullptr);
    if (indult != 0) {
        std::fprintf(stderr, _("akasztofa: Allegro did not start: %s\n"),
                     allegro_error[0] ? allegro_error : miert_nincs_kijelzo(kijelzo).c_str());
        return 1;
    }
    install_keyboard();
    install_mouse();
    enable_hardware_cursor();
    set_color_depth(32);
    vscreen = create_bitmap(resx, resy);
    if (!vscreen) {
        std::fprintf(stderr, _("akasztofa: the %dx%d back buffer could not be made\n"), resx, resy);
        allegro_exit();
        return 1;
    }
    clear_bitmap(vscreen); // a menu without its pictures shows black, not old memory
    n = std::max(n, 1);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, resx * n, resy * n, 0, 0) != 0) {
        std::fprintf(stderr, _("akasztofa: the %dx%d window did not open: %s\n"), resx * n,
                     resy * n, allegro_error);
        kep_elenged(vscreen);
        allegro_exit();
        return 1;
    }
    if (!kocka_nagyitas_be(n)) {
        std::fprintf(stderr, _("akasztofa: the %dx%d back buffer could not be made\n"), resx, resy);
        kep_elenged(vscreen);
        allegro_exit();
        return 1;
    }
    set_close_button_callback(bezaras_gomb);
    eger_figyel();
    keyboard_lowlevel_callback = billentyu_esemeny;
    x_kilep = _(X_KILEP);
    x_hiba_szoveg = _(X_HIBA);
    x_kapcsolat_szoveg = _(X_KAPCSOLAT);
    XSetErrorHandler(x_hiba);
    XSetIOErrorHandler(x_kapcsolat_hiba);
    return 0;
}

void grafika_ki()
{
    kocka_nagyitas_be(1);
    kep_elenged(vscreen);
    remove_sound();
    allegro_exit();
}
