#include "file_replace.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// How long a copy of the game waits for another one's lock before it writes
// anyway: the name entry must not freeze behind a stopped or stuck copy.
constexpr long ZAR_VARAKOZAS_MS = 1500;
constexpr long ZAR_PROBA_MS = 10;

// Temporary files are "<list>.tmp-" and six letters or digits.
constexpr const char *IDEIGLENES_JEL = ".tmp-";
constexpr int IDEIGLENES_BETUK = 6;

static void iras_hiba(const char *mi, const std::string &fajl, const char *miert)
{
    std::fprintf(stderr, "akasztofa: %s nem irhato (%s): %s\n", mi, fajl.c_str(), miert);
}

// Where the list really is: links are followed to their target (which may
// not exist yet), so that a linked list keeps its link and the target gets
// the result.
std::string cel_utvonal(const char *fajl)
{
    std::string ut = fajl;
    for (int lepes = 0; lepes < 40; lepes++) {
        char cel[4096];
        const ssize_t n = readlink(ut.c_str(), cel, sizeof cel);
        if (n <= 0 || n == static_cast<ssize_t>(sizeof cel))
            break;
        std::string kov(cel, static_cast<std::size_t>(n));
        const std::size_t per = ut.rfind('/');
        if (kov[0] != '/' && per != std::string::npos)
            kov = ut.substr(0, per + 1) + kov;
        ut = kov;
    }
    return ut;
}

static bool ugyanaz(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A new temporary file beside `cel`, created with the umask's mode and held
// under flock while it is written: a file of the pattern that nobody holds
// is a leftover of a killed writer.
static int ideiglenes_nyit(const std::string &cel, std::string *nev)
{
    static const char betuk[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned long long szamlalo = 0;
    for (int proba = 0; proba < 100; proba++) {
        timespec most;
        clock_gettime(CLOCK_REALTIME, &most);
        unsigned long long r = (static_cast<unsigned long long>(getpid()) << 40) ^
                               static_cast<unsigned long long>(most.tv_nsec) ^
                               (static_cast<unsigned long long>(most.tv_sec) << 20) ^
                               (++szamlalo * 0x9E3779B97F4A7C15ULL);
        *nev = cel + IDEIGLENES_JEL;
        for (int i = 0; i < IDEIGLENES_BETUK; i++, r /= 62)
            *nev += betuk[r % 62];
        const int fd = open(nev->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // A cleaner may have taken it between the open and the lock: then anew.
        struct stat nyitott, most_ott;
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &nyitott) == 0 &&
            stat(nev->c_str(), &most_ott) == 0 && ugyanaz(nyitott, most_ott))
            return fd;
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Removes the temporary files of `cel`'s pattern that no writer holds: what
// writers killed in the middle left behind. Called under the list's lock.
void maradekok_torlese(const std::string &cel)
{
    const std::size_t per = cel.rfind('/');
    const std::string mappa = per == std::string::npos ? "" : cel.substr(0, per + 1);
    const std::string elotag = cel.substr(mappa.size()) + IDEIGLENES_JEL;
    DIR *d = opendir(mappa.empty() ? "." : mappa.c_str());
    if (!d)
        return;
    while (const dirent *e = readdir(d)) {
        const std::string nev = e->d_name;
        if (nev.size() != elotag.size() + IDEIGLENES_BETUK || nev.compare(0, elotag.size(), elotag) != 0)
            continue;
        bool minta = true;
        for (std::size_t i = elotag.size(); i < nev.size(); i++)
            minta = minta && std::isalnum(static_cast<unsigned char>(nev[i]));
        if (!minta)
            continue;
        const std::string ut = mappa + nev;
        const int fd = open(ut.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat nyitott, most;
        if (fstat(fd, &nyitott) == 0 && S_ISREG(nyitott.st_mode) &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && stat(ut.c_str(), &most) == 0 &&
            ugyanaz(nyitott, most))
            unlink(ut.c_str());
        close(fd);
    }
    closedir(d);
}

static bool mind_kiir(int fd, const std::string &s)
{
    for (std::size_t kesz = 0; kesz < s.size();) {
        const ssize_t n = pwrite(fd, s.data() + kesz, s.size() - kesz, static_cast<off_t>(kesz));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        kesz += static_cast<std::size_t>(n);
    }
    return true;
}

bool fajl_csere(const char *mi, const char *fajl, const std::string &szoveg)
{
    const std::string cel = cel_utvonal(fajl);
    struct stat regi;
    const bool van = stat(cel.c_str(), &regi) == 0;
    // Only a regular file is replaced, and only one this user may write: a
    // FIFO, a device or a list made read-only stays as it is.
    if (van && !S_ISREG(regi.st_mode)) {
        iras_hiba(mi, fajl, "nem kozonseges fajl");
        return false;
    }
    const int irhato = van ? open(cel.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (van && irhato < 0) {
        iras_hiba(mi, fajl, std::strerror(errno));
        return false;
    }
    // A new file beside the old one, renamed over it only when complete:
    // a crash or a full disk in the middle never costs the old list.
    std::string ideiglenes;
    const int fd = ideiglenes_nyit(cel, &ideiglenes);
    if (fd < 0) {
        const int hiba = errno;
        // A shared list in a folder this user may not write: rewritten in
        // place, as a plain rewrite would (over the old bytes, then cut).
        if (irhato >= 0 && (hiba == EACCES || hiba == EPERM || hiba == EROFS)) {
            const bool jo = mind_kiir(irhato, szoveg) &&
                            ftruncate(irhato, static_cast<off_t>(szoveg.size())) == 0 &&
                            fsync(irhato) == 0;
            const int hiba2 = errno;
            close(irhato);
            if (!jo)
                iras_hiba(mi, fajl, std::strerror(hiba2));
            return jo;
        }
        if (irhato >= 0)
            close(irhato);
        iras_hiba(mi, fajl, std::strerror(hiba));
        return false;
    }
    if (irhato >= 0)
        close(irhato);
    // An existing list keeps its mode; a new one has the umask's.
    bool jo = !van || fchmod(fd, regi.st_mode & 07777) == 0;
    jo = jo && mind_kiir(fd, szoveg) && fsync(fd) == 0;
    int hiba = errno;
    if (jo && std::rename(ideiglenes.c_str(), cel.c_str()) == 0) {
        close(fd); // the temporary file's lock goes only once it has its final name
        return true;
    }
    if (jo)
        hiba = errno;
    std::remove(ideiglenes.c_str());
    close(fd);
    iras_hiba(mi, fajl, std::strerror(hiba));
    return false;
}


bool zar_var(int fd)
{
    timespec kezdet, most;
    clock_gettime(CLOCK_MONOTONIC, &kezdet);
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        clock_gettime(CLOCK_MONOTONIC, &most);
        const long eltelt = (most.tv_sec - kezdet.tv_sec) * 1000 +
                            (most.tv_nsec - kezdet.tv_nsec) / 1000000;
        if (eltelt >= ZAR_VARAKOZAS_MS)
            return false;
        const timespec szunet{0, ZAR_PROBA_MS * 1000000};
        nanosleep(&szunet, nullptr);
    }
}
