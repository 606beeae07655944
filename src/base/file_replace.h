// Crash-safe replacement of a small text file that several copies of the
// game, and several players, may share: a temporary file put in the file's
// place by an exchange that shows what it displaced (or, where that cannot
// keep the file's owner and group, a rewrite in place), and files with two
// names left alone. Where the file is and the names beside it: file_names.h.
// POSIX and the C library only. Used by the top-list file and by its lock
// (lock.h).
#ifndef AKASZTOFA_FILE_REPLACE_H
#define AKASZTOFA_FILE_REPLACE_H

#include "file_names.h"

#include <string>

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
// write, with one name, is replaced; it keeps its owner, group and mode (a
// new file gets uj_fajl_modja's). Where no new file can be made or written
// (a folder this user may not write, a full disk) the list is rewritten in
// place, when it exists and, on a full disk, the new content fits in it.
// With `elvart` null the file is simply replaced. With `elvart` given, the content that stood in the file's place is compared with
// it after the exchange; when another writer had changed it, the result is
// VALTOZOTT, that content is in *mas, and `elvart` now describes the file
// just written, ready for the next try. Never creates a file anywhere but
// beside `cel`.
Csere fajl_csere(const char *mi, const char *fajl, const std::string &cel,
                 const std::string &szoveg, Elvart *elvart, std::string *mas);

// One line on standard error: "akasztofa: <mi> cannot be written (<fajl>):
// <miert>", in the player's language (`mi` and `miert` come translated).
void iras_hiba(const char *mi, const std::string &fajl, const char *miert);

// Writes all of `s` from the start of fd.
bool mind_kiir(int fd, const std::string &s);

#endif
