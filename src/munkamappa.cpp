/*
 * Probes the current folder for a listable Data folder and a szavak.txt that opens, and builds one
 * line naming the folder and whichever is lacking. An empty string means both were found. Each
 * probe is closed again at once, so nothing stays open for the game.
 */
#include "munkamappa.h"

#include "reader.h"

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
    const bool data = mappa_olvashato("Data");
    std::FILE *f = szovegfajl_nyit("szavak.txt");
    if (f)
        std::fclose(f);
    if (data && f)
        return "";
    char hol[PATH_MAX];
    if (!getcwd(hol, sizeof hol))
        std::snprintf(hol, sizeof hol, "%s", "(ismeretlen mappa)");
    // At least one probe failed to get here, so the last choice means Data was found and only the
    // word list was not.
    const char *mi = !data && !f ? "a Data mappa es a szavak.txt"
                     : !data     ? "a Data mappa"
                                 : "a szavak.txt";
    return std::string("akasztofa: a jatek a(z) ") + hol + " mappaban keresi a fajljait, de ott nincs " +
           "(vagy nem olvashato) " + mi + "; inditsd a forrasbol a \"make run\", telepitve az " +
           "\"akasztofa\" paranccsal\n";
}
