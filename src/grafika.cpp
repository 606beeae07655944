#include "grafika.h"

#include "timers.h"

#include <cstdio>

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

int grafika_be(int resx, int resy)
{
    // The game's own window class (the desktop entry's StartupWMClass) and
    // icon, so that docks and task bars match the window to the game. The
    // library makes the window when it starts, so these come first.
    xwin_set_window_name("akasztofa", "Akasztofa");
    allegro_icon = akasztofa_ikon;
    if (allegro_init() != 0) {
        // Without a display the library finds no system driver and says nothing itself.
        std::fprintf(stderr, "akasztofa: az Allegro nem indult el: %s\n",
                     allegro_error[0] ? allegro_error
                                      : "nincs grafikus rendszer (be van allitva a DISPLAY?)");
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

BITMAP *kep_betolt_ut(const char *utvonal) { return load_bitmap(utvonal, nullptr); }

BITMAP *kep_betolt(const char *fajlnev) { return kep_betolt_ut(adat_utvonal(fajlnev).c_str()); }

void kep_elenged(BITMAP *&kep)
{
    if (kep) {
        destroy_bitmap(kep);
        kep = nullptr;
    }
}

void vscreen_kirajzol() { blit(vscreen, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H); }
