#include "kozos.h"

#include "csere.h"
#include "fuggo.h"
#include "ideiglenes.h"
#include "utvonal.h"
#include "uzenet.h"
#include "zar.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

// Tries of one update while other copies keep replacing the list under it.
constexpr int KOZOS_KOROK = 10;
// The list's name in messages.
static const char *lista() { return _("the top list"); }

// Why a list is not followed or not read: the link rule's refusal (EPERM
// from utvonal_cel), else the words every refused file gets.
static const char *miert_nem(int hiba)
{
    if (hiba == EPERM)
        return _("a link not followed: only the player's own links in the player's own folders are");
    return uzenet_ok(hiba);
}

// The entries of the chosen pending files, oldest first, and the files they came from.
static void varakozok(const std::vector<Fuggo> &fuggok, std::vector<Bejegyzes> &sor,
                      std::vector<std::string> &honnan)
{
    for (const Fuggo &f : fuggok) {
        Bejegyzes e;
        if (fuggo_olvas(f, &e)) {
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
static bool beir(const char *fajl, const std::string &cel, const Bejegyzes *sajat, bool szol)
{
    Elvart elvart;
    if (!csere_olvas(cel, CSERE_KORLAT, &elvart.tartalom, &elvart.van)) {
        if (szol)
            csere_hiba(lista(), fajl, miert_nem(errno));
        return false;
    }
    std::string ketnevu;
    std::vector<Bejegyzes> sor;
    std::vector<std::string> honnan;
    varakozok(fuggo_valaszt(cel, FuggoCel::BEIRAS, &ketnevu), sor, honnan);
    if (szol)
        ketnevu_sor(ketnevu);
    if (sajat)
        sor.push_back(*sajat);
    if (sor.empty())
        return true;
    std::string alap = elvart.tartalom;
    for (int kor = 0; kor < KOZOS_KOROK; kor++) {
        Toplista t;
        toplista_szovegbol(alap, t);
        for (const Bejegyzes &e : sor)
            toplista_elhelyez(t, e.nev, e.pont);
        switch (csere_ir(lista(), fajl, cel, toplista_szoveg(t), elvart, &alap)) {
        case Csere::KESZ:
            for (const std::string &ut : honnan)
                fuggo_torol(ut);
            return true;
        case Csere::HIBA:
            return false;
        case Csere::VALTOZOTT:
            break; // placed again over what the other writer left
        }
    }
    csere_hiba(lista(), fajl, _("other copies keep rewriting it"));
    return false;
}

// Results left by copies that could not wait are entered now, unless
// another copy holds the lock (it does the same when it lets go). With
// `elobb_nez` the first look is made without the lock, so that none is made
// with nothing waiting. One pass of FUGGO_DB files at most: a flood of
// pending files costs a win no more, and the rest waits for the next win
// or start.
static void utana(const char *fajl, const std::string &cel, bool szol, bool elobb_nez)
{
    if (elobb_nez && fuggo_valaszt(cel, FuggoCel::BEIRAS).empty())
        return;
    Zar zar;
    if (zar_var(lista(), cel, zar, 0, szol) == ZarAllapot::ZARVA)
        beir(fajl, cel, nullptr, szol);
}

// The list's place, when it is a regular file with one name (or nothing
// yet); otherwise false, errno saying why.
static bool lista_helye(const char *fajl, std::string *cel)
{
    if (!utvonal_cel(fajl, cel))
        return false;
    struct stat st;
    if (lstat(cel->c_str(), &st) != 0)
        return true;
    errno = !S_ISREG(st.st_mode) ? EINVAL : st.st_nlink > 1 ? EMLINK : 0;
    return errno == 0;
}

void kozos_fuggok_beirasa(const char *fajl)
{
    std::string cel;
    if (lista_helye(fajl, &cel))
        utana(fajl, cel, false, true);
}

void kozos_mutat(const char *fajl, Toplista &t)
{
    kozos_fuggok_beirasa(fajl);
    // The list the game would write: another user's link, or anything but
    // a regular file (a FIFO, /dev/zero), reads as a missing list.
    std::string cel, szoveg;
    bool van;
    if (!utvonal_cel(fajl, &cel) || !csere_olvas(cel, CSERE_KORLAT, &szoveg, &van))
        szoveg.clear();
    toplista_szovegbol(szoveg, t);
    if (!lista_helye(fajl, &cel))
        return;
    // Those still waiting (another copy holds the lock) are shown placed.
    std::vector<Bejegyzes> sor;
    std::vector<std::string> honnan;
    varakozok(fuggo_valaszt(cel, FuggoCel::MUTATAS), sor, honnan);
    for (const Bejegyzes &e : sor)
        toplista_elhelyez(t, e.nev, e.pont);
}

bool kozos_frissit(const char *fajl, const char *nev, int pont)
{
    // Nothing is made beside something that is no list (a FIFO, /dev/zero,
    // a file with two names).
    std::string cel;
    if (!lista_helye(fajl, &cel)) {
        csere_hiba(lista(), fajl, miert_nem(errno));
        return false;
    }
    Bejegyzes sajat;
    toplista_nev(nev, sajat.nev);
    sajat.pont = pont;
    bool jo;
    bool zar_volt;
    {
        // Copies of the game take turns under the lock.
        Zar zar;
        const ZarAllapot allapot = zar_var(lista(), cel, zar, ZAR_VARAKOZAS_MS);
        zar_volt = allapot == ZarAllapot::ZARVA;
        if (zar_volt) {
            ideiglenes_maradekok_torlese(cel);
            jo = beir(fajl, cel, &sajat, true);
        } else if (allapot == ZarAllapot::FOGLALT && fuggo_letrehoz(cel, sajat)) {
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
    utana(fajl, cel, false, !zar_volt);
    return jo;
}
