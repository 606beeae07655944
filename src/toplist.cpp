#include "toplist.h"

#include "file_replace.h"
#include "reader.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include <sys/stat.h>

// Ten short lines; a file that goes on for ever is cut here.
constexpr long long TOPLISTA_KORLAT = 1024 * 1024;
// Tries of one update while other copies keep replacing the list under it.
constexpr int CSERE_KOROK = 10;
// The list's name in messages.
constexpr const char *LISTA = "a toplista";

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
        return "egy masik felhasznalo linkje, nem kovetem";
    if (hiba == EINVAL)
        return "nem kozonseges fajl";
    return std::strerror(hiba);
}

bool toplista_ir(const char *fajl, const Toplista &t)
{
    std::string cel;
    if (!cel_utvonal(fajl, &cel)) {
        iras_hiba(LISTA, fajl, miert_nem(errno));
        return false;
    }
    return fajl_csere(LISTA, fajl, cel, szovegge(t), nullptr, nullptr) == Csere::KESZ;
}

bool toplista_frissit(const char *fajl, const char *nev, int pont)
{
    std::string cel;
    if (!cel_utvonal(fajl, &cel)) {
        iras_hiba(LISTA, fajl, miert_nem(errno));
        return false;
    }
    // Nothing is made beside something that is no list (a FIFO, /dev/zero).
    struct stat st;
    if (lstat(cel.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        iras_hiba(LISTA, fajl, miert_nem(EINVAL));
        return false;
    }
    // Two copies of the game sharing a list take turns under the lock; a
    // copy that waited too long writes anyway, and the checked exchange
    // below keeps whatever the other one wrote meanwhile.
    Zar zar;
    zar_var(LISTA, cel, zar);
    if (zar.zarva)
        maradekok_torlese(cel);
    Elvart elvart;
    if (!tartalom_olvas(cel, TOPLISTA_KORLAT, &elvart.tartalom, &elvart.van)) {
        iras_hiba(LISTA, fajl, miert_nem(errno));
        return false;
    }
    char fajlnev[NEV_MAX + 1];
    nev_fajlba(nev, fajlnev);
    std::string alap = elvart.tartalom;
    for (int kor = 0; kor < CSERE_KOROK; kor++) {
        Toplista t;
        szovegbol(alap, t);
        toplista_elhelyez(t, fajlnev, pont);
        switch (fajl_csere(LISTA, fajl, cel, szovegge(t), &elvart, &alap)) {
        case Csere::KESZ:
            return true;
        case Csere::HIBA:
            return false;
        case Csere::VALTOZOTT:
            break; // placed again over what the other writer left
        }
    }
    iras_hiba(LISTA, fajl, "mas peldanyok folyton atirjak");
    return false;
}
