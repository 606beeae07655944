/*
 * Turns the path a caller gives into the place its links lead to, then makes and finds marked
 * names beside that place. The random names and the folder search share one pattern, so a change
 * to the mark, length or letters in one must be matched in the other. Nothing is created here, so
 * a name may be taken by the time it is used.
 */
#include "utvonal.h"

#include <cctype>
#include <cerrno>
#include <ctime>

#include <dirent.h>
#include <unistd.h>

// Links followed from one name before giving up (the kernel's own limit).
constexpr int LINK_LEPESEK = 40;

std::string utvonal_mappa(const std::string &ut)
{
    const std::size_t per = ut.rfind('/');
    if (per == std::string::npos)
        return ".";
    return per == 0 ? "/" : ut.substr(0, per);
}

bool utvonal_cel(const char *fajl, std::string *cel)
{
    std::string ut = fajl;
    for (int lepes = 0; lepes < LINK_LEPESEK; lepes++) {
        struct stat link, mappa;
        if (lstat(ut.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            *cel = ut; // a file, or nothing yet: a new list goes here
            return true;
        }
        // Only the player's own links, in the player's own folders: the
        // owner of a shared folder could otherwise point the write at any
        // file of the player's.
        if (stat(utvonal_mappa(ut).c_str(), &mappa) != 0)
            return false;
        if (link.st_uid != geteuid() || mappa.st_uid != geteuid()) {
            errno = EPERM;
            return false;
        }
        char hova[4096];
        const ssize_t n = readlink(ut.c_str(), hova, sizeof hova);
        // readlink adds no end mark and cuts silently: a full buffer may hold only part of the
        // target, so it is refused.
        if (n <= 0 || n == static_cast<ssize_t>(sizeof hova))
            return false;
        std::string kov(hova, static_cast<std::size_t>(n));
        const std::size_t per = ut.rfind('/');
        // A relative target counts from the link's own folder: /h/list pointing to b becomes /h/b.
        // The result goes round again, so each further link meets the same ownership test.
        if (kov[0] != '/' && per != std::string::npos)
            kov = ut.substr(0, per + 1) + kov;
        ut = kov;
    }
    errno = ELOOP;
    return false;
}

bool utvonal_ugyanaz(const struct stat &a, const struct stat &b)
{
    // Inode numbers are unique only within one device.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string utvonal_veletlen(const std::string &cel, const char *jel)
{
    static const char betuk[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned long long sorszam = 0;
    timespec most;
    clock_gettime(CLOCK_REALTIME, &most);
    // The counter changes r between calls even when the clock reads the same. Names can still
    // repeat, so callers create them without replacing and try again.
    unsigned long long r = (static_cast<unsigned long long>(getpid()) << 40) ^
                           static_cast<unsigned long long>(most.tv_nsec) ^
                           (static_cast<unsigned long long>(most.tv_sec) << 20) ^
                           (++sorszam * 0x9E3779B97F4A7C15ULL);
    std::string nev = cel + jel;
    for (int i = 0; i < UTVONAL_BETUK; i++, r /= 62)
        nev += betuk[r % 62];
    return nev;
}

std::vector<std::string> utvonal_mintas(const std::string &cel, const char *jel)
{
    // The folder keeps its slash, or stays empty for a bare name, so the paths returned begin just
    // as `cel` does.
    const std::size_t per = cel.rfind('/');
    const std::string mappa = per == std::string::npos ? "" : cel.substr(0, per + 1);
    const std::string elotag = cel.substr(mappa.size()) + jel;
    std::vector<std::string> utak;
    DIR *d = opendir(mappa.empty() ? "." : mappa.c_str());
    if (!d)
        return utak;
    while (const dirent *e = readdir(d)) {
        const std::string nev = e->d_name;
        // For /g/list and .tmp- the prefix has 9 characters, so only names of 15 go on to the
        // letter test.
        if (nev.size() != elotag.size() + UTVONAL_BETUK || nev.compare(0, elotag.size(), elotag) != 0)
            continue;
        bool minta = true;
        for (std::size_t i = elotag.size(); i < nev.size(); i++)
            minta = minta && std::isalnum(static_cast<unsigned char>(nev[i]));
        if (minta)
            utak.push_back(mappa + nev);
    }
    closedir(d);
    return utak;
}
