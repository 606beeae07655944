// The working folder the game plays in: its pictures (Data/) and word list
// (szavak.txt) are read from there. Checked once by main before the window
// opens, so that a start from the wrong folder says so. No Allegro here.
#ifndef AKASZTOFA_MUNKAMAPPA_H
#define AKASZTOFA_MUNKAMAPPA_H

#include <string>

// The pictures' folder, in the working folder (the word list: szolista.h).
constexpr const char *ADAT_MAPPA = "Data";

// What the start found in the working folder.
struct Hiany {
    bool data;       // Data/ is missing or cannot be listed
    bool szolista;   // szavak.txt is missing or cannot be read
    std::string hol; // the folder looked in; "" when it has no name any more
};

// Looks at Data/ and szavak.txt in the working folder, as the game reads them.
Hiany munkamappa_vizsgal();
// One line (with its line end) naming the folder looked in, what is missing
// or unreadable there and how to start the game properly; "" when Data/ and
// szavak.txt are both there and readable.
std::string munkamappa_hiany(const Hiany &h);

#endif
