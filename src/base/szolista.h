// The word list "szavak.txt" and the random choice of the game's word `szo`.
// Plain C library only (no Allegro), so its fuzz target links it alone.
// Used by the game screen's set-up.
#ifndef AKASZTOFA_SZOLISTA_H
#define AKASZTOFA_SZOLISTA_H

#include <cstdio>

// The word list's file, in the working folder.
constexpr const char *SZOLISTA_FAJL = "szavak.txt";

constexpr int SZO_MERET = 50; // szo holds at most SZO_MERET - 1 letters

// Far more than a million words of ordinary length (a million of the
// longest playable words, SZO_MERET - 1 letters and CRLF each, is 51 MB);
// a file that goes on past it, such as one that never stops growing, ends there.
constexpr long long SZOLISTA_KORLAT = 64LL * 1024 * 1024;

extern char szo[SZO_MERET]; // the game's word; empty when the word list gave none

// Picks the game's word from "szavak.txt" into szo. Only words of 1 to
// SZO_MERET - 1 letters a-z count; anything else is passed over.
// On a missing or special file (a FIFO, a device), a bad count or no
// usable word, szo is left empty and the reason is on standard error. A
// byte-order mark is skipped; reading stops after SZOLISTA_KORLAT bytes.
void beolvas();
// The same choice from an open word list (the file's reading, apart from opening it).
void szolista_fajlbol(std::FILE *f);

#endif
