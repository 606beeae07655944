/*
 * Draws one word at random from the list into the global szo. beolvas opens the file and hands the
 * stream to szolista_fajlbol, which reads the leading count, draws an index below it and copies
 * usable words over one another up to that index. An empty szo afterwards means no word.
 */
#include "szolista.h"

#include "olvaso.h"
#include "uzenet.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

char szo[SZO_MERET];


// A word the player can complete: letters a-z only, and it fits szo.
static bool jatszhato(const char *w, std::size_t hossz)
{
    if (hossz == 0 || hossz >= SZO_MERET)
        return false;
    for (std::size_t i = 0; i < hossz; i++)
        if (w[i] < 'a' || w[i] > 'z')
            return false;
    return true;
}

void beolvas()
{
    szo[0] = '\0';
    std::FILE *f = olvaso_nyit(SZOLISTA_FAJL);
    if (!f) {
        std::fputs(_("akasztofa: szavak.txt cannot be opened\n"), stderr);
        return;
    }
    szolista_fajlbol(f);
    std::fclose(f);
}

void szolista_fajlbol(std::FILE *f)
{
    // Cleared here too, for callers that bring their own stream: an early return must not leave an
    // earlier word.
    szo[0] = '\0';
    Bemenet be{f, SZOLISTA_KORLAT};
    olvaso_bom(be);
    int n = 0;
    if (!olvaso_egesz(be, &n) || n <= 0) {
        std::fputs(_("akasztofa: szavak.txt does not begin with a positive word count\n"), stderr);
        return;
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // With n = 5, k is 0 to 4; k = 2 copies three usable words and keeps the third.
    const int k = std::rand() % n;

    // Walk the usable words up to index k; when the file runs out first, the
    // last usable word stays in szo.
    char token[SZO_MERET];
    std::size_t hossz;
    int index = 0;
    int kihagyott = 0;
    while (index <= k && olvaso_token(be, token, sizeof token, &hossz)) {
        if (!jatszhato(token, hossz)) {
            // index stays put, so k counts usable words only.
            kihagyott++;
            continue;
        }
        // jatszhato held hossz to 49 at most, so the terminator fits too.
        std::memcpy(szo, token, hossz + 1);
        index++;
    }
    if (kihagyott > 0)
        std::fprintf(stderr,
                     ngettext("akasztofa: szavak.txt holds %d unusable word "
                              "(only the letters a-z, at most %d of them)\n",
                              "akasztofa: szavak.txt holds %d unusable words "
                              "(only the letters a-z, at most %d of them)\n",
                              static_cast<unsigned long>(kihagyott)),
                     kihagyott, SZO_MERET - 1);
    if (szo[0] == '\0')
        std::fputs(_("akasztofa: szavak.txt holds no usable word\n"), stderr);
}
