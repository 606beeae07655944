// Where a shared file really is and the names beside it: the link rule, the
// folder, random names with a mark and their pattern, the same-file test.
// Used by every room of the shared-file part.
#ifndef AKASZTOFA_UTVONAL_H
#define AKASZTOFA_UTVONAL_H

#include <string>
#include <vector>

#include <sys/stat.h>

// The random letters or digits that end a name made beside a shared file.
constexpr int UTVONAL_BETUK = 6;

// Where the file really is: a link is followed only when it is this user's
// own, in a folder this user owns (nobody else can send the game's write to
// a file of their choosing). False for a link not followed (errno EPERM) or
// a loop of links.
bool utvonal_cel(const char *fajl, std::string *cel);
// The folder a path lies in, as a path that can be opened ("." for a bare name).
std::string utvonal_mappa(const std::string &ut);
// A name beside `cel`: `cel`, the mark `jel` and UTVONAL_BETUK random letters or digits.
std::string utvonal_veletlen(const std::string &cel, const char *jel);
// The paths beside `cel` of that pattern, with the mark `jel`.
std::vector<std::string> utvonal_mintas(const std::string &cel, const char *jel);
// Whether two statuses are of one file (device and inode).
bool utvonal_ugyanaz(const struct stat &a, const struct stat &b);

#endif
