// The pending results beside a shared list ("<list>.pending-" and
// UTVONAL_BETUK letters or digits, each one entry's line), left by copies
// that could not wait for the lock, for its holder. Used by the door (kozos).
#ifndef AKASZTOFA_FUGGO_H
#define AKASZTOFA_FUGGO_H

#include "toplista.h"

#include <string>
#include <vector>

#include <sys/stat.h>

constexpr const char *FUGGO_JEL = ".pending-";
// Pending files looked at in one pass, at most: the oldest of those that count.
constexpr int FUGGO_DB = 32;

struct Fuggo { // a pending file that counts, as seen when it was chosen
    std::string ut;
    struct stat st;
};

enum class FuggoCel {
    BEIRAS,  // to enter now: this user must be able to remove them afterwards
    MUTATAS, // to show as waiting: whoever enters them later
};

// Leaves `e` beside `cel`, whole or not at all, with the list's group and
// mode; false when it could not be made.
bool fuggo_letrehoz(const std::string &cel, const Bejegyzes &e);
// Those beside `cel` that count, oldest first, FUGGO_DB at most: regular, one
// name, not empty, their owner a writer of the list (with no list, this user).
// The first refused for having two names goes to *ketnevu.
std::vector<Fuggo> fuggo_valaszt(const std::string &cel, FuggoCel mire, std::string *ketnevu = nullptr);
// A chosen file's entry, while its name still holds that file (false otherwise or for none).
bool fuggo_olvas(const Fuggo &f, Bejegyzes *e);
// Removes a pending file once its entry is in the list; one that cannot go stays.
void fuggo_torol(const std::string &ut);

#endif
