// The one door to the top list shared by copies of the game and by players:
// behind it the lock, the pending results, the names beside the list and its
// crash-safe replacement (src/base/shared/). Used by the top-list screen, the
// game screen after a win, and main at the start.
#ifndef AKASZTOFA_KOZOS_H
#define AKASZTOFA_KOZOS_H

#include "toplista.h"

// For showing: enters the waiting results when the lock is free, then reads the
// list with those still waiting placed in it. Another user's link, anything but
// a regular file, or a file with two names reads as a missing list, silently.
void kozos_mutat(const char *fajl, Toplista &t);
// Enters a win, no other copy's result lost: under the lock (waited for
// ZAR_VARAKOZAS_MS), else left pending for its holder, else written without
// it (one line on standard error saying which). False, with one line, when
// the result could be neither written nor left.
bool kozos_frissit(const char *fajl, const char *nev, int pont);
// For the start: enters the results other copies left, when the lock is free
// at once (says nothing of a lock it cannot have); with none waiting no lock is made.
void kozos_fuggok_beirasa(const char *fajl);

#endif
