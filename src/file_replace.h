// Crash-safe replacement of a small text file beside other copies of the
// game: links followed to their target, a temporary file renamed over it
// (or, in a folder this user may not write, a rewrite in place), leftovers
// of killed writers removed, and a lock waited for a bounded time. POSIX and
// the C library only. Used by the top-list file.
#ifndef AKASZTOFA_FILE_REPLACE_H
#define AKASZTOFA_FILE_REPLACE_H

#include <string>

// Where the file really is: links are followed to their target (which may not exist yet).
std::string cel_utvonal(const char *fajl);

// Replaces the file's content with `szoveg`, flushed to disk before it takes
// the file's place. Only a regular file that this user may write is
// replaced; an existing file keeps its mode, a new one has the umask's. On
// failure the old file stays, one line naming `mi` goes to standard error,
// and the result is false.
bool fajl_csere(const char *mi, const char *fajl, const std::string &szoveg);

// Removes temporary files of `cel`'s pattern that no writer holds (what
// killed writers left). Call it under the file's lock.
void maradekok_torlese(const std::string &cel);

// Takes an exclusive flock on fd, waiting at most 1.5 s; false when another
// process holds it still.
bool zar_var(int fd);

#endif
