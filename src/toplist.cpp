#include "toplist.h"

#include "file_replace.h"
#include "reader.h"

#include <cctype>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

// Ten short lines; a file that goes on for ever is cut here.
constexpr long long TOPLISTA_KORLAT = 1024 * 1024;

void toplista_olvas(const char *fajl, Toplista &t)
{
    // Anything but a regular file (a FIFO, /dev/zero) reads as a missing one.
    std::FILE *f = szovegfajl_nyit(fajl);
    toplista_olvas_fajlbol(f, t);
    if (f)
        std::fclose(f);
}

void toplista_olvas_fajlbol(std::FILE *f, Toplista &t)
{
    int k = 0;
    if (f) {
        // An entry is a name token and a number; an attempt that finds no
        // number does not count, and the next one starts where it stopped.
        Bemenet be{f, TOPLISTA_KORLAT};
        bom_atugras(be);
        std::size_t hossz;
        while (k < TOP_DB && token_olvas(be, t.nevek[k], sizeof t.nevek[k], &hossz))
            if (egesz_olvas(be, &t.pontok[k]))
                k++;
    }
    for (; k < TOP_DB; k++) {
        t.nevek[k][0] = '\0';
        t.pontok[k] = 0;
    }
}

static void bejegyzes(Toplista &t, int i, const char *nev, int pont)
{
    std::snprintf(t.nevek[i], sizeof t.nevek[i], "%s", nev);
    t.pontok[i] = pont;
}

void toplista_elhelyez(Toplista &t, const char *nev, int pont)
{
    for (int i = TOP_DB - 1; i >= 1; i--)
        if (t.pontok[i] < pont && pont < t.pontok[i - 1]) {
            bejegyzes(t, i, nev, pont);
            break;
        }
    if (t.pontok[0] < pont)
        bejegyzes(t, 0, nev, pont);
}

void nev_fajlba(const char *nev, char (&kimenet)[NEV_MAX + 1])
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

bool toplista_ir(const char *fajl, const Toplista &t)
{
    std::string szoveg;
    for (int i = 0; i < TOP_DB; i++) {
        char nev[NEV_MAX + 1];
        nev_fajlba(t.nevek[i], nev);
        szoveg += std::string(nev) + " " + std::to_string(t.pontok[i]) + "\n";
    }
    return fajl_csere("a toplista", fajl, szoveg);
}

bool toplista_frissit(const char *fajl, const char *nev, int pont)
{
    // Two copies of the game sharing a list must not place over each other.
    // The lock sits beside the list itself (a link's target), and may be
    // opened read-only: flock needs no write access.
    const std::string cel = cel_utvonal(fajl);
    const std::string zar = cel + ".lock";
    int zfd = open(zar.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (zfd < 0)
        zfd = open(zar.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    bool zarva = false;
    if (zfd >= 0) {
        zarva = zar_var(zfd);
        if (!zarva)
            std::fprintf(stderr, "akasztofa: a toplista zarja foglalt (%s), zar nelkul irom\n",
                         zar.c_str());
    }
    if (zarva)
        maradekok_torlese(cel);
    Toplista t;
    toplista_olvas(cel.c_str(), t);
    char fajlnev[NEV_MAX + 1];
    nev_fajlba(nev, fajlnev);
    toplista_elhelyez(t, fajlnev, pont);
    const bool jo = toplista_ir(fajl, t);
    if (zfd >= 0)
        close(zfd); // releases the lock
    return jo;
}
