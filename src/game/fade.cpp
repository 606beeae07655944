#include "fade.h"

#include "grafika.h"

#include <cstdint>
#include <cstring>

constexpr int LEPES = 5;

// A channel rises by 5 while it stays at or below 254, falls by 5 while it stays above 0.
static int fel(int c) { return c + LEPES <= 254 ? c + LEPES : c; }
static int le(int c) { return c - LEPES > 0 ? c - LEPES : c; }

// Sixteen bytes of a row at once, each by the rule of fel or le: on 32-bit
// pixels with one channel per byte this is what the tables do, once the
// byte that holds no channel is cleared. Keeps a fade step near the cost of
// a plain copy of the screen.
using Bajtok = uint8_t __attribute__((vector_size(16)));
static Bajtok fel16(Bajtok v) { return v + ((Bajtok)(v <= 254 - LEPES) & LEPES); }
static Bajtok le16(Bajtok v) { return v - ((Bajtok)(v >= 1 + LEPES) & LEPES); }

// Rewrites every pixel by the channel rule F: sixteen bytes at a time where
// the channels are whole bytes, through per-channel tables for the rest of a
// row. Works on the rows directly for 32-bit bitmaps; the result equals
// reading and writing each pixel with getpixel/makecol/putpixel.
template <int (*F)(int), Bajtok (*V)(Bajtok)>
static void fakulas(BITMAP *bmp)
{
    const int w = bmp->w < KEPERNYO_W ? bmp->w : KEPERNYO_W;
    const int h = bmp->h < KEPERNYO_H ? bmp->h : KEPERNYO_H;
    if (bitmap_color_depth(bmp) != 32)
        return; // the rows below are 32-bit pixels; the back buffer always is
    uint32_t r_tabla[256], g_tabla[256], b_tabla[256];
    for (int c = 0; c < 256; c++) {
        r_tabla[c] = static_cast<uint32_t>(F(c)) << _rgb_r_shift_32;
        g_tabla[c] = static_cast<uint32_t>(F(c)) << _rgb_g_shift_32;
        b_tabla[c] = static_cast<uint32_t>(F(c)) << _rgb_b_shift_32;
    }
    const uint32_t maszk = (0xffu << _rgb_r_shift_32) | (0xffu << _rgb_g_shift_32) |
                           (0xffu << _rgb_b_shift_32);
    const bool bajtonkent = _rgb_r_shift_32 % 8 == 0 && _rgb_g_shift_32 % 8 == 0 &&
                            _rgb_b_shift_32 % 8 == 0 && __builtin_popcount(maszk) == 24;
    Bajtok vmaszk;
    for (int k = 0; k < 4; k++)
        std::memcpy(reinterpret_cast<char *>(&vmaszk) + 4 * k, &maszk, 4);
    for (int py = 0; py < h; py++) {
        uint32_t *sor = reinterpret_cast<uint32_t *>(bmp->line[py]);
        int px = 0;
        if (bajtonkent)
            for (; px + 4 <= w; px += 4) {
                Bajtok v;
                std::memcpy(&v, sor + px, sizeof v);
                v = V(v) & vmaszk;
                std::memcpy(sor + px, &v, sizeof v);
            }
        for (; px < w; px++) {
            const uint32_t p = sor[px];
            sor[px] = r_tabla[(p >> _rgb_r_shift_32) & 0xff] |
                      g_tabla[(p >> _rgb_g_shift_32) & 0xff] |
                      b_tabla[(p >> _rgb_b_shift_32) & 0xff];
        }
    }
}

void feherites(BITMAP *bmp) { fakulas<fel, fel16>(bmp); }
void sotetites(BITMAP *bmp) { fakulas<le, le16>(bmp); }
