#include "toplista.h"

#include "olvaso.h"

#include <cctype>
#include <cstdio>

// Reads entries from `szoveg` (its first TOPLISTA_KORLAT bytes) into
// nevek/pontok, at most `db`: an entry is a name token and a number; an
// attempt that finds no number does not count, and the next one starts where
// it stopped. How many it read.
static int olvas(const std::string &szoveg, char (*nevek)[NEV_MAX + 1], int *pontok, int db)
{
    if (szoveg.empty())
        return 0; // an empty stream cannot be opened in memory
    std::FILE *f = fmemopen(const_cast<char *>(szoveg.data()), szoveg.size(), "r");
    if (!f)
        return 0;
    Bemenet be{f, TOPLISTA_KORLAT};
    olvaso_bom(be);
    int k = 0;
    std::size_t hossz;
    while (k < db && olvaso_token(be, nevek[k], sizeof nevek[k], &hossz))
        if (olvaso_egesz(be, &pontok[k]))
            k++;
    std::fclose(f);
    return k;
}

void toplista_szovegbol(const std::string &szoveg, Toplista &t)
{
    for (int k = olvas(szoveg, t.nevek, t.pontok, TOP_DB); k < TOP_DB; k++) {
        t.nevek[k][0] = '\0';
        t.pontok[k] = 0;
    }
}

std::string toplista_sor(const Bejegyzes &e)
{
    char nev[NEV_MAX + 1];
    toplista_nev(e.nev, nev);
    return std::string(nev) + " " + std::to_string(e.pont) + "\n";
}

std::string toplista_szoveg(const Toplista &t)
{
    std::string szoveg;
    for (int i = 0; i < TOP_DB; i++) {
        Bejegyzes e;
        std::snprintf(e.nev, sizeof e.nev, "%s", t.nevek[i]);
        e.pont = t.pontok[i];
        szoveg += toplista_sor(e);
    }
    return szoveg;
}

bool toplista_bejegyzes(const std::string &szoveg, Bejegyzes *e)
{
    char nev[1][NEV_MAX + 1];
    if (olvas(szoveg, nev, &e->pont, 1) == 0 || nev[0][0] == '\0')
        return false;
    toplista_nev(nev[0], e->nev);
    return true;
}

static void felulir(Toplista &t, int i, const char *nev, int pont)
{
    std::snprintf(t.nevek[i], sizeof t.nevek[i], "%s", nev);
    t.pontok[i] = pont;
}

void toplista_elhelyez(Toplista &t, const char *nev, int pont)
{
    for (int i = TOP_DB - 1; i >= 1; i--)
        if (t.pontok[i] < pont && pont < t.pontok[i - 1]) {
            felulir(t, i, nev, pont);
            break;
        }
    if (t.pontok[0] < pont)
        felulir(t, 0, nev, pont);
}

void toplista_nev(const char *nev, char (&kimenet)[NEV_MAX + 1])
{
    std::size_t n = 0;
    for (; nev[n] != '\0' && n < NEV_MAX; n++) {
        const unsigned char c = static_cast<unsigned char>(nev[n]);
        kimenet[n] = std::isspace(c) || c < 32 ? '_' : static_cast<char>(c);
    }
    kimenet[n] = '\0';
    if (n == 0)
        std::snprintf(kimenet, sizeof kimenet, "%s", NEVTELEN);
}
