#include "toplist.h"

#include "file_replace.h"
#include "lock.h"
#include "olvaso.h"
#include "uzenet.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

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
    if (!cel_utvonal(fajl, &cel) || !tartalom_olvas(cel, CSERE_KORLAT, &szoveg, &van))
        szoveg.clear();
    szovegbol(szoveg, t);
}

void toplista_olvas_fajlbol(std::FILE *f, Toplista &t)
{
    int k = 0;
    if (f) {
        // An entry is a name token and a number; an attempt that finds no
        // number does not count, and the next one starts where it stopped.
        Bemenet be{f, CSERE_KORLAT};
        olvaso_bom(be);
        std::size_t hossz;
        while (k < TOP_DB && olvaso_token(be, t.nevek[k], sizeof t.nevek[k], &hossz))
            if (olvaso_egesz(be, &t.pontok[k]))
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
        return _("a link not followed: only the player's own links in the player's own folders are");
    if (hiba == EINVAL)
        return _("not a regular file");
    if (hiba == EMLINK)
        return _("it has more than one name");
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
static bool fuggo_olvas(const Fuggo &f, Eredmeny &e)
{
    std::string szoveg;
    if (!zar_fuggo_olvas(f, FUGGO_KORLAT, &szoveg) || szoveg.empty())
        return false;
    Toplista t;
    szovegbol(szoveg, t);
    if (t.nevek[0][0] == '\0')
        return false;
    nev_fajlba(t.nevek[0], e.nev);
    e.pont = t.pontok[0];
    return true;
}

// The results of the chosen pending files, oldest first, and the files they came from.
static void fuggok_olvasasa(const std::vector<Fuggo> &fuggok, std::vector<Eredmeny> &sor,
                            std::vector<std::string> &honnan)
{
    for (const Fuggo &f : fuggok) {
        Eredmeny e;
        if (fuggo_olvas(f, e)) {
            sor.push_back(e);
            honnan.push_back(f.ut);
        }
    }
}

// One line for a pending file with two names (another user's hard link).
static void ketnevu_sor(const std::string &ut)
{
    if (!ut.empty())
        std::fprintf(stderr, _("akasztofa: a waiting result of the top list has more than one name, "
                               "left alone (%s)\n"),
                     ut.c_str());
}

// Places the pending results, oldest first, then `sajat` (when given), and
// writes the list; then removes the pending files it entered. Called under
// the lock, or without one where no lock can be had: then another copy's
// list found in place of the one read is placed over again. With nothing
// to enter the list is not written. `szol`: lines on standard error.
static bool beir(const char *fajl, const std::string &cel, const Eredmeny *sajat, bool szol)
{
    Elvart elvart;
    if (!tartalom_olvas(cel, CSERE_KORLAT, &elvart.tartalom, &elvart.van)) {
        if (szol)
            iras_hiba(lista(), fajl, miert_nem(errno));
        return false;
    }
    std::string ketnevu;
    std::vector<Eredmeny> sor;
    std::vector<std::string> honnan;
    fuggok_olvasasa(zar_fuggok_valaszt(cel, FuggoCel::BEIRAS, &ketnevu), sor, honnan);
    if (szol)
        ketnevu_sor(ketnevu);
    if (sajat)
        sor.push_back(*sajat);
    if (sor.empty())
        return true;
    std::string alap = elvart.tartalom;
    for (int kor = 0; kor < CSERE_KOROK; kor++) {
        Toplista t;
        szovegbol(alap, t);
        for (const Eredmeny &e : sor)
            toplista_elhelyez(t, e.nev, e.pont);
        switch (fajl_csere(lista(), fajl, cel, szovegge(t), &elvart, &alap)) {
        case Csere::KESZ:
            for (const std::string &ut : honnan)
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

// Results left by copies that could not wait are entered now, unless
// another copy holds the lock (it does the same when it lets go). With
// `elobb_nez` the first look is made without the lock, so that none is made
// with nothing waiting. One pass of FUGGO_DB files at most: a flood of
// pending files costs a win no more, and the rest waits for the next win
// or start.
static void fuggok_utan(const char *fajl, const std::string &cel, bool szol, bool elobb_nez)
{
    if (elobb_nez && zar_fuggok_valaszt(cel, FuggoCel::BEIRAS).empty())
        return;
    Zar zar;
    if (zar_var(lista(), cel, zar, 0, szol) == ZarAllapot::ZARVA)
        beir(fajl, cel, nullptr, szol);
}

// The list's place, when it is a regular file with one name (or nothing
// yet); otherwise false, errno saying why.
static bool lista_helye(const char *fajl, std::string *cel)
{
    if (!cel_utvonal(fajl, cel))
        return false;
    struct stat st;
    if (lstat(cel->c_str(), &st) != 0)
        return true;
    errno = !S_ISREG(st.st_mode) ? EINVAL : st.st_nlink > 1 ? EMLINK : 0;
    return errno == 0;
}

void toplista_fuggok_beirasa(const char *fajl)
{
    std::string cel;
    if (lista_helye(fajl, &cel))
        fuggok_utan(fajl, cel, false, true);
}

void toplista_mutat(const char *fajl, Toplista &t)
{
    toplista_fuggok_beirasa(fajl);
    toplista_olvas(fajl, t);
    std::string cel;
    if (!lista_helye(fajl, &cel))
        return;
    // Those still waiting (another copy holds the lock) are shown placed.
    std::vector<Eredmeny> sor;
    std::vector<std::string> honnan;
    fuggok_olvasasa(zar_fuggok_valaszt(cel, FuggoCel::MUTATAS), sor, honnan);
    for (const Eredmeny &e : sor)
        toplista_elhelyez(t, e.nev, e.pont);
}

bool toplista_frissit(const char *fajl, const char *nev, int pont)
{
    // Nothing is made beside something that is no list (a FIFO, /dev/zero,
    // a file with two names).
    std::string cel;
    if (!lista_helye(fajl, &cel)) {
        iras_hiba(lista(), fajl, miert_nem(errno));
        return false;
    }
    Eredmeny sajat;
    nev_fajlba(nev, sajat.nev);
    sajat.pont = pont;
    bool jo;
    bool zar_volt;
    {
        // Copies of the game take turns under the lock.
        Zar zar;
        const ZarAllapot allapot = zar_var(lista(), cel, zar, ZAR_VARAKOZAS_MS);
        zar_volt = allapot == ZarAllapot::ZARVA;
        if (zar_volt) {
            maradekok_torlese(cel);
            jo = beir(fajl, cel, &sajat, true);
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
            jo = beir(fajl, cel, &sajat, true);
        }
    }
    // The lock is there already when this copy held it: no look first.
    fuggok_utan(fajl, cel, false, !zar_volt);
    return jo;
}
