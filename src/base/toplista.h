// The top list's format: ten lines "NAME SCORE", best first, to and from
// text, and the placement rule; no file, lock or pending result (those are
// behind kozos.h). Used by the shared list, the top-list screen, the name entry.
#ifndef AKASZTOFA_TOPLISTA_H
#define AKASZTOFA_TOPLISTA_H

#include <string>

constexpr int TOP_DB = 10;
constexpr int NEV_MAX = 20;                  // longest name, in the entry and in a slot
constexpr const char *TOP_FAJL = "top.top";
constexpr const char *NEVTELEN = "NEVTELEN"; // written for an empty name
// The most of a text that is read: a list is ten short lines, and one that
// goes on for ever ends here.
constexpr long long TOPLISTA_KORLAT = 1024 * 1024;

// The ten best results, entry 0 the best.
struct Toplista {
    char nevek[TOP_DB][NEV_MAX + 1];
    int pontok[TOP_DB];
};

// One result: a name in the file's form and a score.
struct Bejegyzes {
    char nev[NEV_MAX + 1];
    int pont;
};

// The ten entries a text gives (a byte-order mark skipped, a name with no
// number after it passed over); the rest empty names with 0.
void toplista_szovegbol(const std::string &szoveg, Toplista &t);
// The text of the ten entries, each name in the file's form.
std::string toplista_szoveg(const Toplista &t);
// The first entry a text gives, as the list would read it (false for none).
bool toplista_bejegyzes(const std::string &szoveg, Bejegyzes *e);
// One entry's line, as the list holds it.
std::string toplista_sor(const Bejegyzes &e);
// The placement rule: the new result overwrites the entry it beats.
void toplista_elhelyez(Toplista &t, const char *nev, int pont);
// The form a name takes in the file: one token (spaces become '_'), never empty.
void toplista_nev(const char *nev, char (&kimenet)[NEV_MAX + 1]);

#endif
