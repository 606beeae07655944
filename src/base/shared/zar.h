// The lock beside a shared file ("<file>.lock") that copies of the game take
// turns under, which only the list's writers may hold. Used by the door (kozos).
#ifndef AKASZTOFA_ZAR_H
#define AKASZTOFA_ZAR_H

#include "fajl.h"

#include <string>

// The lock's descriptor: the lock goes when the record goes.
using Zar = Leiro;

enum class ZarAllapot {
    ZARVA,   // held by this copy
    FOGLALT, // another process held it for the whole wait
    NINCS,   // there is no lock to be had (a folder this user may not write, or one refused)
};

// How long a copy waits for another one's lock: the name entry must not
// freeze behind a stopped or stuck copy.
constexpr long ZAR_VARAKOZAS_MS = 1500;

// Takes the lock for `cel`, waiting at most `varakozas_ms`; a new one gets the
// list's group and its writers' bits (jog_uj_mod's without a list). A link,
// no regular file, two names or openers beyond the list's writers: refused,
// with one line naming `mi` when `szol`.
ZarAllapot zar_var(const char *mi, const std::string &cel, Zar &z, long varakozas_ms, bool szol = true);

#endif
