#include "fakulas.h"

#include "grafika.h"

#include <cstdint>
#include <cstring>

// The channel rules of fakulas_feherre and fakulas_feketere.
static int fel(int c) { return c + FAKULAS_LEPES <= FAKULAS_FELSO ? c + FAKULAS_LEPES : c; }
static int le(int c) { return c - FAKULAS_LEPES > 0 ? c - FAKULAS_LEPES : c; }

// Thirty-two bytes of a row at once, each by the rule of fel or le: on
// 32-bit pixels with one channel per byte this is what the tables do, once
// the byte that holds no channel is cleared. Keeps a fade step near the cost
// of a plain copy of the screen. GCC and clang turn the byte vectors into the
// processor's own vector instructions (SSE2 or NEON, say) or into plain byte
// operations where it has none; on x86-64 the two row functions are built
// twice, for processors with AVX2 (one instruction per step of the rule) and
// for any other, and the loader picks the one this processor runs. Another
// compiler leaves every pixel to the tables (and so does a build with
// -DFAKULAS_VEKTOROS=0, which is how that path is tested).
#ifndef FAKULAS_VEKTOROS
#if defined(__GNUC__)
#define FAKULAS_VEKTOROS 1
#else
#define FAKULAS_VEKTOROS 0
#endif
#endif
#if FAKULAS_VEKTOROS
using Bajtok = uint8_t __attribute__((vector_size(32)));
#endif
#if FAKULAS_VEKTOROS && defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define FAKULAS_KLONOK __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef FAKULAS_KLONOK
#define FAKULAS_KLONOK
#endif
// As fel and le say.
constexpr uint8_t LEPES8 = FAKULAS_LEPES, FELSO = FAKULAS_FELSO - FAKULAS_LEPES, ALSO = 1 + FAKULAS_LEPES;

// The first n / 8 * 8 pixels of a row, up (fel) or down (le), the channel
// bytes given by `maszk`; returns how many it did.
template <bool FEL>
static int sor_egeszben(uint32_t *sor, int n, uint32_t maszk)
{
#if !FAKULAS_VEKTOROS
    (void)sor, (void)n, (void)maszk;
    return 0;
#else
    Bajtok vmaszk;
    for (int k = 0; k < 8; k++)
        std::memcpy(reinterpret_cast<char *>(&vmaszk) + 4 * k, &maszk, 4);
    int px = 0;
    for (; px + 8 <= n; px += 8) {
        Bajtok v;
        std::memcpy(&v, sor + px, sizeof v);
        if constexpr (FEL)
            v += (Bajtok)(v <= FELSO) & LEPES8;
        else
            v -= (Bajtok)(v >= ALSO) & LEPES8;
        v &= vmaszk;
        std::memcpy(sor + px, &v, sizeof v);
    }
    return px;
#endif
}
FAKULAS_KLONOK static int sor_fel(uint32_t *sor, int n, uint32_t maszk)
{
    return sor_egeszben<true>(sor, n, maszk);
}
FAKULAS_KLONOK static int sor_le(uint32_t *sor, int n, uint32_t maszk)
{
    return sor_egeszben<false>(sor, n, maszk);
}

// Rewrites every pixel by the channel rule F: thirty-two bytes at a time where
// the channels are whole bytes, through per-channel tables for the rest of a
// row. Works on the rows directly for 32-bit bitmaps; the result equals
// reading and writing each pixel with getpixel/makecol/putpixel.
template <int (*F)(int), int (*SOR)(uint32_t *, int, uint32_t)>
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
    for (int py = 0; py < h; py++) {
        uint32_t *sor = reinterpret_cast<uint32_t *>(bmp->line[py]);
        int px = bajtonkent ? SOR(sor, w, maszk) : 0;
        for (; px < w; px++) {
            const uint32_t p = sor[px];
            sor[px] = r_tabla[(p >> _rgb_r_shift_32) & 0xff] |
                      g_tabla[(p >> _rgb_g_shift_32) & 0xff] |
                      b_tabla[(p >> _rgb_b_shift_32) & 0xff];
        }
    }
}

void fakulas_feherre(BITMAP *bmp) { fakulas<fel, sor_fel>(bmp); }
void fakulas_feketere(BITMAP *bmp) { fakulas<le, sor_le>(bmp); }
