#include "file_names.h"

#include "fajl.h"

#include <cctype>
#include <cerrno>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Links followed from one name before giving up (the kernel's own limit).
constexpr int LINK_LEPESEK = 40;

std::string mappaja(const std::string &ut)
{
    const std::size_t per = ut.rfind('/');
    if (per == std::string::npos)
        return ".";
    return per == 0 ? "/" : ut.substr(0, per);
}

bool cel_utvonal(const char *fajl, std::string *cel)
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
        if (stat(mappaja(ut).c_str(), &mappa) != 0)
            return false;
        if (link.st_uid != geteuid() || mappa.st_uid != geteuid()) {
            errno = EPERM;
            return false;
        }
        char hova[4096];
        const ssize_t n = readlink(ut.c_str(), hova, sizeof hova);
        if (n <= 0 || n == static_cast<ssize_t>(sizeof hova))
            return false;
        std::string kov(hova, static_cast<std::size_t>(n));
        const std::size_t per = ut.rfind('/');
        if (kov[0] != '/' && per != std::string::npos)
            kov = ut.substr(0, per + 1) + kov;
        ut = kov;
    }
    errno = ELOOP;
    return false;
}

bool ugyanaz_fajl(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string veletlen_nev(const std::string &cel, const char *jel)
{
    static const char betuk[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned long long szamlalo = 0;
    timespec most;
    clock_gettime(CLOCK_REALTIME, &most);
    unsigned long long r = (static_cast<unsigned long long>(getpid()) << 40) ^
                           static_cast<unsigned long long>(most.tv_nsec) ^
                           (static_cast<unsigned long long>(most.tv_sec) << 20) ^
                           (++szamlalo * 0x9E3779B97F4A7C15ULL);
    std::string nev = cel + jel;
    for (int i = 0; i < IDEIGLENES_BETUK; i++, r /= 62)
        nev += betuk[r % 62];
    return nev;
}

// Held under flock while it is written: a file of the pattern that nobody
// holds is a leftover of a killed writer. Only this user (and root) can open
// it, and its lock is never waited for: nobody else can stop the writer here.
int ideiglenes_nyit(const std::string &cel, std::string *nev)
{
    int hiba = EEXIST;
    for (int proba = 0; proba < IDEIGLENES_PROBAK; proba++) {
        *nev = veletlen_nev(cel, IDEIGLENES_JEL);
        const int fd = open(nev->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        struct stat nyitott, most_ott;
        const bool zarva = flock(fd, LOCK_EX | LOCK_NB) == 0;
        const bool helyen = fstat(fd, &nyitott) == 0 && lstat(nev->c_str(), &most_ott) == 0 &&
                            ugyanaz_fajl(nyitott, most_ott);
        if (zarva && helyen)
            return fd;
        // Someone holds it (a cleaner took it for a leftover): this name is
        // given up, and removed while it is still ours.
        if (!zarva) {
            hiba = EWOULDBLOCK;
            if (helyen)
                unlink(nev->c_str());
        }
        close(fd);
    }
    errno = hiba;
    return -1;
}

mode_t uj_fajl_modja(const std::string &cel)
{
    const mode_t maszk = umask(0);
    umask(maszk);
    mode_t m = 0666 & ~maszk;
    struct stat mappa;
    if (stat(mappaja(cel).c_str(), &mappa) == 0 && (mappa.st_mode & S_ISGID) && (mappa.st_mode & S_IWGRP))
        m |= S_IRGRP | S_IWGRP;
    return m;
}

std::vector<std::string> mintas_fajlok(const std::string &cel, const char *jel)
{
    const std::size_t per = cel.rfind('/');
    const std::string mappa = per == std::string::npos ? "" : cel.substr(0, per + 1);
    const std::string elotag = cel.substr(mappa.size()) + jel;
    std::vector<std::string> utak;
    DIR *d = opendir(mappa.empty() ? "." : mappa.c_str());
    if (!d)
        return utak;
    while (const dirent *e = readdir(d)) {
        const std::string nev = e->d_name;
        if (nev.size() != elotag.size() + IDEIGLENES_BETUK || nev.compare(0, elotag.size(), elotag) != 0)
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

void maradekok_torlese(const std::string &cel)
{
    for (const std::string &ut : mintas_fajlok(cel, IDEIGLENES_JEL)) {
        struct stat nyitott, most;
        Leiro fd;
        fd.fd = fajl_nyit(ut.c_str(), &nyitott, Link::NEM_KOVET);
        if (fd.fd >= 0 && flock(fd.fd, LOCK_EX | LOCK_NB) == 0 && lstat(ut.c_str(), &most) == 0 &&
            ugyanaz_fajl(nyitott, most))
            unlink(ut.c_str());
    }
}
