// The top list file "top.top": ten lines "NAME SCORE", best first. Reading,
// the placement rule, the crash-safe write and the lock between copies of
// the game. POSIX and the C library only (no Allegro). Used by the game
// screen (after a win) and the top-list screen.
#ifndef AKASZTOFA_TOPLIST_H
#define AKASZTOFA_TOPLIST_H

#include <cstdio>

constexpr int TOP_DB = 10;
constexpr int NEV_MAX = 20;                  // longest name, in the entry and in a slot
constexpr const char *TOP_FAJL = "top.top";
constexpr const char *NEVTELEN = "NEVTELEN"; // written for an empty name

// The ten best results, entry 0 the best.
struct Toplista {
    char nevek[TOP_DB][NEV_MAX + 1];
    int pontok[TOP_DB];
};

// Fills all ten entries from the file; what it does not supply is an empty name with 0.
// A link that is not the player's own in a folder of the player's, anything
// but a regular file, or a file with two names, reads as a missing list; a
// byte-order mark is skipped.
void toplista_olvas(const char *fajl, Toplista &t);
// For the top-list screen: enters the waiting results when the lock is free
// (toplista_fuggok_beirasa), then reads the list with those still waiting
// placed in it as they will be entered. Writes nothing more; says nothing.
void toplista_mutat(const char *fajl, Toplista &t);
// For the start of the game: enters the results other copies left waiting,
// when the lock is free at once; otherwise, or with none waiting, does
// nothing (no lock is made). Says nothing on standard error.
void toplista_fuggok_beirasa(const char *fajl);
// The same from an open file; NULL reads as an empty file.
void toplista_olvas_fajlbol(std::FILE *f, Toplista &t);
// The placement rule: the new result overwrites the entry it beats.
void toplista_elhelyez(Toplista &t, const char *nev, int pont);
// Writes the ten entries in the file's place, crash-safe, over whatever is
// there (a link's target when the link may be followed). A list that is no
// regular file, or that this user may not write, is left as it is. The
// list keeps its owner, group and mode; a new one has uj_fajl_modja's. On
// failure the old file stays, a line goes to standard error, and the result
// is false. The game itself never calls it without the lock: it writes
// through toplista_frissit. This plain write is what the tests of the
// crash-safe replacement drive.
bool toplista_ir(const char *fajl, const Toplista &t);
// Reads, places and writes; no result of another copy of the game is lost
// on the way. Copies take turns under a lock beside the list, waited for
// ZAR_VARAKOZAS_MS at most. A copy that waited that long leaves its result in a
// pending file beside the list (one line on standard error) and goes on;
// whoever holds the lock enters pending results (the oldest FUGGO_DB of
// those whose owners may write the list) before its own, and again after it
// lets go. Under the lock, temporary files left by killed writers are
// removed. Nothing is written through a link not the player's own (one
// line); nothing is made beside a list that is no regular file or has two
// names.
bool toplista_frissit(const char *fajl, const char *nev, int pont);
// The form a name takes in the file: one token (spaces become '_'), never empty.
void nev_fajlba(const char *nev, char (&kimenet)[NEV_MAX + 1]);

#endif
