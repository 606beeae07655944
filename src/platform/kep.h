// Pictures (a `kep`: a BITMAP from a file in Data/): their paths, the one
// loader every picture goes through (its header checked by `bmp` first), the
// refresh that decodes a file again only when it changed, and release. Used
// by every module that shows a picture, and by grafika for the back buffer.
#ifndef AKASZTOFA_KEP_H
#define AKASZTOFA_KEP_H

#include <allegro.h>

#include <cstddef>
#include <cstdio>
#include <string>

// "Data" + separator + file name: where every picture of the game lives.
std::string kep_utvonal(const char *fajlnev);
// The same into a record's path buffer (cut to fit, always terminated).
template <std::size_t N>
void kep_utvonal_be(char (&cel)[N], const std::string &fajlnev)
{
    std::snprintf(cel, N, "%s", kep_utvonal(fajlnev.c_str()).c_str());
}

// The picture at a whole path, or at a file name in Data/; NULL when it is
// missing, not a regular file, or refused (one line on standard error per
// file per run). Drawing skips a NULL picture.
BITMAP *kep_betolt_ut(const char *utvonal);
BITMAP *kep_betolt(const char *fajlnev);

// What a pass uses to load the picture it shows: keeps `kep` while it came
// from this call's path and the file is the same (device, inode, size,
// modification and change times to the nanosecond), else releases it and
// loads the file: an edit shows at the next pass. True when `kep` changed.
bool kep_frissit_ut(BITMAP *&kep, const char *utvonal);
bool kep_frissit(BITMAP *&kep, const char *fajlnev);
// Which load of kep_frissit's gave `kep`: another number for every load, 0
// for NULL or a picture it did not load. What a frame's record notes of a picture.
unsigned long kep_sorszam(const BITMAP *kep);

// Releases a picture if there is one and clears the pointer.
void kep_elenged(BITMAP *&kep);

#endif
