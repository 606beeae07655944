#include "allegro_nodisplay.h"

#include "grafika.h"
#include "kep.h"
#include "betu.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

// SCREEN_W and SCREEN_H come from the graphics driver; this stand-in gives
// them the window's size without opening one.
static GFX_DRIVER size_driver;

bool start_without_display()
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "Allegro did not start without a display\n");
        return false;
    }
    set_color_depth(32);
    size_driver.w = KEPERNYO_W;
    size_driver.h = KEPERNYO_H;
    gfx_driver = &size_driver;
    screen = create_bitmap(KEPERNYO_W, KEPERNYO_H);
    vscreen = create_bitmap(KEPERNYO_W, KEPERNYO_H);
    if (!screen || !vscreen) {
        std::fprintf(stderr, "no memory bitmaps for the screens\n");
        return false;
    }
    return true;
}

void stop_without_display()
{
    betu_elengedes();
    kep_elenged(vscreen);
    kep_elenged(screen);
    gfx_driver = nullptr;
}
