#include "munkamappa.h"

#include "wordlist.h"

#include "reader.h"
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

std::string munkamappa_hiany()
{
    const bool data = mappa_olvashato(ADAT_MAPPA);
    std::FILE *f = szovegfajl_nyit(SZOLISTA_FAJL);
    if (f)
        std::fclose(f);
    if (data && f)
        return "";
    char hol[PATH_MAX];
    if (!getcwd(hol, sizeof hol))
        std::snprintf(hol, sizeof hol, "%s", _("(unknown folder)"));
    const char *mi = !data && !f ? _("the Data folder and szavak.txt")
                     : !data     ? _("the Data folder")
                                 : _("szavak.txt");
    const char *minta = _("akasztofa: the game looks for its files in the folder %s, but cannot find "
                          "or read %s there; start it from the source with \"make run\", or once "
                          "installed with the \"akasztofa\" command\n");
    const int n = std::snprintf(nullptr, 0, minta, hol, mi);
    if (n <= 0)
        return "";
    std::string sor(static_cast<std::size_t>(n), '\0');
    std::snprintf(&sor[0], sor.size() + 1, minta, hol, mi);
    return sor;
}
