// The names a shared file's writers use: where the file really is (a link
// followed only where its owner can be trusted), and the files made beside
// it: temporary files, the random names of pending results, and the
// leftovers of killed writers. POSIX and the C library only. Used by the
// file replacement (file_replace.h) and the lock (lock.h).
#ifndef AKASZTOFA_FILE_NAMES_H
#define AKASZTOFA_FILE_NAMES_H

#include <string>
#include <vector>

#include <sys/stat.h>

// Where the file really is. A link is followed only when it is this user's
// own and lies in a folder this user owns: another user's link, or any link
// in another user's folder, is not followed, so nobody else can send the
// game's write to a file of their choosing (only this user makes links
// owned by this user, even in a folder others may write). False, with *cel
// undefined, for a link not followed (errno EPERM) or a loop of links.
bool cel_utvonal(const char *fajl, std::string *cel);

// The folder a path lies in, as a path that can be opened ("." for a bare name).
std::string mappaja(const std::string &ut);

// Temporary files are "<list>.tmp-" and six letters or digits.
constexpr const char *IDEIGLENES_JEL = ".tmp-";
constexpr int IDEIGLENES_BETUK = 6;

// A name beside `cel` with the mark `jel` and six random letters or digits.
std::string veletlen_nev(const std::string &cel, const char *jel);
// New names tried for a temporary file before giving up.
constexpr int IDEIGLENES_PROBAK = 100;
// A new temporary file beside `cel` ("<cel>.tmp-XXXXXX"), mode 0600 (no
// other user can open it, so none can hold its lock) and locked without
// waiting while it is written; its name goes to *nev. A name another
// process holds is removed and a new one taken, IDEIGLENES_PROBAK at most;
// then -1 with errno EWOULDBLOCK (EEXIST when every name was taken).
int ideiglenes_nyit(const std::string &cel, std::string *nev);
// The mode a new file at `cel` is given once it is written (it is made 0600):
// the umask's mode, and where the folder is group-writable and set-group-ID
// also the group's read and write bits, so that every member of the
// folder's group may write it.
mode_t uj_fajl_modja(const std::string &cel);
// The paths beside `cel` named "<cel>" + `jel` + six letters or digits.
std::vector<std::string> mintas_fajlok(const std::string &cel, const char *jel);
// Removes temporary files of `cel`'s pattern that no writer holds (what
// killed writers left). Call it under the file's lock.
void maradekok_torlese(const std::string &cel);

// Whether two statuses are of one file (device and inode).
bool ugyanaz_fajl(const struct stat &a, const struct stat &b);

#endif
