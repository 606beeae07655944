// The command line: what the program is asked to do before its window opens.
// Read by main before the graphics start, so --help and --version work
// without a display. No Allegro here.
#ifndef AKASZTOFA_OPCIOK_H
#define AKASZTOFA_OPCIOK_H

#include <string>

enum class Teendo { JATEK, SUGO, VERZIO, HIBA };

struct Opciok {
    Teendo teendo = Teendo::JATEK;
    bool alacsony_fogyasztas = false; // --low-power: sleep between ticks (main sets it in idozito)
    int nagyitas = 1;                 // --scale N: each pixel of the picture an N x N block
    std::string hibas;                // the first argument not understood (Teendo::HIBA)
    std::string hiba_sor;             // with Teendo::HIBA, the one line written instead of the usage
};

constexpr int NAGYITAS_MAX = 4; // the largest --scale

// The arguments after the program's name. An argument not understood wins
// over everything (so does a --scale without a whole number from 1 to
// NAGYITAS_MAX, given as "--scale N" or "--scale=N"); otherwise --help wins
// over --version, and both over a game.
Opciok opciok_ertelmez(int argc, const char *const argv[]);

// The usage text: the options and the files the game uses in the current folder,
// which the installed launcher makes the player's own.
std::string opciok_hasznalat();

// "akasztofa VERSION".
std::string opciok_verzio();

// Does what the record asks instead of a game: the usage or the version on
// standard output (status 0), or the argument not understood and the usage on
// standard error (status 2; a wrong --scale: one line alone). Returns the exit
// status.
int opciok_kiir(const Opciok &o);

#endif
