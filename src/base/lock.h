// The lock beside a shared file ("<file>.lock") that copies of the game take
// turns under, and the pending files in which copies that could not wait
// for it leave their results for its holder. Who counts as one of the
// list's writers is decided here too. POSIX and the C library only. Used by
// the top-list file.
#ifndef AKASZTOFA_LOCK_H
#define AKASZTOFA_LOCK_H

#include "fajl.h"

#include <string>
#include <vector>

#include <sys/stat.h>

// The lock beside `cel` ("<cel>.lock"), opened without following a link and
// only when it is a regular file: its descriptor. Released when the record
// goes, as closing the descriptor lets go of the lock.
using Zar = Leiro;

enum class ZarAllapot {
    ZARVA,   // held by this copy
    FOGLALT, // another process held it for the whole wait
    NINCS,   // there is no lock to be had (a folder this user may not write, or one refused)
};

// Takes the lock for `cel`, waiting at most `varakozas_ms`. A new lock gets
// the list's group and only the list's writers' bits (0660 beside a 0664
// list; with no list yet, those of the list that will be made:
// uj_fajl_modja). A lock that is a link, no regular file, has two names, or
// may be opened by others than the list's writers (who could hold it) is
// refused, with one line naming `mi` on standard error when `szol`; a busy
// lock says nothing (the caller knows what it does next).
ZarAllapot zar_var(const char *mi, const std::string &cel, Zar &z, long varakozas_ms, bool szol = true);

// How long a copy of the game waits for another one's lock: the name entry
// must not freeze behind a stopped or stuck copy.
constexpr long ZAR_VARAKOZAS_MS = 1500;

// Whether user `uid` may write the list `lista`: its owner, root, a member
// of its group (looked up, not guessed from a file's group) where the group
// may write it, anyone where anyone may.
bool lista_irhatja(uid_t uid, const struct stat &lista);

// Pending files are "<list>.pending-" and six letters or digits.
constexpr const char *FUGGO_JEL = ".pending-";

// Results left for the lock's holder by copies that could not wait for it:
// "<cel>.pending-" and six letters or digits, each a line "NAME SCORE".
// Makes one with `sor` as its content, the list's group and mode, whole or
// not at all; false when it could not be made (a folder this user may not
// write).
bool zar_fuggo_letrehoz(const std::string &cel, const std::string &sor);

// How many pending files are looked at, at most, in one pass: the oldest
// this many of those that count.
constexpr int FUGGO_DB = 32;

// A pending file that counts, as it was seen when it was chosen.
struct Fuggo {
    std::string ut;
    struct stat st;
};

// What the pending files are chosen for.
enum class FuggoCel {
    BEIRAS,  // to enter now: also this user must be able to remove them afterwards
    MUTATAS, // to show as waiting: whoever enters them later
};

// The pending files beside `cel` that count, oldest first, FUGGO_DB at
// most: regular files with one name and some content, whose owner may write
// the list (lista_irhatja; with no list, only this user's). Others are left
// alone. The first one refused for having two names goes to *ketnevu.
std::vector<Fuggo> zar_fuggok_valaszt(const std::string &cel, FuggoCel mire, std::string *ketnevu = nullptr);
// The paths of the pending files this user would enter now.
std::vector<std::string> zar_fuggok(const std::string &cel);
// A chosen pending file's content (at most `korlat` bytes), only while the
// name still holds the same file with one name; false otherwise.
bool zar_fuggo_olvas(const Fuggo &f, long long korlat, std::string *sor);
// Removes a pending file once its result is in the list. A file that cannot
// be removed is left as it is: it was not chosen to be entered.
void zar_fuggo_torol(const std::string &ut);

#endif
