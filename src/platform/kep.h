// Pictures: the one loader every picture of the game goes through, which
// checks a BMP's header before anything decodes it, the refresh that decodes
// a file again only when it changed, and their release. Part of the
// platform layer; used by every module that shows a picture.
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

// NULL when the picture is missing, not a regular file, or refused: a header
// that lies about its size, or more than the game would ever need (one line
// on standard error per file per run). Drawing skips a NULL picture.
// The first takes a whole path, the second a file name in Data.
BITMAP *kep_betolt_ut(const char *utvonal);
BITMAP *kep_betolt(const char *fajlnev);

// What a pass uses to load the picture it shows: keeps the picture in `kep`
// when it was loaded by this call from the same path and the file is still
// the same (device, inode, size, modification and change times to the
// nanosecond);
// otherwise releases it and loads the file. An edited picture shows at the
// next pass; an unchanged one costs a stat. True when `kep` changed.
bool kep_frissit_ut(BITMAP *&kep, const char *utvonal);
bool kep_frissit(BITMAP *&kep, const char *fajlnev);

// Releases a picture if there is one and clears the pointer.
void kep_elenged(BITMAP *&kep);

#endif
