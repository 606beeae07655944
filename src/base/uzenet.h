// The program's own lines on standard error and standard output: English in
// the source, shown in the player's language through gettext (the catalogues
// are po/*.po). The screen texts drawn in the window are not marked.
#ifndef AKASZTOFA_UZENET_H
#define AKASZTOFA_UZENET_H

#include <string>

#include <libintl.h>

// A message in the player's language; N_ only marks one that is translated later.
#define _(s) gettext(s)
#define N_(s) s

// Turns the translation on for LC_MESSAGES only (called once by main, before
// the first message). Allegro's install_keyboard later sets the whole locale;
// the readers read the same in any (isspace, isdigit: ASCII in every glibc locale).
void uzenet_be();

// Why a file is refused, for the end of its one line: "not a regular file"
// for EINVAL (what fajl_nyit gives for one), "it has more than one name" for
// EMLINK, the C library's words for any other errno.
const char *uzenet_ok(int hiba);

// Where the catalogues are, for a program in the folder `program_mappa`:
// its locale/ beside it when there is one (the build tree), else the
// share/locale of the installed layouts PREFIX/lib/akasztofa/ and
// PREFIX/lib/games/akasztofa/, else `alap`.
std::string uzenet_katalogus_mappa(const std::string &program_mappa, bool (*mappa_e)(const std::string &),
                            const std::string &alap);

#endif
