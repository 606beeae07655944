// BMP files as the game reads them. The library's BMP reader trusts the
// header: a width x height whose byte count wraps round an int, or run
// lengths past the row, make it write outside the bitmap. So a picture's
// header is read first and checked against the bounds below and the file's
// real length, and only then is the same open file decoded, never read past
// the pixels its header promised. Part of the platform layer; used by the
// picture loader (kep).
#ifndef AKASZTOFA_BMP_H
#define AKASZTOFA_BMP_H

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The longest header that is checked: the file header and a Windows 3 one.
constexpr std::size_t BMP_FEJLEC_BAJT = 54;

// The screen is 800 x 600: a longer side is no picture of the game, and a
// 4096 x 4096 one takes most of a second to decode.
constexpr std::int64_t BMP_MAX_OLDAL = 2048; // pixels, per side

// What the checked header says: enough to decode the plain 24-bit rows ourselves.
struct BmpFejlec {
    std::int64_t kell = 0;   // the file's length up to the end of its pixels
    std::int64_t kezdet = 0; // where the pixels start
    int w = 0, h = 0, bitek = 0;
    bool windows3 = false, tomoritetlen = false;
};

// Why the library must not see the BMP whose first bytes are `fajl`, or
// nullptr when it may; then *f holds what the header says.
const char *bmp_hiba(const std::vector<unsigned char> &fajl, BmpFejlec *f);

// Decodes the checked file open on fd (its length at least f.kell): plain
// 24-bit pictures, every picture of the game, straight into a 32-bit bitmap;
// anything else through the library's reader, which is given no byte past
// the pixels. NULL when it cannot, with *hiba saying why where a reason is
// known (nullptr otherwise).
BITMAP *bmp_dekodol(int fd, const BmpFejlec &f, const char **hiba);

#endif
