// Crash-safe replacement of a small shared text file: a temporary file put
// in its place by an exchange that shows what it displaced, or a rewrite in
// place where that cannot keep the owner and group; a file with two names is
// left alone. Used by the door (kozos) and the pending results (fuggo).
#ifndef AKASZTOFA_CSERE_H
#define AKASZTOFA_CSERE_H

#include "toplista.h"

#include <string>

// The most read of a replaced file, or of what another writer left there.
constexpr long long CSERE_KORLAT = TOPLISTA_KORLAT;

// What a write expects in the file's place: the content read (`van` false: no file).
struct Elvart {
    bool van;
    std::string tartalom;
};

enum class Csere {
    KESZ,      // the new content is in the file's place
    HIBA,      // nothing changed; one line naming `mi` is on standard error
    VALTOZOTT, // another writer got there first: what it left is in *mas
};

// The whole file at the resolved `cel`, at most `korlat` bytes (missing: empty,
// *van false); false for no regular file (errno EINVAL) or two names (EMLINK).
bool csere_olvas(const std::string &cel, long long korlat, std::string *tartalom, bool *van);
// Puts `szoveg`, flushed, in the place of `cel` (`fajl` in messages) over
// exactly `elvart`; on VALTOZOTT `elvart` describes the file just written.
Csere csere_ir(const char *mi, const char *fajl, const std::string &cel, const std::string &szoveg,
               Elvart &elvart, std::string *mas);
// Writes all of `s` from the start of fd.
bool csere_kiir(int fd, const std::string &s);
// One line: "akasztofa: <mi> cannot be written (<fajl>): <miert>", translated.
void csere_hiba(const char *mi, const std::string &fajl, const char *miert);

#endif
