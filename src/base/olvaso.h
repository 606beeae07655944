// The bounded readers of the two text files (the word list and the top
// list): a byte-order mark, a white-space separated token, a clamped decimal
// integer. Used by szolista and toplista, and by their fuzz targets.
#ifndef AKASZTOFA_OLVASO_H
#define AKASZTOFA_OLVASO_H

#include <cstddef>
#include <cstdio>

#include "fajl.h"

// A text file being read and the bytes it may still give: the readers stop
// at the bound as at the end, so that even an endless file comes to an end.
struct Bemenet {
    std::FILE *f;
    long long maradek;
};

// A text file opened with fajl_nyit, as a stream; NULL otherwise (errno says why).
std::FILE *olvaso_nyit(const char *ut);

// Skips a UTF-8 byte-order mark at the current place; anything else stays unread.
void olvaso_bom(Bemenet &be);

// The next token: its first cap-1 characters in buf (NUL-terminated), its
// full length in *hossz; false at the end of the file.
bool olvaso_token(Bemenet &be, char *buf, std::size_t cap, std::size_t *hossz);

// A decimal integer after optional white space, like "%d" but clamped to
// an int; false (the first non-digit left unread) when there is none.
bool olvaso_egesz(Bemenet &be, int *ertek);

#endif
