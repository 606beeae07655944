/*
 * Both readers skip leading white space through one helper, then take characters one by one and
 * push back the one that ends the item, so calls can follow each other on one stream.
 */
#include "reader.h"

#include <cctype>
#include <climits>

// Skips white space; returns the first other character (or EOF).
static int nem_ures(std::FILE *f)
{
    int c;
    do
        c = std::getc(f);
    while (c != EOF && std::isspace(c));
    return c;
}

bool token_olvas(std::FILE *f, char *buf, std::size_t cap, std::size_t *hossz)
{
    int c = nem_ures(f);
    std::size_t n = 0;
    while (c != EOF && !std::isspace(c)) {
        // With cap 4 and the token "alma", buf gets "alm" while n still reaches 4, so *hossz >=
        // cap means the token was cut.
        if (n + 1 < cap)
            buf[n] = static_cast<char>(c);
        n++;
        c = std::getc(f);
    }
    if (cap > 0)
        buf[n + 1 < cap ? n : cap - 1] = '\0';
    if (c != EOF)
        std::ungetc(c, f); // the separator belongs to whatever is read next
    *hossz = n;
    return n > 0;
}

bool egesz_olvas(std::FILE *f, int *ertek)
{
    int c = nem_ures(f);
    bool negativ = false;
    if (c == '+' || c == '-') {
        negativ = c == '-';
        c = std::getc(f);
    }
    if (c == EOF || !std::isdigit(c)) {
        if (c != EOF)
            std::ungetc(c, f);
        return false;
    }
    long long v = 0;
    // Once v exceeds INT_MAX, further digits are consumed but not added, so v cannot overflow.
    for (; c != EOF && std::isdigit(c); c = std::getc(f))
        if (v <= INT_MAX)
            v = v * 10 + (c - '0');
    if (c != EOF)
        std::ungetc(c, f);
    if (negativ)
        v = -v;
    *ertek = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    return true;
}
