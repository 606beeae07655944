/*
 * Turns the argument list into one Opciok record and, when no game is to start, writes what that
 * record asks for and gives the exit status. Parsing writes nothing itself: it stops at the first
 * mistake and leaves the offending argument, or a finished error line, in the record for
 * opciok_kiir. The usage text serves both as the answer to --help on standard output and as the
 * tail of the unknown-option message on standard error.
 */
#include "opciok.h"

#include "uzenet.h"

#include <cstdio>
#include <cstring>

// A scale is one digit from 1 to NAGYITAS_MAX, nothing before or after it;
// 0 otherwise.
static int nagyitas_erteke(const char *s)
{
    // The order matters for an empty string: its terminator fails the first test, so s[1] is not
    // read. "4" gives 4, while "12" fails on its second character and "5" on the upper bound.
    if (s[0] < '1' || s[0] > '0' + NAGYITAS_MAX || s[1] != '\0')
        return 0;
    return s[0] - '0';
}

Opciok opciok_ertelmez(int argc, const char *const argv[])
{
    Opciok o;
    bool sugo = false, verzio = false;
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        const char *ertek = nullptr;
        // Taking the value also steps i past it, so "--scale --help" is a wrong scale, not a
        // request for help. As the last argument it gets an empty value, which is refused like any
        // other bad one.
        if (std::strcmp(a, "--scale") == 0)
            ertek = i + 1 < argc ? argv[++i] : "";
        else if (std::strncmp(a, "--scale=", 8) == 0)
            ertek = a + 8;
        if (ertek) {
            // A repeated --scale overwrites the earlier one: "--scale 2 --scale=3" gives 3.
            o.nagyitas = nagyitas_erteke(ertek);
            if (o.nagyitas == 0) {
                o.teendo = Teendo::HIBA;
                o.hibas = a;
                char sor[200];
                std::snprintf(sor, sizeof sor,
                              _("akasztofa: --scale takes a whole number from 1 to %d, not '%.40s'\n"),
                              NAGYITAS_MAX, ertek);
                o.hiba_sor = sor;
                return o;
            }
        } else if (std::strcmp(a, "--low-power") == 0) {
            o.alacsony_fogyasztas = true;
        } else if (std::strcmp(a, "--help") == 0) {
            sugo = true;
        } else if (std::strcmp(a, "--version") == 0) {
            verzio = true;
        } else {
            // The game takes no file names either: anything else is a mistake.
            o.teendo = Teendo::HIBA;
            o.hibas = a;
            // Returning at once is what lets a mistake win over a --help seen earlier.
            return o;
        }
    }
    // Decided only after the loop, so the order of --help and --version does not matter.
    o.teendo = sugo ? Teendo::SUGO : verzio ? Teendo::VERZIO : Teendo::JATEK;
    return o;
}

std::string opciok_hasznalat()
{
    return _("Usage: akasztofa [--low-power] [--scale N]\n"
            "       akasztofa --help | --version\n"
            "\n"
            "A letter-guessing word game in an 800x600 window.\n"
            "\n"
            "  --low-power  sleep while no tick is due instead of polling the clock:\n"
            "               the idle game uses about one per cent of a core instead\n"
            "               of a whole one, and plays the same\n"
            "  --scale N    a window N times as wide and as high (N from 1 to 4), each\n"
            "               pixel an N x N block: sharp on a high-DPI screen, played\n"
            "               the same. The installed akasztofa command picks N from the\n"
            "               desktop (GDK_SCALE when it is a whole number of 2 or more,\n"
            "               else the X resource Xft.dpi divided by 96, rounded to the\n"
            "               nearest), never larger than the screen holds; 1 without\n"
            "               either. A --scale of the player's own wins\n"
            "  --help       print this text and exit\n"
            "  --version    print the program's name and version and exit\n"
            "\n"
            "Files, in the current folder (the installed akasztofa command starts the\n"
            "game in the player's own, ${XDG_DATA_HOME:-~/.local/share}/akasztofa):\n"
            "  Data/*.bmp        the pictures (read)\n"
            "  szavak.txt        the word list (read)\n"
            "  top.top           the top list (read, and written after a won game)\n"
            "  top.top.lock      the top list's lock while it is written\n"
            "  top.top.pending-* results waiting for that lock\n"
            "The winner's name is printed on standard output, one line per name.\n");
}

std::string opciok_verzio() { return std::string("akasztofa ") + AKASZTOFA_VERSION; }

int opciok_kiir(const Opciok &o)
{
    switch (o.teendo) {
    case Teendo::SUGO:
        std::fputs(opciok_hasznalat().c_str(), stdout);
        return 0;
    case Teendo::VERZIO:
        std::printf("%s\n", opciok_verzio().c_str());
        return 0;
    case Teendo::HIBA:
        // Only a wrong --scale fills hiba_sor; an unknown option leaves it empty and gets the
        // usage below.
        if (!o.hiba_sor.empty()) {
            std::fputs(o.hiba_sor.c_str(), stderr);
            return 2;
        }
        std::fprintf(stderr, _("akasztofa: unknown option '%s'\n\n%s"), o.hibas.c_str(),
                     opciok_hasznalat().c_str());
        return 2;
    case Teendo::JATEK:
        break;
    }
    return 0;
}
