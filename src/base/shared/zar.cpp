#include "zar.h"

#include "ido.h"
#include "jog.h"
#include "uzenet.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

constexpr long ZAR_PROBA_MS = 10; // how often a busy lock is tried again

// The bits a lock beside `lista` may have: only those of the list's writers,
// so that nobody who may not write the list can open it and hold it.
static mode_t zar_modja(const struct stat &lista)
{
    mode_t m = 0600;
    if (lista.st_mode & S_IWGRP)
        m |= 0060;
    if (lista.st_mode & S_IWOTH)
        m |= 0006;
    return m;
}

// Whether only the list's writers can open the lock `zar` (and hold it).
static bool zar_sajat(const struct stat &zar, const struct stat &lista)
{
    // Its owner can open it whatever its mode (this user is no stranger to itself).
    if (zar.st_uid != geteuid() && !jog_irhatja(zar.st_uid, lista))
        return false;
    if (lista.st_mode & S_IWOTH)
        return true;
    if (zar.st_mode & 0006)
        return false;
    return !(zar.st_mode & 0060) || ((lista.st_mode & S_IWGRP) && zar.st_gid == lista.st_gid);
}

// Opens (or makes) the lock file; -1 with errno set otherwise. A new one gets
// the list's group and its writers' bits, whatever the umask.
static int zar_nyit(const std::string &ut, const struct stat *lista)
{
    int fd = open(ut.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd >= 0) {
        if (!lista) {
            // Its writers' bits of the list that will be made beside it.
            struct stat lesz {};
            lesz.st_mode = S_IFREG | jog_uj_mod(ut);
            (void)!fchmod(fd, zar_modja(lesz));
            return fd;
        }
        mode_t m = zar_modja(*lista);
        struct stat st;
        if (fchown(fd, static_cast<uid_t>(-1), lista->st_gid) != 0 &&
            (fstat(fd, &st) != 0 || st.st_gid != lista->st_gid) && !(lista->st_mode & S_IWOTH))
            m &= ~static_cast<mode_t>(0060); // a group of our own is no group of the list's
        (void)!fchmod(fd, m);
        return fd;
    }
    if (errno != EEXIST)
        return -1;
    // It may be opened read-only: flock needs no write access.
    fd = open(ut.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        fd = open(ut.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    return fd;
}

ZarAllapot zar_var(const char *mi, const std::string &cel, Zar &z, long varakozas_ms, bool szol)
{
    // Opened without following a link, and only as a regular file: a lock
    // planted by another user creates nothing and opens nothing of ours.
    const std::string ut = cel + ".lock";
    struct stat lista;
    const bool van = lstat(cel.c_str(), &lista) == 0;
    int fd = zar_nyit(ut, van ? &lista : nullptr);
    struct stat st;
    const char *miert = nullptr;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)))
        miert = uzenet_ok(EINVAL);
    else if (fd >= 0 && st.st_nlink > 1)
        miert = uzenet_ok(EMLINK);
    else if (fd >= 0 && van && !zar_sajat(st, lista)) {
        // One of ours from before (or one the umask opened up) is mended.
        if (st.st_uid == geteuid() && fchmod(fd, zar_modja(lista)) == 0 && fstat(fd, &st) == 0 &&
            zar_sajat(st, lista))
            miert = nullptr;
        else
            miert = _("others than the list's writers may hold it");
    } else if (fd < 0 && (errno == ELOOP || errno == ENXIO || errno == EISDIR))
        miert = uzenet_ok(EINVAL);
    if (miert) {
        // No lock can be made in a folder this user may not write: that is
        // no fault. A link, a special file or a lock of strangers is.
        if (szol)
            std::fprintf(stderr, _("akasztofa: the lock of %s is refused (%s): %s, writing without a lock\n"),
                         mi, ut.c_str(), miert);
        if (fd >= 0)
            close(fd);
        return ZarAllapot::NINCS;
    }
    if (fd < 0)
        return ZarAllapot::NINCS;
    z.fd = fd;
    const timespec kezdet = ido_most();
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return ZarAllapot::ZARVA;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return ZarAllapot::NINCS;
        if (ido_kozott_ns(kezdet, ido_most()) >= varakozas_ms * 1'000'000LL)
            return ZarAllapot::FOGLALT;
        const timespec szunet = ido_hossz(ZAR_PROBA_MS * 1'000'000LL);
        nanosleep(&szunet, nullptr);
    }
}

