#include "toplist.h"

#include "file_replace.h"
#include "lock.h"
#include "reader.h"
#include "uzenet.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

// Ten short lines; a file that goes on for ever is cut here.
constexpr long long TOPLISTA_KORLAT = 1024 * 1024;
// Tries of one update while other copies keep replacing the list under it.
constexpr int CSERE_KOROK = 10;
// A pending result is one short line.
constexpr long long FUGGO_KORLAT = 4096;
// The list's name in messages.
static const char *lista() { return _("the top list"); }

// The list's text into the ten entries (an empty text: ten empty entries).
static void szovegbol(const std::string &szoveg, Toplista &t)
{
    std::FILE *f = szoveg.empty() ? nullptr : fmemopen(const_cast<char *>(szoveg.data()), szoveg.size(), "r");
    toplista_olvas_fajlbol(f, t);
    if (f)
        std::fclose(f);
}

static std::string szovegge(const Toplista &t)
{
    std::string szoveg;
    for (int i = 0; i < TOP_DB; i++) {
        char nev[NEV_MAX + 1];
        nev_fajlba(t.nevek[i], nev);
        szoveg += std::string(nev) + " " + std::to_string(t.pontok[i]) + "\n";
    }
    return szoveg;
}

void toplista_olvas(const char *fajl, Toplista &t)
{
    // The list the game would write: another user's link, or anything but
    // a regular file (a FIFO, /dev/zero), reads as a missing list.
    std::string cel, szoveg;
    bool van;
    if (!cel_utvonal(fajl, &cel) || !tartalom_olvas(cel, TOPLISTA_KORLAT, &szoveg, &van))
        szoveg.clear();
    szovegbol(szoveg, t);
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

// Why a list is not followed or not read, for the one line on standard error.
static const char *miert_nem(int hiba)
{
    if (hiba == EPERM)
        return _("another user's link, not followed");
    if (hiba == EINVAL)
        return _("not a regular file");
    return std::strerror(hiba);
}

bool toplista_ir(const char *fajl, const Toplista &t)
{
    std::string cel;
    if (!cel_utvonal(fajl, &cel)) {
        iras_hiba(lista(), fajl, miert_nem(errno));
        return false;
    }
    return fajl_csere(lista(), fajl, cel, szovegge(t), nullptr, nullptr) == Csere::KESZ;
}

// A result to place: a name in the file's form and a score.
struct Eredmeny {
    char nev[NEV_MAX + 1];
    int pont;
};

// The result a pending file holds; false for one that holds none.
static bool fuggo_olvas(const std::string &ut, Eredmeny &e)
{
    std::string szoveg;
    bool van;
    if (!tartalom_olvas(ut, FUGGO_KORLAT, &szoveg, &van) || szoveg.empty())
        return false;
    Toplista t;
    szovegbol(szoveg, t);
    if (t.nevek[0][0] == '\0')
        return false;
    nev_fajlba(t.nevek[0], e.nev);
    e.pont = t.pontok[0];
    return true;
}

// Places the pending results, oldest first, then `sajat` (when given), and
// writes the list; then removes the pending files it entered. Called under
// the lock, or without one where no lock can be had: then another copy's
// list found in place of the one read is placed over again.
static bool beir(const char *fajl, const std::string &cel, const Eredmeny *sajat)
{
    Elvart elvart;
    if (!tartalom_olvas(cel, TOPLISTA_KORLAT, &elvart.tartalom, &elvart.van)) {
        iras_hiba(lista(), fajl, miert_nem(errno));
        return false;
    }
    std::vector<Eredmeny> sor;
    const std::vector<std::string> fuggok = zar_fuggok(cel);
    for (const std::string &ut : fuggok) {
        Eredmeny e;
        if (fuggo_olvas(ut, e))
            sor.push_back(e);
    }
    if (sajat)
        sor.push_back(*sajat);
    std::string alap = elvart.tartalom;
    for (int kor = 0; kor < CSERE_KOROK; kor++) {
        Toplista t;
        szovegbol(alap, t);
        for (const Eredmeny &e : sor)
            toplista_elhelyez(t, e.nev, e.pont);
        switch (fajl_csere(lista(), fajl, cel, szovegge(t), &elvart, &alap)) {
        case Csere::KESZ:
            for (const std::string &ut : fuggok)
                zar_fuggo_torol(ut);
            return true;
        case Csere::HIBA:
            return false;
        case Csere::VALTOZOTT:
            break; // placed again over what the other writer left
        }
    }
    iras_hiba(lista(), fajl, _("other copies keep rewriting it"));
    return false;
}

// After the lock is let go: results left meanwhile by copies that could not
// wait are entered now, unless another copy holds the lock again (it does
// the same when it lets go). So no pending result waits for a copy that has
// finished.
static void fuggok_utan(const char *fajl, const std::string &cel)
{
    for (int kor = 0; kor < CSERE_KOROK && !zar_fuggok(cel).empty(); kor++) {
        Zar zar;
        if (zar_var(lista(), cel, zar, 0) != ZarAllapot::ZARVA)
            return;
        beir(fajl, cel, nullptr);
    }
}

bool toplista_frissit(const char *fajl, const char *nev, int pont)
{
    std::string cel;
    if (!cel_utvonal(fajl, &cel)) {
        iras_hiba(lista(), fajl, miert_nem(errno));
        return false;
    }
    // Nothing is made beside something that is no list (a FIFO, /dev/zero).
    struct stat st;
    const bool van = lstat(cel.c_str(), &st) == 0;
    if (van && !S_ISREG(st.st_mode)) {
        iras_hiba(lista(), fajl, miert_nem(EINVAL));
        return false;
    }
    Eredmeny sajat;
    nev_fajlba(nev, sajat.nev);
    sajat.pont = pont;
    bool jo;
    {
        // Copies of the game take turns under the lock.
        Zar zar;
        const ZarAllapot allapot = zar_var(lista(), cel, zar, ZAR_VARAKOZAS_MS);
        if (allapot == ZarAllapot::ZARVA) {
            maradekok_torlese(cel);
            jo = beir(fajl, cel, &sajat);
        } else if (allapot == ZarAllapot::FOGLALT &&
                   zar_fuggo_letrehoz(cel, std::string(sajat.nev) + " " + std::to_string(pont) + "\n")) {
            // The holder (stopped, or slow) enters it when it lets go.
            std::fprintf(stderr, _("akasztofa: the top list's lock is taken (%s.lock), the copy that "
                                   "holds it will enter the result\n"),
                         cel.c_str());
            jo = true;
        } else {
            if (allapot == ZarAllapot::FOGLALT)
                std::fprintf(stderr, _("akasztofa: the top list's lock is taken (%s.lock), "
                                       "writing without a lock\n"),
                             cel.c_str());
            jo = beir(fajl, cel, &sajat);
        }
    }
    fuggok_utan(fajl, cel);
    return jo;
}
