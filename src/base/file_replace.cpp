#include "file_replace.h"

#include "reader.h"
#include "uzenet.h"

#include <algorithm>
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

// Temporary files are "<list>.tmp-" and six letters or digits.
constexpr const char *IDEIGLENES_JEL = ".tmp-";
constexpr int IDEIGLENES_BETUK = 6;

// Links followed from one name before giving up (the kernel's own limit).
constexpr int LINK_LEPESEK = 40;


void iras_hiba(const char *mi, const std::string &fajl, const char *miert)
{
    std::fprintf(stderr, _("akasztofa: %s cannot be written (%s): %s\n"), mi, fajl.c_str(), miert);
}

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

bool tartalom_olvas(const std::string &cel, long long korlat, std::string *tartalom, bool *van)
{
    tartalom->clear();
    *van = false;
    struct stat st;
    Leiro fd;
    fd.fd = kozonseges_nyit(cel.c_str(), &st, Link::NEM_KOVET);
    if (fd.fd < 0)
        return errno == ENOENT;
    if (st.st_nlink > 1) {
        errno = EMLINK;
        return false;
    }
    *van = mind_olvas(fd.fd, korlat, tartalom);
    return *van;
}

static bool ugyanaz(const struct stat &a, const struct stat &b)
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
// holds is a leftover of a killed writer.
int ideiglenes_nyit(const std::string &cel, std::string *nev)
{
    for (int proba = 0; proba < 100; proba++) {
        *nev = veletlen_nev(cel, IDEIGLENES_JEL);
        const int fd = open(nev->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // A cleaner may have taken it between the open and the lock: then anew.
        struct stat nyitott, most_ott;
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &nyitott) == 0 &&
            lstat(nev->c_str(), &most_ott) == 0 && ugyanaz(nyitott, most_ott))
            return fd;
        close(fd);
    }
    errno = EEXIST;
    return -1;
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
        fd.fd = kozonseges_nyit(ut.c_str(), &nyitott, Link::NEM_KOVET);
        if (fd.fd >= 0 && flock(fd.fd, LOCK_EX | LOCK_NB) == 0 && lstat(ut.c_str(), &most) == 0 &&
            ugyanaz(nyitott, most))
            unlink(ut.c_str());
    }
}

bool mind_kiir(int fd, const std::string &s)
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

// Another writer got there first: `ott_van` is what stood in the file's
// place, `helyen` what stands there now, which the next try must find.
static Csere valtozott(const std::string &ott_van, const std::string &helyen, Elvart *elvart,
                       std::string *mas)
{
    *mas = ott_van;
    elvart->van = true;
    elvart->tartalom = helyen;
    return Csere::VALTOZOTT;
}

// The rewrite in place, for a list this user may write but not replace (a
// folder it may not write, or a list whose owner or group a new file could
// not keep): over the old bytes, then cut. With `elvart`, a list that no
// longer holds what was read, or that another writer replaced meanwhile, is
// handed back for another try.
static Csere helyben(const char *mi, const char *fajl, const std::string &cel, int irhato,
                     const std::string &szoveg, Elvart *elvart, std::string *mas)
{
    if (elvart) {
        std::string most;
        bool van;
        if (tartalom_olvas(cel, CSERE_KORLAT, &most, &van) && van && most != elvart->tartalom)
            return valtozott(most, most, elvart, mas);
    }
    if (!mind_kiir(irhato, szoveg) || ftruncate(irhato, static_cast<off_t>(szoveg.size())) != 0 ||
        fsync(irhato) != 0) {
        iras_hiba(mi, fajl, std::strerror(errno));
        return Csere::HIBA;
    }
    struct stat irt, most_ott;
    if (elvart && fstat(irhato, &irt) == 0 &&
        (lstat(cel.c_str(), &most_ott) != 0 || !ugyanaz(irt, most_ott))) {
        std::string most;
        bool van;
        tartalom_olvas(cel, CSERE_KORLAT, &most, &van);
        return valtozott(most, most, elvart, mas);
    }
    if (elvart)
        elvart->tartalom = szoveg;
    return Csere::KESZ;
}

