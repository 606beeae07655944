// The secret word in play: its revealed flags (`tomb`), the start-of-game
// reveal, the letter search, the win test and the word row. Used by the game
// screen; the word itself comes from `szolista`.
#ifndef AKASZTOFA_WORD_H
#define AKASZTOFA_WORD_H

#include "szolista.h"

extern int tomb[SZO_MERET]; // 1 revealed, 0 hidden, per position of szo

// Where the word row starts.
constexpr int SZO_SOR_X = 50;
constexpr int SZO_SOR_Y = 85;

// Start of a game: interior hidden, first and last letter (and their
// repeats) revealed and their keys used.
void initszo();

// Reveals every interior occurrence of the letter of key k (below
// SIMA_BETUK), with "Jo valasz." and its pause per occurrence (szoveg_tipp).
// Returns 1 when the letter was found, else 0.
int kereses(int k);

// 1 when every position of the word is revealed.
int nyeres();

// Draws the word row into vscreen: the used key picture of each revealed
// letter, a red outline for each hidden one.
void kiirszo();

#endif
