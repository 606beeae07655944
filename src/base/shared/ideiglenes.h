// The temporary files beside a shared file ("<file>.tmp-" and UTVONAL_BETUK
// letters or digits): made 0600 and locked while written, and what killed
// writers left of them. Used by the replacement (csere) and the pending
// results (fuggo); the door clears the leftovers under the lock.
#ifndef AKASZTOFA_IDEIGLENES_H
#define AKASZTOFA_IDEIGLENES_H

#include <string>

constexpr const char *IDEIGLENES_JEL = ".tmp-";
// New names tried for a temporary file before giving up.
constexpr int IDEIGLENES_PROBAK = 100;

// A new temporary file beside `cel` (its name in *nev), which only this user
// can open, locked without waiting; a name another process holds is removed and
// another tried: -1 with errno EWOULDBLOCK, or EEXIST when every name was taken.
int ideiglenes_nyit(const std::string &cel, std::string *nev);
// Removes the temporary files of `cel` that no writer holds. Call it under the lock.
void ideiglenes_maradekok_torlese(const std::string &cel);

#endif