Csere fajl_csere(const char *mi, const char *fajl, const std::string &cel,
                 const std::string &szoveg, Elvart *elvart, std::string *mas)
{
    // Only a regular file is replaced, and only one this user may write: a
    // FIFO, a device or a list made read-only stays as it is.
    Leiro irhato;
    struct stat regi;
    irhato.fd = open(cel.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool van = irhato.fd >= 0 || errno != ENOENT;
    if (van && irhato.fd < 0) {
        iras_hiba(mi, fajl, errno == ENXIO || errno == ELOOP ? _("not a regular file") : std::strerror(errno));
        return Csere::HIBA;
    }
    if (van && (fstat(irhato.fd, &regi) != 0 || !S_ISREG(regi.st_mode))) {
        iras_hiba(mi, fajl, _("not a regular file"));
        return Csere::HIBA;
    }
    if (van && regi.st_nlink > 1) {
        iras_hiba(mi, fajl, _("it has more than one name"));
        return Csere::HIBA;
    }
    // A new file beside the old one, put in its place only when complete:
    // a crash or a full disk in the middle never costs the old list.
    std::string ideiglenes;
    Leiro uj;
    uj.fd = ideiglenes_nyit(cel, &ideiglenes);
    if (uj.fd < 0) {
        const int hiba = errno;
        if (van && (hiba == EACCES || hiba == EPERM || hiba == EROFS))
            return helyben(mi, fajl, cel, irhato.fd, szoveg, elvart, mas);
        iras_hiba(mi, fajl, std::strerror(hiba));
        return Csere::HIBA;
    }
    struct stat ujst;
    bool tarthato = true; // the new file can have the old one's owner and group
    if (van && fstat(uj.fd, &ujst) == 0 && (ujst.st_uid != regi.st_uid || ujst.st_gid != regi.st_gid))
        tarthato = fchown(uj.fd, regi.st_uid, regi.st_gid) == 0;
    if (!tarthato) {
        unlink(ideiglenes.c_str());
        return helyben(mi, fajl, cel, irhato.fd, szoveg, elvart, mas);
    }
    // An existing list keeps its mode; a new one has the umask's.
    bool jo = !van || fchmod(uj.fd, regi.st_mode & 07777) == 0;
    jo = jo && mind_kiir(uj.fd, szoveg) && fsync(uj.fd) == 0;
    if (!jo) {
        const int hiba = errno;
        unlink(ideiglenes.c_str());
        iras_hiba(mi, fajl, std::strerror(hiba));
        return Csere::HIBA;
    }
    int lepes;
    if (!elvart) {
        lepes = std::rename(ideiglenes.c_str(), cel.c_str());
    } else if (!van) {
        // A new list, unless another writer has made one meanwhile.
        lepes = renameat2(AT_FDCWD, ideiglenes.c_str(), AT_FDCWD, cel.c_str(), RENAME_NOREPLACE);
        if (lepes != 0 && errno == EEXIST) {
            unlink(ideiglenes.c_str());
            std::string most;
            bool ott;
            tartalom_olvas(cel, CSERE_KORLAT, &most, &ott);
            return valtozott(most, most, elvart, mas);
        }
    } else {
        // The exchange leaves what it displaced under the temporary name:
        // whatever another writer put there since the read is not lost.
        lepes = renameat2(AT_FDCWD, ideiglenes.c_str(), AT_FDCWD, cel.c_str(), RENAME_EXCHANGE);
        if (lepes == 0) {
            std::string kiszoritott;
            bool ott;
            const bool olvasva = tartalom_olvas(ideiglenes, CSERE_KORLAT, &kiszoritott, &ott);
            unlink(ideiglenes.c_str());
            if (olvasva && ott && kiszoritott != elvart->tartalom) {
                return valtozott(kiszoritott, szoveg, elvart, mas);
            }
            elvart->tartalom = szoveg;
            return Csere::KESZ;
        }
        // Not allowed over another user's list in a sticky folder: in place.
        if (errno == EPERM || errno == EACCES) {
            unlink(ideiglenes.c_str());
            return helyben(mi, fajl, cel, irhato.fd, szoveg, elvart, mas);
        }
    }
    // A file system without exchange: a plain rename, which only the lock guards.
    if (lepes != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
        lepes = std::rename(ideiglenes.c_str(), cel.c_str());
    if (lepes == 0) {
        if (elvart) {
            elvart->van = true;
            elvart->tartalom = szoveg;
        }
        return Csere::KESZ; // the temporary file's lock goes only once it has its final name
    }
    const int hiba = errno;
    unlink(ideiglenes.c_str());
    iras_hiba(mi, fajl, std::strerror(hiba));
    return Csere::HIBA;
}
