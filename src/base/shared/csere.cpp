#include "csere.h"

#include "fajl.h"
#include "ideiglenes.h"
#include "jog.h"
#include "utvonal.h"
#include "uzenet.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void csere_hiba(const char *mi, const std::string &fajl, const char *miert)
{
    std::fprintf(stderr, _("akasztofa: %s cannot be written (%s): %s\n"), mi, fajl.c_str(), miert);
}

bool csere_olvas(const std::string &cel, long long korlat, std::string *tartalom, bool *van)
{
    tartalom->clear();
    *van = false;
    struct stat st;
    Leiro fd;
    fd.fd = fajl_nyit(cel.c_str(), &st, Link::NEM_KOVET);
    if (fd.fd < 0)
        return errno == ENOENT;
    if (st.st_nlink > 1) {
        errno = EMLINK;
        return false;
    }
    *van = fajl_mind_olvas(fd.fd, korlat, tartalom);
    return *van;
}

bool csere_kiir(int fd, const std::string &s)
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
static Csere valtozott(const std::string &ott_van, const std::string &helyen, Elvart &elvart,
                       std::string *mas)
{
    *mas = ott_van;
    elvart.van = true;
    elvart.tartalom = helyen;
    return Csere::VALTOZOTT;
}

// The rewrite in place, for a list this user may write but not replace (a
// folder it may not write, a list whose owner or group a new file could not
// keep, or a disk with no room for a new file): over the old bytes, then
// cut. A list that no longer holds what was read, or that another writer
// replaced meanwhile, is handed back for another try.
static Csere helyben(const char *mi, const char *fajl, const std::string &cel, int irhato,
                     const std::string &szoveg, Elvart &elvart, std::string *mas)
{
    std::string most;
    bool van;
    if (csere_olvas(cel, CSERE_KORLAT, &most, &van) && van && most != elvart.tartalom)
        return valtozott(most, most, elvart, mas);
    if (!csere_kiir(irhato, szoveg) || ftruncate(irhato, static_cast<off_t>(szoveg.size())) != 0 ||
        fsync(irhato) != 0) {
        csere_hiba(mi, fajl, uzenet_ok(errno));
        return Csere::HIBA;
    }
    struct stat irt, most_ott;
    if (fstat(irhato, &irt) == 0 && (lstat(cel.c_str(), &most_ott) != 0 || !utvonal_ugyanaz(irt, most_ott))) {
        csere_olvas(cel, CSERE_KORLAT, &most, &van);
        return valtozott(most, most, elvart, mas);
    }
    elvart.tartalom = szoveg;
    return Csere::KESZ;
}

