// Bounded readers for the two text files, the word list and the top list:
// a white-space separated token and a clamped decimal integer, from a FILE*.
// Plain C library only, so the file code and its fuzz targets need no Allegro.
#ifndef AKASZTOFA_READER_H
#define AKASZTOFA_READER_H

#include <cstddef>
#include <cstdio>

// Reads the next white-space separated token from f. Keeps its first cap-1
// characters in buf (NUL-terminated) and its full length in *hossz.
// Returns false at the end of the file.
bool token_olvas(std::FILE *f, char *buf, std::size_t cap, std::size_t *hossz);

// Reads a decimal integer after optional white space, like "%d" but
// clamping values that do not fit an int. Returns false (the first
// non-digit left unread) when there is no number here.
bool egesz_olvas(std::FILE *f, int *ertek);

#endif
