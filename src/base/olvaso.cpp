#include "olvaso.h"

#include <cctype>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

std::FILE *olvaso_nyit(const char *ut)
{
    struct stat st;
    const int fd = fajl_nyit(ut, &st);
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

void olvaso_bom(Bemenet &be)
{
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

bool olvaso_token(Bemenet &be, char *buf, std::size_t cap, std::size_t *hossz)
{
    int c = nem_ures(be);
    std::size_t n = 0;
    while (c != EOF && !std::isspace(c)) {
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

bool olvaso_egesz(Bemenet &be, int *ertek)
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
    for (; c != EOF && std::isdigit(c); c = kovetkezo(be))
        if (v <= INT_MAX)
            v = v * 10 + (c - '0');
    vissza(be, c);
    if (negativ)
        v = -v;
    *ertek = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    return true;
}
