// Crash-safe replacement of a small text file that several copies of the
// game, and several players, may share: links followed only where their
// owner can be trusted, a temporary file put in the file's place by an
// exchange that shows what it displaced (or, where that cannot keep the
// file's owner and group, a rewrite in place), leftovers of killed writers
// removed, a lock that is waited for a bounded time, and pending files in
// which copies that could not wait leave their results. POSIX and the C
// library only. Used by the top-list file.
#ifndef AKASZTOFA_FILE_REPLACE_H
#define AKASZTOFA_FILE_REPLACE_H

#include <string>
#include <vector>

// Where the file really is. A link is followed only when it belongs to this
// user or to the owner of the folder it lies in (the rule the kernel applies
// in sticky folders), so another user's link cannot send the game's write to
// a file of its choosing. False, with *cel undefined, for a link not followed
// (or a loop of links).
bool cel_utvonal(const char *fajl, std::string *cel);

// Reads the whole file at `cel` (already resolved: a link there is not
// followed), at most `korlat` bytes. A missing file reads as empty with
// *van false; the result is false only for something that is no regular file.
bool tartalom_olvas(const std::string &cel, long long korlat, std::string *tartalom, bool *van);

// What a write expects to stand in the file's place: the content it read
// (with `van` false: no file at all). The write happens only over exactly
// that; otherwise the caller gets what stood there instead.
struct Elvart {
    bool van;
    std::string tartalom;
};

enum class Csere {
    KESZ,      // the new content is in the file's place
    HIBA,      // nothing changed; one line naming `mi` is on standard error
    VALTOZOTT, // another writer got there first: see the `mas` argument
};

// Puts `szoveg` in the place of `cel` (the resolved path; `fajl` names it in
// messages), flushed to disk first. Only a regular file that this user may
// write is replaced; it keeps its owner, group and mode (a new file gets the
// umask's mode). With `elvart` null the file is simply replaced. With
// `elvart` given, the content that stood in the file's place is compared with
// it after the exchange; when another writer had changed it, the result is
// VALTOZOTT, that content is in *mas, and `elvart` now describes the file
// just written, ready for the next try. Never creates a file anywhere but
// beside `cel`.
Csere fajl_csere(const char *mi, const char *fajl, const std::string &cel,
                 const std::string &szoveg, Elvart *elvart, std::string *mas);

// Removes temporary files of `cel`'s pattern that no writer holds (what
// killed writers left). Call it under the file's lock.
void maradekok_torlese(const std::string &cel);

// Results left for the lock's holder by copies that could not wait for it:
// "<cel>.pending-" and six letters or digits, each a line "NAME SCORE".
// Makes one with `sor` as its content, the list's group and mode, whole or
// not at all; false when it could not be made (a folder this user may not
// write).
bool fuggo_letrehoz(const std::string &cel, const std::string &sor);
// The pending files beside `cel`, oldest first: those whose owner could
// have written the list (this user, the list's owner, its group where the
// group may write it, anyone where anyone may). Others are left alone.
std::vector<std::string> fuggo_fajlok(const std::string &cel);
// Removes a pending file once its result is in the list; where the folder
// does not allow that (a sticky folder, another user's file), empties it.
void fuggo_torol(const std::string &ut);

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

// One line on standard error: "akasztofa: <mi> nem irhato (<fajl>): <miert>".
void iras_hiba(const char *mi, const std::string &fajl, const char *miert);

#endif
