#include "kocka.h"

#include "grafika.h"
#include "kep.h"
#include "nagyitas.h"

#include <algorithm>

static unsigned long szam = 1; // a screen's record starts at 0: its first pass composes

unsigned long kocka_szam() { return szam; }

void kocka_erintve() { szam++; }

// Above scale 1: the picture the window shows, at the back buffer's size,
// and a band of the window's width that a few of its rows are enlarged into
// before they go to the window in one copy. The band is small enough to stay
// in the processor's cache, and each copy to the window is a whole band.
static BITMAP *latszo = nullptr;
static BITMAP *sav = nullptr;
constexpr int SAV_SOROK = 32; // picture rows per band

bool kocka_nagyitas_be(int n)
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

BITMAP *kocka_kepernyo() { return latszo ? latszo : screen; }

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

// At scale 1 the rows are in the window already.
void kocka_kepernyo_mutat(int y, int h)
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
unsigned long kocka_kirajzol()
{
    BITMAP *kep = kocka_kepernyo();
    const int w = std::min({SCREEN_W, vscreen->w, kep->w});
    const int h = std::min({SCREEN_H, vscreen->h, kep->h});
    if (w <= 0 || h <= 0 || !is_linear_bitmap(kep) || bitmap_color_depth(kep) != 32 ||
        bitmap_color_depth(vscreen) != 32) {
        blit(vscreen, kep, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
        kocka_kepernyo_mutat(0, kep->h);
        return ++szam;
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
        kocka_ujra();
        return szam;
    }
    blit(vscreen, kep, 0, y0, 0, y0, SCREEN_W, y1 - y0 + 1);
    kocka_kepernyo_mutat(y0, y1 - y0 + 1);
    return ++szam;
}

// Every copy reaches the window: one destroyed from outside answers with an
// X error, which ends the program (grafika's X error handler), even on an
// idle screen.
void kocka_ujra()
{
    blit(vscreen, kocka_kepernyo(), 0, 0, 0, 0, SCREEN_W, 1);
    kocka_kepernyo_mutat(0, 1);
}
