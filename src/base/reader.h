// Reading files: the one way the game opens a file it reads (regular files
// only, never blocking, a link followed or not), the descriptor holder, the
// one read loop, and the bounded readers of the two text files (a byte-order
// mark, a white-space separated token, a clamped decimal integer). Plain C
// library and POSIX only, so the file code and its fuzz targets need no
// Allegro.
#ifndef AKASZTOFA_READER_H
#define AKASZTOFA_READER_H

#include <cstddef>
#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

// A descriptor that is closed when the record goes (a lock held on it with
// it).
struct Leiro {
    int fd = -1;
    Leiro() = default;
    Leiro(const Leiro &) = delete;
    Leiro &operator=(const Leiro &) = delete;
    ~Leiro();
};

// A text file being read and the bytes it may still give: the readers stop
// at the bound as at the end of the file, so that even an endless or
// ever-growing file comes to an end.
struct Bemenet {
    std::FILE *f;
    long long maradek;
};

enum class Link {
    KOVET,     // a link at the path is followed (the player's own folders)
    NEM_KOVET, // a link there is refused (ELOOP): the files of a shared folder
};

// Opens a file for reading only when it is a regular file, without waiting
// on a FIFO or a device (the descriptor stays non-blocking, which a regular
// file ignores): the descriptor, with the file's status in *st; otherwise
// -1, errno saying why (EINVAL: not a regular file). The game's one way to
// open a file it reads: pictures, both text files, the lists of a shared
// folder and what is left beside them.
int kozonseges_nyit(const char *ut, struct stat *st, Link link = Link::KOVET);

// Reads up to n bytes into cel, fewer only at the end of the file, going on
// after a signal: how many, or -1 with errno on an error.
ssize_t olvas_amennyi(int fd, void *cel, std::size_t n);

// Appends what fd gives to *s until *s holds `korlat` bytes or the file ends.
bool mind_olvas(int fd, long long korlat, std::string *s);

// The same as a stream; NULL otherwise (errno says why).
std::FILE *szovegfajl_nyit(const char *ut);

// Skips a UTF-8 byte-order mark at the current place, which editors write
// at the start of a file; anything else is left unread.
void bom_atugras(Bemenet &be);

// Reads the next white-space separated token. Keeps its first cap-1
// characters in buf (NUL-terminated) and its full length in *hossz.
// Returns false at the end of the file.
bool token_olvas(Bemenet &be, char *buf, std::size_t cap, std::size_t *hossz);

// Reads a decimal integer after optional white space, like "%d" but
// clamping values that do not fit an int. Returns false (the first
// non-digit left unread) when there is no number here.
bool egesz_olvas(Bemenet &be, int *ertek);

#endif
