/*
 * Probes the working folder by really opening what is needed there and closing it again, then
 * words the result. munkamappa_vizsgal fills a Hiany; munkamappa_hiany only formats that record
 * and touches no file.
 */
#include "munkamappa.h"

#include "szolista.h"

#include "olvaso.h"
#include "uzenet.h"

#include <climits>
#include <cstdio>

#include <dirent.h>
#include <unistd.h>

// Whether the folder can be listed, as the pictures' loader needs.
static bool mappa_olvashato(const char *ut)
{
    DIR *d = opendir(ut);
    if (!d)
        return false;
    closedir(d);
    return true;
}

Hiany munkamappa_vizsgal()
{
    Hiany h{};
    h.data = !mappa_olvashato(ADAT_MAPPA);
    std::FILE *f = olvaso_nyit(SZOLISTA_FAJL);
    h.szolista = !f;
    if (f)
        std::fclose(f);
    char hol[PATH_MAX];
    // Fails when the folder was removed or its path outgrows PATH_MAX; h.hol then stays empty.
    if (getcwd(hol, sizeof hol))
        h.hol = hol;
    return h;
}

std::string munkamappa_hiany(const Hiany &h)
{
    if (!h.data && !h.szolista)
        return "";
    const char *hol = h.hol.empty() ? _("(unknown folder)") : h.hol.c_str();
    const char *mi = h.data && h.szolista ? _("the Data folder and szavak.txt")
                     : h.data             ? _("the Data folder")
                                          : _("szavak.txt");
    const char *minta = _("akasztofa: the game looks for its files in the folder %s, but cannot find "
                          "or read %s there; start it from the source with \"make run\", or once "
                          "installed with the \"akasztofa\" command\n");
    const int n = std::snprintf(nullptr, 0, minta, hol, mi);
    if (n <= 0)
        return "";
    // The first snprintf only measured; the second also writes a NUL, which lands on the string's
    // own terminator, hence size() + 1.
    std::string sor(static_cast<std::size_t>(n), '\0');
    std::snprintf(&sor[0], sor.size() + 1, minta, hol, mi);
    return sor;
}
