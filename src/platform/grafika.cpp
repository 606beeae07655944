#include "grafika.h"

#include "allegro_belso.h"
#include "hatterszal.h"
#include "eger.h"
#include "kep.h"
#include "leutes.h"
#include "nagyitas.h"
#include "idozito.h"
#include "uzenet.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include <X11/Xlib.h>

#include "ikon.xpm"

BITMAP *vscreen = nullptr;
std::atomic<bool> bezaras{false};

// Runs on the library's window thread: only raise the flag (and wake a
// sleeping loop), the loops do the rest.
static void bezaras_gomb()
{
    bezaras = true;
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

// The library finds no system driver and says nothing itself when it cannot
// reach the X display: this names the display and what opening it says.
static std::string miert_nincs_kijelzo()
{
    const char *nev = std::getenv("DISPLAY");
    if (!nev || !*nev)
        return _("no graphics system (DISPLAY is not set)");
    errno = 0;
    Display *d = XOpenDisplay(nullptr);
    const int hiba = errno;
    char sor[512];
    if (!d) {
        std::snprintf(sor, sizeof sor, _("the X display \"%s\" does not open%s%s"), nev,
                      hiba ? ": " : "", hiba ? std::strerror(hiba) : "");
    } else {
        XCloseDisplay(d);
        std::snprintf(sor, sizeof sor,
                      _("the X display \"%s\" opens now, but Allegro's X system did not start "
                        "on it (it did not say why)"),
                      nev);
    }
    return sor;
}

// Whether the display named by DISPLAY opens for Xlib now.
static bool kijelzo_nyilik()
{
    const char *nev = std::getenv("DISPLAY");
    Display *d = nev && *nev ? XOpenDisplay(nullptr) : nullptr;
    if (d)
        XCloseDisplay(d);
    return d != nullptr;
}

// A virtual display that has only just started can refuse the library now
// and then, and open a moment later: while it opens for Xlib, the start is
// tried again, for about a second in all.
constexpr int INDITAS_PROBAK = 10;
constexpr int INDITAS_SZUNET_MS = 100;

static int allegro_indul()
{
    for (int proba = 1;; proba++) {
        if (allegro_init() == 0)
            return 0;
        if (allegro_error[0] || proba == INDITAS_PROBAK || !kijelzo_nyilik())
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
    const int indult = allegro_indul();
    for (std::size_t i = 0; i < sizeof jelek / sizeof jelek[0]; i++)
        sigaction(jelek[i], &orokolt[i], nullptr);
    if (indult != 0) {
        std::fprintf(stderr, _("akasztofa: Allegro did not start: %s\n"),
                     allegro_error[0] ? allegro_error : miert_nincs_kijelzo().c_str());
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
    if (!grafika_nagyitas_be(n)) {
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
    grafika_nagyitas_be(1);
    kep_elenged(vscreen);
    remove_sound();
    allegro_exit();
}

static unsigned long kocka_szam = 1; // a screen's record starts at 0: its first pass composes

unsigned long kepkocka() { return kocka_szam; }

void kepernyo_erintve() { kocka_szam++; }

// Above scale 1: the picture the window shows, at the back buffer's size,
// and a band of the window's width that a few of its rows are enlarged into
// before they go to the window in one copy. The band is small enough to stay
// in the processor's cache, and each copy to the window is a whole band.
static BITMAP *latszo = nullptr;
static BITMAP *sav = nullptr;
constexpr int SAV_SOROK = 32; // picture rows per band

bool grafika_nagyitas_be(int n)
{
    kep_elenged(latszo);
    kep_elenged(sav);
    nagyitas = 1;
    if (n <= 1)
        return true;
    latszo = create_bitmap_ex(32, vscreen->w, vscreen->h);
    sav = create_bitmap_ex(32, vscreen->w * n, SAV_SOROK * n);
    if (!latszo || !sav) {
        kep_elenged(latszo);
        kep_elenged(sav);
        return false;
    }
    clear_bitmap(latszo); // as the window opens: black
    // The n rows of a block are one row of memory: the copy to the window
    // reads it n times, and nothing writes it more than once.
    for (int r = 0; r < SAV_SOROK * n; r++)
        sav->line[r] = sav->line[r - r % n];
    nagyitas = n;
    return true;
}

BITMAP *kepernyo() { return latszo ? latszo : screen; }

// Rows y to y + h - 1 of the picture the window shows, enlarged into the window.
static void nagyitva_mutat(int y, int h)
{
    const int y1 = std::min(y + h, latszo->h);
    for (int s = std::max(y, 0); s < y1; s += SAV_SOROK) {
        const int db = std::min(SAV_SOROK, y1 - s);
        nagyitas_sorok(latszo, s, db, sav, 0, nagyitas);
        blit(sav, screen, 0, 0, 0, s * nagyitas, sav->w, db * nagyitas);
    }
}

void kepernyo_mutat(int y, int h)
{
    if (latszo)
        nagyitva_mutat(y, h);
}

// Only the band of rows in which the frame differs from what the screen
// holds is copied, one row when they are the same: an idle screen composes
// the same frame pass after pass. The screen's own memory is the reference
// (at a larger scale, the picture it shows), so whatever was drawn straight
// onto it (the guess messages) is always covered by the next frame. At a
// larger scale only the copied band is enlarged: an idle pass costs what it
// costs at scale 1.
unsigned long vscreen_kirajzol()
{
    BITMAP *kep = kepernyo();
    const int w = std::min({SCREEN_W, vscreen->w, kep->w});
    const int h = std::min({SCREEN_H, vscreen->h, kep->h});
    if (w <= 0 || h <= 0 || !is_linear_bitmap(kep) || bitmap_color_depth(kep) != 32 ||
        bitmap_color_depth(vscreen) != 32) {
        blit(vscreen, kep, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        kepernyo_mutat(0, kep->h);
        return ++kocka_szam;
    }
    const auto egyezik = [&](int y) {
        const void *latszo_sor = reinterpret_cast<const void *>(bmp_read_line(kep, y));
        return std::memcmp(latszo_sor, vscreen->line[y], static_cast<std::size_t>(w) * 4) == 0;
    };
    int y0 = 0;
    while (y0 < h && egyezik(y0))
        y0++;
    int y1 = h - 1;
    while (y1 > y0 && egyezik(y1))
        y1--;
    bmp_unwrite_line(kep);
    if (y0 == h) {
        vscreen_ujra();
        return kocka_szam;
    }
    blit(vscreen, kep, 0, y0, 0, y0, SCREEN_W, y1 - y0 + 1);
    kepernyo_mutat(y0, y1 - y0 + 1);
    return ++kocka_szam;
}

// Every copy reaches the window: one destroyed from outside answers with an
// X error, which ends the program (x_hiba), even on an idle screen.
void vscreen_ujra()
{
    blit(vscreen, kepernyo(), 0, 0, 0, 0, SCREEN_W, 1);
    kepernyo_mutat(0, 1);
}
