#include "grafika.h"

#include "timers.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <xalleg.h>

#include "ikon.xpm"

// Allegro's X11 port takes the window's icon from this XPM pointer (there is
// no declaration of it in the headers).
extern "C" void *allegro_icon;

BITMAP *vscreen = nullptr;
std::atomic<bool> bezaras{false};

// Runs on the library's window thread: only raise the flag (and wake a
// sleeping loop), the loops do the rest.
static void bezaras_gomb()
{
    bezaras = true;
    ebreszt();
}

// Every key press and release: a loop that sleeps under --low-power sees
// Escape or Enter as soon as a polling one would. The library sets key[]
// before it calls this.
static void billentyu_esemeny(int) { ebreszt(); }

// An X error ends the program at once. Xlib's own handlers call exit() on
// the library's event thread, whose exit handlers then wait for the timer
// thread, which waits for a lock that event thread holds: the process hung
// on, spinning, with its window gone (destroyed by another client, or the
// server gone away). Nothing is saved on this way out, as with the close
// button; only one line says why.
static void x_vege(const char *miert)
{
    char sor[512];
    const int n = std::snprintf(sor, sizeof sor, "akasztofa: %s, a program kilep\n", miert);
    if (n > 0)
        (void)!write(2, sor, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof sor - 1));
    _exit(1);
}

static int x_hiba(Display *d, XErrorEvent *e)
{
    char szoveg[200] = "";
    XGetErrorText(d, e->error_code, szoveg, sizeof szoveg); // local text, no request
    char miert[300];
    std::snprintf(miert, sizeof miert, "X hiba az ablakkal (%s)", szoveg);
    x_vege(miert);
    return 0;
}

static int x_kapcsolat_hiba(Display *d)
{
    char miert[300];
    std::snprintf(miert, sizeof miert, "megszakadt a kapcsolat az X szerverrel (%s)",
                  DisplayString(d));
    x_vege(miert);
    return 0;
}

// The library finds no system driver and says nothing itself when it cannot
// reach the X display: this names the display and what opening it says.
static std::string miert_nincs_kijelzo()
{
    const char *nev = std::getenv("DISPLAY");
    if (!nev || !*nev)
        return "nincs grafikus rendszer (nincs beallitva a DISPLAY)";
    errno = 0;
    Display *d = XOpenDisplay(nullptr);
    const int hiba = errno;
    char sor[512];
    if (!d) {
        std::snprintf(sor, sizeof sor, "a(z) \"%s\" X kijelzo nem nyilik meg%s%s", nev,
                      hiba ? ": " : "", hiba ? std::strerror(hiba) : "");
    } else {
        XCloseDisplay(d);
        std::snprintf(sor, sizeof sor,
                      "a(z) \"%s\" X kijelzo most megnyilik, de az Allegro X rendszere nem "
                      "indult el rajta (nem mondta, miert)",
                      nev);
    }
    return sor;
}

int grafika_be(int resx, int resy)
{
    // The game's own window class (the desktop entry's StartupWMClass) and
    // icon, so that docks and task bars match the window to the game. The
    // library makes the window when it starts, so these come first.
    xwin_set_window_name("akasztofa", "Akasztofa");
    allegro_icon = akasztofa_ikon;
    if (allegro_init() != 0) {
        std::fprintf(stderr, "akasztofa: az Allegro nem indult el: %s\n",
                     allegro_error[0] ? allegro_error : miert_nincs_kijelzo().c_str());
        return 1;
    }
    install_keyboard();
    install_mouse();
    enable_hardware_cursor();
    set_color_depth(32);
    vscreen = create_bitmap(resx, resy);
    if (!vscreen) {
        std::fprintf(stderr, "akasztofa: nem keszult el a %dx%d-es hatso puffer\n", resx, resy);
        allegro_exit();
        return 1;
    }
    clear_bitmap(vscreen); // a menu without its pictures shows black, not old memory
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, resx, resy, 0, 0) != 0) {
        std::fprintf(stderr, "akasztofa: nem nyilt meg a %dx%d-es ablak: %s\n", resx, resy,
                     allegro_error);
        kep_elenged(vscreen);
        allegro_exit();
        return 1;
    }
    set_close_button_callback(bezaras_gomb);
    if (alacsony_fogyasztas())
        keyboard_lowlevel_callback = billentyu_esemeny;
    XSetErrorHandler(x_hiba);
    XSetIOErrorHandler(x_kapcsolat_hiba);
    return 0;
}

