/*
 * Opens regular files, reads descriptors in full and parses streams under a byte budget. The
 * parsers share one Bemenet: kovetkezo takes a byte and its share of maradek, and vissza gives
 * both back, so the byte that ends one item is still there for the next call.
 */
#include "reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Leiro::~Leiro()
{
    if (fd >= 0)
        close(fd);
}

int kozonseges_nyit(const char *ut, struct stat *st, Link link)
{
    const int fd = open(ut, O_RDONLY | O_NONBLOCK | O_CLOEXEC | (link == Link::NEM_KOVET ? O_NOFOLLOW : 0));
    if (fd < 0)
        return -1;
    if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        close(fd);
        // Set after close, which could overwrite errno; a failed fstat is reported as EINVAL too.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

ssize_t olvas_amennyi(int fd, void *cel, std::size_t n)
{
    std::size_t van = 0;
    while (van < n) {
        const ssize_t k = read(fd, static_cast<unsigned char *>(cel) + van, n - van);
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0)
            return -1;
        if (k == 0)
            break;
        van += static_cast<std::size_t>(k);
    }
    return static_cast<ssize_t>(van);
}

bool mind_olvas(int fd, long long korlat, std::string *s)
{
    char puffer[4096];
    while (static_cast<long long>(s->size()) < korlat) {
        const std::size_t kell =
            static_cast<std::size_t>(std::min<long long>(sizeof puffer, korlat - static_cast<long long>(s->size())));
        const ssize_t n = olvas_amennyi(fd, puffer, kell);
        if (n < 0)
            return false;
        s->append(puffer, static_cast<std::size_t>(n));
        // olvas_amennyi returns fewer bytes than asked only at the end of the file, so a short
        // count ends the loop. With korlat 5000 and an empty *s the requests are 4096, then 904.
        if (static_cast<std::size_t>(n) < kell)
            break;
    }
    return true;
}

std::FILE *szovegfajl_nyit(const char *ut)
{
    struct stat st;
    const int fd = kozonseges_nyit(ut, &st);
    if (fd < 0)
        return nullptr;
    std::FILE *f = fdopen(fd, "r");
    if (!f)
        close(fd);
    return f;
}

// The next byte within the bound, or EOF.
static int kovetkezo(Bemenet &be)
{
    if (be.maradek <= 0)
        return EOF;
    be.maradek--;
    return std::getc(be.f);
}

// Gives back the byte just read: it belongs to whatever is read next.
static void vissza(Bemenet &be, int c)
{
    if (c != EOF && std::ungetc(c, be.f) != EOF)
        be.maradek++;
}

void bom_atugras(Bemenet &be)
{
    // Up to three bytes may be consumed before the mark is ruled out, while ungetc guarantees only
    // one byte of pushback, so place and budget are saved for a seek.
    const long eleje = std::ftell(be.f);
    const long long keret = be.maradek;
    int c = kovetkezo(be);
    if (c != 0xEF) {
        vissza(be, c);
        return;
    }
    if (kovetkezo(be) == 0xBB && kovetkezo(be) == 0xBF)
        return;
    // Not a mark: back to where it began (every file read here can seek).
    if (eleje >= 0 && std::fseek(be.f, eleje, SEEK_SET) == 0)
        be.maradek = keret;
}

// Skips white space; returns the first other character (or EOF).
static int nem_ures(Bemenet &be)
{
    int c;
    do
        c = kovetkezo(be);
    while (c != EOF && std::isspace(c));
    return c;
}

bool token_olvas(Bemenet &be, char *buf, std::size_t cap, std::size_t *hossz)
{
    int c = nem_ures(be);
    std::size_t n = 0;
    while (c != EOF && !std::isspace(c)) {
        // Characters past the buffer are counted but not stored: with cap 4, "abcde" leaves "abc"
        // in buf and 5 in *hossz, so *hossz >= cap tells the caller the token was cut.
        if (n + 1 < cap)
            buf[n] = static_cast<char>(c);
        n++;
        c = kovetkezo(be);
    }
    if (cap > 0)
        buf[n + 1 < cap ? n : cap - 1] = '\0';
    vissza(be, c); // the separator belongs to whatever is read next
    *hossz = n;
    return n > 0;
}

bool egesz_olvas(Bemenet &be, int *ertek)
{
    int c = nem_ures(be);
    bool negativ = false;
    if (c == '+' || c == '-') {
        negativ = c == '-';
        c = kovetkezo(be);
    }
    if (c == EOF || !std::isdigit(c)) {
        vissza(be, c);
        return false;
    }
    long long v = 0;
    // Once v exceeds INT_MAX it stops growing, so long long cannot overflow, yet the remaining
    // digits are still consumed. 2147483648 is clamped to 2147483647, while -2147483648 is exactly
    // INT_MIN and is kept.
    for (; c != EOF && std::isdigit(c); c = kovetkezo(be))
        if (v <= INT_MAX)
            v = v * 10 + (c - '0');
    vissza(be, c);
    if (negativ)
        v = -v;
    *ertek = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    return true;
}
