/*
 * Turns the command line into one Opciok value and prints the text that some outcomes call for.
 * Parsing prints nothing: it only records what to do, and opciok_kiir later acts on that record
 * and gives back a status number. The usage text serves both the help request and the error
 * message, which differ in stream and status.
 */
#include "options.h"

#include "uzenet.h"

#include <cstdio>
#include <cstring>

Opciok opciok_ertelmez(int argc, const char *const argv[])
{
    Opciok o;
    bool sugo = false, verzio = false;
    // Starts at 1 because argv[0] is the program's name; with no arguments the loop is skipped and
    // the result is JATEK.
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        if (std::strcmp(a, "--low-power") == 0) {
            o.alacsony_fogyasztas = true;
        } else if (std::strcmp(a, "--help") == 0) {
            sugo = true;
        } else if (std::strcmp(a, "--version") == 0) {
            verzio = true;
        } else {
            // The game takes no file names either: anything else is a mistake.
            o.teendo = Teendo::HIBA;
            o.hibas = a;
            // The first unknown argument wins over everything before it: "--help --foo" gives HIBA
            // with "--foo", not the help.
            return o;
        }
    }
    // Help beats version in either order, so "--version --help" gives SUGO.
    o.teendo = sugo ? Teendo::SUGO : verzio ? Teendo::VERZIO : Teendo::JATEK;
    return o;
}

std::string hasznalat()
{
    return _("Usage: akasztofa [--low-power]\n"
            "       akasztofa --help | --version\n"
            "\n"
            "A letter-guessing word game in an 800x600 window.\n"
            "\n"
            "  --low-power  sleep while no tick is due instead of polling the clock:\n"
            "               the idle game uses about one per cent of a core instead\n"
            "               of a whole one, and plays the same\n"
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

std::string verzio_szoveg() { return std::string("akasztofa ") + AKASZTOFA_VERSION; }

// JATEK prints nothing and returns 0, just as help does, so the result alone cannot tell a caller
// whether to start the game.
int opciok_kiir(const Opciok &o)
{
    switch (o.teendo) {
    case Teendo::SUGO:
        std::fputs(hasznalat().c_str(), stdout);
        return 0;
    case Teendo::VERZIO:
        std::printf("%s\n", verzio_szoveg().c_str());
        return 0;
    case Teendo::HIBA:
        std::fprintf(stderr, _("akasztofa: unknown option '%s'\n\n%s"), o.hibas.c_str(),
                     hasznalat().c_str());
        return 2;
    case Teendo::JATEK:
        break;
    }
    return 0;
}