void grafika_ki()
{
    kep_elenged(vscreen);
    remove_sound();
    allegro_exit();
}

std::string adat_utvonal(const char *fajlnev)
{
    std::string utvonal = "Data";
    utvonal += OTHER_PATH_SEPARATOR;
    utvonal += fajlnev;
    return utvonal;
}

// ---- Picture loading -----------------------------------------------------------
// The library's BMP reader trusts the header: a width x height whose byte
// count wraps round an int, or run lengths past the row, make it write
// outside the bitmap. So a picture is read whole into memory first, its
// header is checked against these bounds and the bytes actually there, and
// only then is it decoded, from that same memory.

constexpr std::int64_t KEP_MAX_OLDAL = 4096;                  // pixels, per side
constexpr std::int64_t KEP_MAX_PIXELBAJT = 64LL * 1024 * 1024; // the pixel data in the file
constexpr std::int64_t KEP_MAX_ELTOLAS = 64 * 1024; // where the pixels start: headers and palette

static std::uint32_t le32(const unsigned char *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
static int le16(const unsigned char *p) { return p[0] | (p[1] << 8); }

// Why the library must not see this BMP's header, or nullptr when it may;
// then *kell is the file's length up to the end of its pixels.
static const char *bmp_hiba(const std::vector<unsigned char> &fajl, std::int64_t *kell)
{
    const unsigned char *b = fajl.data();
    if (fajl.size() < 2 || b[0] != 'B' || b[1] != 'M')
        return "nem BMP";
    if (fajl.size() < 26)
        return "csonka fejlec";
    const std::uint32_t fejmeret = le32(b + 14);
    std::int64_t w, h;
    int bitek, tomorites = 0;
    if (fejmeret == 40) { // Windows 3
        if (fajl.size() < 54)
            return "csonka fejlec";
        w = static_cast<std::int32_t>(le32(b + 18));
        h = static_cast<std::int32_t>(le32(b + 22));
        bitek = le16(b + 28);
        tomorites = static_cast<int>(le32(b + 30));
    } else if (fejmeret == 12) { // OS/2
        w = le16(b + 18);
        h = le16(b + 20);
        bitek = le16(b + 24);
    } else {
        return "ismeretlen fejlec";
    }
    if (w <= 0 || h <= 0)
        return "nulla vagy negativ meret";
    if (w > KEP_MAX_OLDAL || h > KEP_MAX_OLDAL)
        return "tul nagy meret";
    if (bitek != 1 && bitek != 4 && bitek != 8 && bitek != 16 && bitek != 24 && bitek != 32)
        return "ismeretlen szinmelyseg";
    // Plain rows only, or bit fields for 16 and 32 bits: the run-length
    // decoder writes wherever the runs say.
    if (tomorites != 0 && !(tomorites == 3 && (bitek == 16 || bitek == 32)))
        return "tomoritett kep";
    const std::int64_t sor = (w * bitek + 31) / 32 * 4;
    if (sor * h > KEP_MAX_PIXELBAJT)
        return "tul sok pixel";
    const std::int64_t kezdet = le32(b + 10);
    if (kezdet < 14 + static_cast<std::int64_t>(fejmeret) || kezdet > KEP_MAX_ELTOLAS)
        return "hibas adateltolas";
    *kell = kezdet + sor * h;
    return nullptr;
}

// The picture bytes in memory, as the library's file interface reads them.
struct Memoria {
    const unsigned char *p;
    long n, pos;
};
static int mem_zar(void *) { return 0; }
static int mem_getc(void *u)
{
    Memoria *m = static_cast<Memoria *>(u);
    return m->pos < m->n ? m->p[m->pos++] : EOF;
}
static int mem_ungetc(int c, void *u)
{
    Memoria *m = static_cast<Memoria *>(u);
    if (m->pos == 0)
        return EOF;
    m->pos--;
    return c;
}
static long mem_olvas(void *cel, long n, void *u)
{
    Memoria *m = static_cast<Memoria *>(u);
    const long k = std::min(n, m->n - m->pos);
    std::memcpy(cel, m->p + m->pos, k);
    m->pos += k;
    return k;
}
static int mem_putc(int, void *) { return EOF; }
static long mem_ir(const void *, long, void *) { return 0; }
static int mem_ugrik(void *u, int eltolas) // relative, as pack_fseek is
{
    Memoria *m = static_cast<Memoria *>(u);
    if (eltolas < 0 || eltolas > m->n - m->pos)
        return -1;
    m->pos += eltolas;
    return 0;
}
static int mem_veg(void *u)
{
    const Memoria *m = static_cast<const Memoria *>(u);
    return m->pos >= m->n;
}
static int mem_hiba(void *) { return 0; }
static PACKFILE_VTABLE memoria_vtable = {mem_zar, mem_getc, mem_ungetc, mem_olvas, mem_putc,
                                         mem_ir,  mem_ugrik, mem_veg,   mem_hiba};

// A refused picture is told about once per run, not once per frame.
static void kep_elutasitva(const char *utvonal, const char *miert)
{
    static std::set<std::string> mar_szolt;
    if (mar_szolt.insert(utvonal).second)
        std::fprintf(stderr, "akasztofa: a kep nem hasznalhato (%s): %s\n", utvonal, miert);
}

BITMAP *kep_betolt_ut(const char *utvonal)
{
    // Without blocking (a FIFO must not stop the game) and regular files only.
    const int fd = open(utvonal, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            kep_elutasitva(utvonal, std::strerror(errno));
        return nullptr; // a missing picture is simply not drawn
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        kep_elutasitva(utvonal, "nem kozonseges fajl");
        return nullptr;
    }
    // The header first, then as many bytes as it promises (never more than the bounds allow).
    std::vector<unsigned char> fajl(54);
    std::size_t van = 0;
    std::int64_t kell = 0;
    const char *hiba = nullptr;
    for (int lepes = 0; lepes < 2 && !hiba; lepes++) {
        while (van < fajl.size()) {
            const ssize_t n = read(fd, fajl.data() + van, fajl.size() - van);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            van += static_cast<std::size_t>(n);
        }
        fajl.resize(van);
        hiba = bmp_hiba(fajl, &kell);
        if (!hiba && static_cast<std::int64_t>(van) < kell)
            fajl.resize(static_cast<std::size_t>(kell)); // the rest, in the second step
    }
    if (!hiba && static_cast<std::int64_t>(van) < kell)
        hiba = "rovidebb, mint a fejlece mondja";
    close(fd);
    if (hiba) {
        kep_elutasitva(utvonal, hiba);
        return nullptr;
    }
    Memoria m{fajl.data(), static_cast<long>(fajl.size()), 0};
    PACKFILE *pf = pack_fopen_vtable(&memoria_vtable, &m);
    if (!pf)
        return nullptr;
    BITMAP *kep = load_bmp_pf(pf, nullptr);
    pack_fclose(pf);
    return kep;
}

BITMAP *kep_betolt(const char *fajlnev) { return kep_betolt_ut(adat_utvonal(fajlnev).c_str()); }

void kep_elenged(BITMAP *&kep)
{
    if (kep) {
        destroy_bitmap(kep);
        kep = nullptr;
    }
}

void vscreen_kirajzol() { blit(vscreen, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H); }