// The file in `cel`'s place, opened for writing into *irhato when there is
// one (*van): only a regular file this user may write, with one name, so a
// FIFO, a device or a list made read-only stays as it is. False after the
// line saying why not.
static bool regi_nyit(const char *mi, const char *fajl, const std::string &cel, Leiro *irhato,
                      struct stat *regi, bool *van)
{
    irhato->fd = open(cel.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    *van = irhato->fd >= 0 || errno != ENOENT;
    int hiba = 0;
    if (*van && irhato->fd < 0)
        hiba = errno == ENXIO || errno == ELOOP ? EINVAL : errno;
    else if (*van && (fstat(irhato->fd, regi) != 0 || !S_ISREG(regi->st_mode)))
        hiba = EINVAL;
    else if (*van && regi->st_nlink > 1)
        hiba = EMLINK;
    if (hiba)
        csere_hiba(mi, fajl, uzenet_ok(hiba));
    return !hiba;
}

// Puts the temporary file `ideiglenes`, written and flushed, in the place of
// `cel` (where a file stood when `van`): see csere_ir.
static Csere helyere(const char *mi, const char *fajl, const std::string &cel, const std::string &ideiglenes,
                     int irhato, bool van, const std::string &szoveg, Elvart &elvart, std::string *mas)
{
    int lepes;
    if (!van) {
        // A new list, unless another writer has made one meanwhile.
        lepes = renameat2(AT_FDCWD, ideiglenes.c_str(), AT_FDCWD, cel.c_str(), RENAME_NOREPLACE);
        if (lepes != 0 && errno == EEXIST) {
            unlink(ideiglenes.c_str());
            std::string most;
            bool ott;
            csere_olvas(cel, CSERE_KORLAT, &most, &ott);
            return valtozott(most, most, elvart, mas);
        }
    } else {
        // The exchange leaves what it displaced under the temporary name:
        // whatever another writer put there since the read is not lost.
        lepes = renameat2(AT_FDCWD, ideiglenes.c_str(), AT_FDCWD, cel.c_str(), RENAME_EXCHANGE);
        if (lepes == 0) {
            std::string kiszoritott;
            bool ott;
            const bool olvasva = csere_olvas(ideiglenes, CSERE_KORLAT, &kiszoritott, &ott);
            unlink(ideiglenes.c_str());
            if (olvasva && ott && kiszoritott != elvart.tartalom)
                return valtozott(kiszoritott, szoveg, elvart, mas);
            elvart.tartalom = szoveg;
            return Csere::KESZ;
        }
        // Not allowed over another user's list in a sticky folder: in place.
        if (errno == EPERM || errno == EACCES) {
            unlink(ideiglenes.c_str());
            return helyben(mi, fajl, cel, irhato, szoveg, elvart, mas);
        }
    }
    // A file system without exchange: a plain rename, which only the lock guards.
    if (lepes != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
        lepes = std::rename(ideiglenes.c_str(), cel.c_str());
    if (lepes == 0) {
        elvart.van = true;
        elvart.tartalom = szoveg;
        return Csere::KESZ; // the temporary file's lock goes only once it has its final name
    }
    const int hiba = errno;
    unlink(ideiglenes.c_str());
    csere_hiba(mi, fajl, uzenet_ok(hiba));
    return Csere::HIBA;
}

// No room for a new file (no block or no inode left, or the player's quota
// used up): the list itself may still be rewritten where it stands.
static bool hely_nincs(int hiba) { return hiba == ENOSPC || hiba == EDQUOT; }

// Whether `szoveg` fits in the room the list already has, so that a rewrite
// in place needs no new block on a full disk.
static bool befer(const struct stat &regi, const std::string &szoveg)
{
    const long long n = static_cast<long long>(szoveg.size());
    return n <= static_cast<long long>(regi.st_size) || n <= static_cast<long long>(regi.st_blocks) * 512;
}

Csere csere_ir(const char *mi, const char *fajl, const std::string &cel, const std::string &szoveg,
               Elvart &elvart, std::string *mas)
{
    Leiro irhato;
    struct stat regi;
    bool van;
    if (!regi_nyit(mi, fajl, cel, &irhato, &regi, &van))
        return Csere::HIBA;
    // A new file beside the old one, put in its place only when complete:
    // a crash or a full disk in the middle never costs the old list.
    std::string ideiglenes;
    Leiro uj;
    uj.fd = ideiglenes_nyit(cel, &ideiglenes);
    if (uj.fd < 0) {
        const int hiba = errno;
        if (van && (hiba == EACCES || hiba == EPERM || hiba == EROFS ||
                    (hely_nincs(hiba) && befer(regi, szoveg))))
            return helyben(mi, fajl, cel, irhato.fd, szoveg, elvart, mas);
        csere_hiba(mi, fajl, uzenet_ok(hiba));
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
    // Written while only this user can open it; an existing list's mode (a
    // new one's: jog_uj_mod) is given just before it takes the list's place.
    const mode_t mod = van ? regi.st_mode & 07777 : jog_uj_mod(cel);
    const bool jo = csere_kiir(uj.fd, szoveg) && fchmod(uj.fd, mod) == 0 && fsync(uj.fd) == 0;
    if (!jo) {
        const int hiba = errno;
        unlink(ideiglenes.c_str());
        if (van && hely_nincs(hiba) && befer(regi, szoveg))
            return helyben(mi, fajl, cel, irhato.fd, szoveg, elvart, mas);
        csere_hiba(mi, fajl, uzenet_ok(hiba));
        return Csere::HIBA;
    }
    return helyere(mi, fajl, cel, ideiglenes, irhato.fd, van, szoveg, elvart, mas);
}
