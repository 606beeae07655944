// The secret word: the word list "szavak.txt", the random choice of the
// game's word (`szo`), its revealed flags (`tomb`), the letter search, the
// win test and the word row. Used by the game loop.
#ifndef AKASZTOFA_WORD_H
#define AKASZTOFA_WORD_H

#include <cstddef>
#include <cstdio>

constexpr int SZO_MERET = 50; // szo holds at most SZO_MERET - 1 letters

extern char szo[SZO_MERET]; // the game's word; empty when the word list gave none
extern int tomb[SZO_MERET]; // 1 revealed, 0 hidden, per position of szo

// Picks the game's word from "szavak.txt" into szo. Only words of 1-49
// letters a-z count as words of the list; anything else is passed over.
// On a missing file, a bad count or no usable word, szo is left empty and
// the reason is on standard error.
void beolvas();
// The same choice from an open word list (the file's reading, apart from opening it).
void beolvas_fajlbol(std::FILE *f);

// Start of a game: interior hidden, first and last letter (and their
// repeats) revealed and their keys used.
void initszo();

// Reveals every interior occurrence of the letter of key k (0-25), with
// "Jo valasz." on the screen and a 300 ms pause per occurrence.
// Returns 1 when the letter was found, else 0.
int kereses(int k);

// 1 when every position of the word is revealed.
int nyeres();

// Draws the word row into vscreen: the used key picture of each revealed
// letter, a red outline for each hidden one.
void kiirszo();

// Reads the next white-space separated token from f. Keeps its first cap-1
// characters in buf (NUL-terminated) and its full length in *hossz.
// Returns false at the end of the file.
bool token_olvas(std::FILE *f, char *buf, std::size_t cap, std::size_t *hossz);

// Reads a decimal integer after optional white space, like "%d" but
// clamping values that do not fit an int. Returns false (the first
// non-digit left unread) when there is no number here.
bool egesz_olvas(std::FILE *f, int *ertek);

#endif
