#include "lock.h"

#include "file_replace.h"
#include "uzenet.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

constexpr long ZAR_PROBA_MS = 10; // how often a busy lock is tried again

// Pending files are "<list>.pending-" and six letters or digits.
constexpr const char *FUGGO_JEL = ".pending-";

Zar::~Zar()
{
    if (fd >= 0)
        close(fd); // releases the lock
}

ZarAllapot zar_var(const char *mi, const std::string &cel, Zar &z, long varakozas_ms)
{
    // Opened without following a link, and only as a regular file: a lock
    // planted by another user creates nothing and opens nothing of ours. It
    // may be opened read-only: flock needs no write access.
    const std::string ut = cel + ".lock";
    int fd = open(ut.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = open(ut.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(fd);
        fd = -1;
        errno = ELOOP;
    }
    if (fd < 0) {
        // No lock can be made in a folder this user may not write: that is
        // no fault. A link or a special file in its place is.
        if (errno == ELOOP || errno == ENXIO || errno == EISDIR)
            std::fprintf(stderr, _("akasztofa: the lock of %s is not a regular file (%s), "
                                   "writing without a lock\n"),
                         mi, ut.c_str());
        return ZarAllapot::NINCS;
    }
    z.fd = fd;
    timespec kezdet, most;
    clock_gettime(CLOCK_MONOTONIC, &kezdet);
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return ZarAllapot::ZARVA;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return ZarAllapot::NINCS;
        clock_gettime(CLOCK_MONOTONIC, &most);
        const long eltelt = (most.tv_sec - kezdet.tv_sec) * 1000 + (most.tv_nsec - kezdet.tv_nsec) / 1000000;
        if (eltelt >= varakozas_ms)
            return ZarAllapot::FOGLALT;
        const timespec szunet{0, ZAR_PROBA_MS * 1000000};
        nanosleep(&szunet, nullptr);
    }
}

bool zar_fuggo_letrehoz(const std::string &cel, const std::string &sor)
{
    // Written under a temporary name first, so that a holder never reads half
    // a line. It takes the list's group and mode, so that the players who may
    // write the list may also enter it (see zar_fuggok).
    std::string ideiglenes;
    Leiro fd;
    fd.fd = ideiglenes_nyit(cel, &ideiglenes);
    if (fd.fd < 0)
        return false;
    struct stat lista;
    bool jo = true;
    if (lstat(cel.c_str(), &lista) == 0) {
        (void)!fchown(fd.fd, static_cast<uid_t>(-1), lista.st_gid); // not a member: the check below refuses it
        jo = fchmod(fd.fd, lista.st_mode & 0666) == 0;
    }
    if (!jo || !mind_kiir(fd.fd, sor) || fsync(fd.fd) != 0) {
        unlink(ideiglenes.c_str());
        return false;
    }
    for (int proba = 0; proba < 100; proba++) {
        const std::string vegleges = veletlen_nev(cel, FUGGO_JEL);
        int lett = renameat2(AT_FDCWD, ideiglenes.c_str(), AT_FDCWD, vegleges.c_str(), RENAME_NOREPLACE);
        if (lett != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // No such rename here: a hard link never replaces a file either.
            lett = link(ideiglenes.c_str(), vegleges.c_str());
            if (lett == 0)
                unlink(ideiglenes.c_str());
        }
        if (lett == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    unlink(ideiglenes.c_str());
    return false;
}

// Whether the owner of a pending file could have written the list itself:
// otherwise a player who may only make files in a shared folder could put
// results into a list that is not theirs to write.
static bool beirhato(const struct stat &fuggo, const struct stat *lista)
{
    if (fuggo.st_uid == geteuid())
        return true;
    if (!lista)
        return false;
    return fuggo.st_uid == lista->st_uid || (lista->st_mode & S_IWOTH) ||
           ((lista->st_mode & S_IWGRP) && fuggo.st_gid == lista->st_gid);
}

std::vector<std::string> zar_fuggok(const std::string &cel)
{
    struct Fuggo {
        timespec ido;
        std::string ut;
    };
    struct stat lista;
    const bool van = lstat(cel.c_str(), &lista) == 0;
    std::vector<Fuggo> f;
    for (const std::string &ut : mintas_fajlok(cel, FUGGO_JEL)) {
        struct stat st;
        if (lstat(ut.c_str(), &st) == 0 && S_ISREG(st.st_mode) && beirhato(st, van ? &lista : nullptr))
            f.push_back({st.st_mtim, ut});
    }
    std::sort(f.begin(), f.end(), [](const Fuggo &a, const Fuggo &b) {
        if (a.ido.tv_sec != b.ido.tv_sec)
            return a.ido.tv_sec < b.ido.tv_sec;
        if (a.ido.tv_nsec != b.ido.tv_nsec)
            return a.ido.tv_nsec < b.ido.tv_nsec;
        return a.ut < b.ut;
    });
    std::vector<std::string> utak;
    for (const Fuggo &x : f)
        utak.push_back(x.ut);
    return utak;
}

void zar_fuggo_torol(const std::string &ut)
{
    if (unlink(ut.c_str()) == 0 || errno == ENOENT)
        return;
    // An empty pending file enters nothing; its owner's next write removes it.
    const int fd = open(ut.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        (void)!ftruncate(fd, 0);
        close(fd);
    }
}
