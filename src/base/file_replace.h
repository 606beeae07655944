// Crash-safe replacement of a small text file that several copies of the
// game, and several players, may share: links followed only where their
// owner can be trusted, a temporary file put in the file's place by an
// exchange that shows what it displaced (or, where that cannot keep the
// file's owner and group, a rewrite in place), files with two names left
// alone, leftovers of killed writers
// removed. POSIX and the C library only. Used by the top-list file and by
// its lock (lock.h).
#ifndef AKASZTOFA_FILE_REPLACE_H
#define AKASZTOFA_FILE_REPLACE_H

#include <string>
#include <vector>

// Where the file really is. A link is followed only when it is this user's
// own and lies in a folder of this user's: in a folder another user owns or
// may write, the file must be a regular file, so nobody else's link can send
// the game's write to a file of their choosing. False, with *cel undefined,
// for a link not followed (errno EPERM) or a loop of links.
bool cel_utvonal(const char *fajl, std::string *cel);

// The folder a path lies in, as a path that can be opened ("." for a bare name).
std::string mappaja(const std::string &ut);

// The most that is read of a file replaced here, and of what another writer
// left in its place: the files are small (the top list is ten short lines),
// and one that goes on for ever is cut here.
constexpr long long CSERE_KORLAT = 1024 * 1024;

// Reads the whole file at `cel` (already resolved: a link there is not
// followed), at most `korlat` bytes. A missing file reads as empty with
// *van false; the result is false for something that is no regular file
// (errno EINVAL) and for a file with more than one name (EMLINK): another
// user's hard link to a private file is never read.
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
// write, with one name, is replaced; it keeps its owner, group and mode (a new file gets the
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

// One line on standard error: "akasztofa: <mi> cannot be written (<fajl>):
// <miert>", in the player's language (`mi` and `miert` come translated).
void iras_hiba(const char *mi, const std::string &fajl, const char *miert);

// For the files made beside `cel` (here and in lock.cpp):
// A name beside `cel` with the mark `jel` and six random letters or digits.
std::string veletlen_nev(const std::string &cel, const char *jel);
// A new temporary file beside `cel` ("<cel>.tmp-XXXXXX"), created with the
// umask's mode and locked while it is written; its name goes to *nev.
int ideiglenes_nyit(const std::string &cel, std::string *nev);
// The paths beside `cel` named "<cel>" + `jel` + six letters or digits.
std::vector<std::string> mintas_fajlok(const std::string &cel, const char *jel);
// Writes all of `s` from the start of fd.
bool mind_kiir(int fd, const std::string &s);

#endif
