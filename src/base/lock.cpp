#include "lock.h"

#include "file_replace.h"
#include "ido.h"
#include "uzenet.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

constexpr long ZAR_PROBA_MS = 10; // how often a busy lock is tried again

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
    while (getgrouplist(p->pw_name, p->pw_gid, csoportok.data(), &n) < 0) {
        if (n <= static_cast<int>(csoportok.size()))
            return false;
        csoportok.resize(static_cast<std::size_t>(n));
    }
    return std::find(csoportok.begin(), csoportok.begin() + n, gid) != csoportok.begin() + n;
}

bool lista_irhatja(uid_t uid, const struct stat &lista)
{
    return uid == 0 || uid == lista.st_uid || (lista.st_mode & S_IWOTH) ||
           ((lista.st_mode & S_IWGRP) && csoport_tagja(uid, lista.st_gid));
}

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
    if (zar.st_uid != geteuid() && !lista_irhatja(zar.st_uid, lista))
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
            lesz.st_mode = S_IFREG | uj_fajl_modja(ut);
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
        miert = _("not a regular file");
    else if (fd >= 0 && st.st_nlink > 1)
        miert = _("it has more than one name");
    else if (fd >= 0 && van && !zar_sajat(st, lista)) {
        // One of ours from before (or one the umask opened up) is mended.
        if (st.st_uid == geteuid() && fchmod(fd, zar_modja(lista)) == 0 && fstat(fd, &st) == 0 &&
            zar_sajat(st, lista))
            miert = nullptr;
        else
            miert = _("others than the list's writers may hold it");
    } else if (fd < 0 && (errno == ELOOP || errno == ENXIO || errno == EISDIR))
        miert = _("not a regular file");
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

bool zar_fuggo_letrehoz(const std::string &cel, const std::string &sor)
{
    // Written under a temporary name first, so that a holder never reads half
    // a line. It takes the list's group and mode, so that the players who may
    // write the list may also enter it (see zar_fuggok).
    // Only this user can open it until it is written; its mode comes after.
    std::string ideiglenes;
    Leiro fd;
    fd.fd = ideiglenes_nyit(cel, &ideiglenes);
    if (fd.fd < 0)
        return false;
    struct stat lista;
    mode_t mod = uj_fajl_modja(cel);
    if (lstat(cel.c_str(), &lista) == 0) {
        (void)!fchown(fd.fd, static_cast<uid_t>(-1), lista.st_gid); // not a member: the check below refuses it
        mod = lista.st_mode & 0666;
    }
    if (!mind_kiir(fd.fd, sor) || fchmod(fd.fd, mod) != 0 || fsync(fd.fd) != 0) {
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

// Whether this user may remove `st` from a folder it may write (as unlink
// would decide): without that, a pending file entered once would be
// entered again at every win.
static bool torolheto(const struct stat &st, const struct stat &mst, uid_t en)
{
    return !(mst.st_mode & S_ISVTX) || en == 0 || st.st_uid == en || mst.st_uid == en;
}

std::vector<Fuggo> zar_fuggok_valaszt(const std::string &cel, FuggoCel mire, std::string *ketnevu)
{
    struct stat lista, mst;
    const bool van = lstat(cel.c_str(), &lista) == 0;
    const std::string mappa = mappaja(cel);
    std::vector<Fuggo> f;
    if (stat(mappa.c_str(), &mst) != 0)
        return f;
    // Asked once per look, not per file: a folder may hold very many.
    const uid_t en = geteuid();
    const bool irhato_mappa = faccessat(AT_FDCWD, mappa.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    // This user's own files count when it may write the list now (the kernel
    // knows its groups, also those the user database does not list).
    const bool en_irhatom = van && faccessat(AT_FDCWD, cel.c_str(), W_OK, AT_EACCESS) == 0;
    // Many files of one owner ask the user database once.
    std::map<uid_t, bool> irhat;
    for (const std::string &ut : mintas_fajlok(cel, FUGGO_JEL)) {
        Fuggo x{ut, {}};
        if (lstat(ut.c_str(), &x.st) != 0 || !S_ISREG(x.st.st_mode) || x.st.st_size == 0)
            continue;
        if (x.st.st_nlink > 1) {
            // Another user's hard link to a file of this user's: not read, not touched.
            if (ketnevu && ketnevu->empty())
                *ketnevu = ut;
            continue;
        }
        if (!van) {
            if (x.st.st_uid != en)
                continue;
        } else {
            const auto talalt = irhat.find(x.st.st_uid);
            const bool jo = (x.st.st_uid == en && en_irhatom) ||
                            (talalt != irhat.end() ? talalt->second
                                                   : (irhat[x.st.st_uid] = lista_irhatja(x.st.st_uid, lista)));
            if (!jo)
                continue;
        }
        if (mire == FuggoCel::BEIRAS && !(irhato_mappa && torolheto(x.st, mst, en)))
            continue;
        f.push_back(std::move(x));
    }
    const auto regebbi = [](const Fuggo &a, const Fuggo &b) {
        if (a.st.st_mtim.tv_sec != b.st.st_mtim.tv_sec)
            return a.st.st_mtim.tv_sec < b.st.st_mtim.tv_sec;
        if (a.st.st_mtim.tv_nsec != b.st.st_mtim.tv_nsec)
            return a.st.st_mtim.tv_nsec < b.st.st_mtim.tv_nsec;
        return a.ut < b.ut;
    };
    if (f.size() > static_cast<std::size_t>(FUGGO_DB)) {
        std::partial_sort(f.begin(), f.begin() + FUGGO_DB, f.end(), regebbi);
        f.resize(FUGGO_DB);
    } else {
        std::sort(f.begin(), f.end(), regebbi);
    }
    return f;
}

std::vector<std::string> zar_fuggok(const std::string &cel)
{
    std::vector<std::string> utak;
    for (const Fuggo &x : zar_fuggok_valaszt(cel, FuggoCel::BEIRAS))
        utak.push_back(x.ut);
    return utak;
}

bool zar_fuggo_olvas(const Fuggo &f, long long korlat, std::string *sor)
{
    // The name may have been given to another file since it was chosen.
    struct stat st;
    Leiro fd;
    fd.fd = fajl_nyit(f.ut.c_str(), &st, Link::NEM_KOVET);
    if (fd.fd < 0 || st.st_nlink != 1 ||
        st.st_dev != f.st.st_dev || st.st_ino != f.st.st_ino || st.st_uid != f.st.st_uid)
        return false;
    return fajl_mind_olvas(fd.fd, korlat, sor);
}

void zar_fuggo_torol(const std::string &ut)
{
    // Only the name goes: nothing is ever emptied or cut through a name in
    // a shared folder.
    unlink(ut.c_str());
}
