// BMP files as the game reads them: the header's checks before anything
// decodes it, and the decoder that never reads past the pixels the header
// promised. Used by the picture loader (kep).
#ifndef AKASZTOFA_BMP_H
#define AKASZTOFA_BMP_H

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The longest header that is checked: the file header and a Windows 3 one.
constexpr std::size_t BMP_FEJLEC_BAJT = 54;
// A longer side is no picture of the 800 x 600 game (and slow to decode).
constexpr std::int64_t BMP_MAX_OLDAL = 2048; // pixels, per side

// What the checked header says: enough to decode the plain 24-bit rows ourselves.
struct BmpFejlec {
    std::int64_t kell = 0;   // the file's length up to the end of its pixels
    std::int64_t kezdet = 0; // where the pixels start
    int w = 0, h = 0, bitek = 0;
    bool windows3 = false, tomoritetlen = false;
};

// Why the BMP whose first bytes are `fajl` must not be decoded, or nullptr
// when it may; then *f holds what the header says.
const char *bmp_hiba(const std::vector<unsigned char> &fajl, BmpFejlec *f);

// Decodes the checked file open on fd (at least f.kell bytes long) into a
// bitmap; NULL when it cannot, with *hiba saying why where that is known.
BITMAP *bmp_dekodol(int fd, const BmpFejlec &f, const char **hiba);

#endif
