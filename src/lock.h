// The lock beside a shared file ("<file>.lock") that copies of the game take
// turns under, and the pending files in which copies that could not wait
// for it leave their results for its holder. POSIX and the C library only.
// Used by the top-list file.
#ifndef AKASZTOFA_LOCK_H
#define AKASZTOFA_LOCK_H

#include <string>
#include <vector>

// The lock beside `cel` ("<cel>.lock"), opened without following a link and
// only when it is a regular file. Released when the record goes.
struct Zar {
    int fd = -1;
    Zar() = default;
    Zar(const Zar &) = delete;
    Zar &operator=(const Zar &) = delete;
    ~Zar();
};

enum class ZarAllapot {
    ZARVA,   // held by this copy
    FOGLALT, // another process held it for the whole wait
    NINCS,   // there is no lock to be had (a folder this user may not write, or one refused)
};

// Takes the lock for `cel`, waiting at most `varakozas_ms`. A lock that is a
// link or no regular file is refused with one line naming `mi` on standard
// error; a busy lock says nothing (the caller knows what it does next).
ZarAllapot zar_var(const char *mi, const std::string &cel, Zar &z, long varakozas_ms);

// How long a copy of the game waits for another one's lock: the name entry
// must not freeze behind a stopped or stuck copy.
constexpr long ZAR_VARAKOZAS_MS = 1500;

// Results left for the lock's holder by copies that could not wait for it:
// "<cel>.pending-" and six letters or digits, each a line "NAME SCORE".
// Makes one with `sor` as its content, the list's group and mode, whole or
// not at all; false when it could not be made (a folder this user may not
// write).
bool zar_fuggo_letrehoz(const std::string &cel, const std::string &sor);
// The pending files beside `cel`, oldest first: those whose owner could
// have written the list (this user, the list's owner, its group where the
// group may write it, anyone where anyone may). Others are left alone.
std::vector<std::string> zar_fuggok(const std::string &cel);
// Removes a pending file once its result is in the list; where the folder
// does not allow that (a sticky folder, another user's file), empties it.
void zar_fuggo_torol(const std::string &ut);

#endif
