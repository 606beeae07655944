/*
 * Decides who may write a list from its mode bits and the user database, and works out a new
 * file's mode.
 */
#include "jog.h"

#include "utvonal.h"

#include <algorithm>
#include <vector>

#include <grp.h>
#include <pwd.h>

// Whether user `uid` belongs to group `gid`, by the user database: the
// group a file happens to have proves nothing about who made it.
static bool csoport_tagja(uid_t uid, gid_t gid)
{
    std::vector<char> puffer(16384);
    passwd pw, *p = nullptr;
    if (getpwuid_r(uid, &pw, puffer.data(), puffer.size(), &p) != 0 || !p)
        return false;
    if (p->pw_gid == gid)
        return true;
    int n = 64;
    std::vector<gid_t> csoportok(static_cast<std::size_t>(n));
    // When the room is too small, getgrouplist fails and puts the needed count in n: 100 groups
    // take a second round. A count that did not grow ends the loop.
    while (getgrouplist(p->pw_name, p->pw_gid, csoportok.data(), &n) < 0) {
        if (n <= static_cast<int>(csoportok.size()))
            return false;
        csoportok.resize(static_cast<std::size_t>(n));
    }
    return std::find(csoportok.begin(), csoportok.begin() + n, gid) != csoportok.begin() + n;
}

bool jog_irhatja(uid_t uid, const struct stat &lista)
{
    return uid == 0 || uid == lista.st_uid || (lista.st_mode & S_IWOTH) ||
           ((lista.st_mode & S_IWGRP) && csoport_tagja(uid, lista.st_gid));
}

mode_t jog_uj_mod(const std::string &cel)
{
    // The mask can only be read by setting it, so it is put back at once. Mask 022 gives 0644, or
    // 0664 in a group-writable set-group-ID folder.
    const mode_t maszk = umask(0);
    umask(maszk);
    mode_t m = 0666 & ~maszk;
    struct stat mappa;
    if (stat(utvonal_mappa(cel).c_str(), &mappa) == 0 && (mappa.st_mode & S_ISGID) && (mappa.st_mode & S_IWGRP))
        m |= S_IRGRP | S_IWGRP;
    return m;
}
