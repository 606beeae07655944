// Who may write a shared list, by the user database, and the mode a new file
// beside it gets. Used by the lock (zar), the pending results (fuggo) and the
// replacement (csere).
#ifndef AKASZTOFA_JOG_H
#define AKASZTOFA_JOG_H

#include <string>

#include <sys/stat.h>

// Whether user `uid` may write the list `lista`: its owner, root, a member
// of its group (looked up, not guessed from a file's group) where the group
// may write it, anyone where anyone may.
bool jog_irhatja(uid_t uid, const struct stat &lista);
// The mode a new file at `cel` is given once written (it is made 0600): the
// umask's, and the group's read and write bits in a group-writable
// set-group-ID folder, so that every member of its group may write it.
mode_t jog_uj_mod(const std::string &cel);

#endif
