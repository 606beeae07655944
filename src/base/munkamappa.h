// The working folder the game plays in: its pictures (Data/) and word list
// (szavak.txt) are read from there. Checked once by main before the window
// opens, so that a start from the wrong folder says so. No Allegro here.
#ifndef AKASZTOFA_MUNKAMAPPA_H
#define AKASZTOFA_MUNKAMAPPA_H

#include <string>

// The pictures' folder, in the working folder (the word list: wordlist.h).
constexpr const char *ADAT_MAPPA = "Data";

// One line (with its line end) naming the folder looked in, what is missing
// or unreadable there and how to start the game properly; "" when Data/ and
// szavak.txt are both there and readable.
std::string munkamappa_hiany();

#endif
