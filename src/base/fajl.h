// Opening and reading a file the game reads: regular files only, never
// blocking, a link followed or not; the descriptor holder and the one read
// loop. Used by every room that reads a file (olvaso, szolista, toplista,
// the shared-file part, kep, bmp, munkamappa).
#ifndef AKASZTOFA_FAJL_H
#define AKASZTOFA_FAJL_H

#include <cstddef>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

// A descriptor closed when the record goes (and a lock held on it with it).
struct Leiro {
    int fd = -1;
    Leiro() = default;
    Leiro(const Leiro &) = delete;
    Leiro &operator=(const Leiro &) = delete;
    ~Leiro();
};

enum class Link {
    KOVET,     // a link at the path is followed (the player's own folders)
    NEM_KOVET, // a link there is refused (ELOOP): the files of a shared folder
};

// A regular file opened for reading without waiting on a FIFO or a device:
// the descriptor and its status in *st, or -1 with errno (EINVAL: not regular).
int fajl_nyit(const char *ut, struct stat *st, Link link = Link::KOVET);

// Up to n bytes into cel, fewer only at the end, going on after a signal:
// how many, or -1 with errno.
ssize_t fajl_olvas(int fd, void *cel, std::size_t n);

// Appends what fd gives to *s until *s holds `korlat` bytes or the file ends.
bool fajl_mind_olvas(int fd, long long korlat, std::string *s);

#endif
