// The word list "szavak.txt" and the random choice of the game's word `szo`.
// Plain C library only (no Allegro), so its fuzz target links it alone.
// Used by the game screen's set-up.
#ifndef AKASZTOFA_WORDLIST_H
#define AKASZTOFA_WORDLIST_H

#include <cstdio>

constexpr int SZO_MERET = 50; // szo holds at most SZO_MERET - 1 letters

extern char szo[SZO_MERET]; // the game's word; empty when the word list gave none

// Picks the game's word from "szavak.txt" into szo. Only words of 1-49
// letters a-z count as words of the list; anything else is passed over.
// On a missing or special file (a FIFO, a device), a bad count or no
// usable word, szo is left empty and the reason is on standard error. A
// byte-order mark is skipped; reading stops after 64 MiB.
void beolvas();
// The same choice from an open word list (the file's reading, apart from opening it).
void beolvas_fajlbol(std::FILE *f);

#endif
