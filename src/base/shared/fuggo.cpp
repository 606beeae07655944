#include "fuggo.h"

#include "csere.h"
#include "fajl.h"
#include "ideiglenes.h"
#include "jog.h"
#include "utvonal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>

#include <fcntl.h>
#include <unistd.h>

// A pending result is one short line.
constexpr long long FUGGO_KORLAT = 4096;

bool fuggo_letrehoz(const std::string &cel, const Bejegyzes &e)
{
    // Written under a temporary name first, so that a holder never reads half
    // a line. It takes the list's group and mode, so that the players who may
    // write the list may also enter it (see fuggo_valaszt).
    // Only this user can open it until it is written; its mode comes after.
    std::string ideiglenes;
    Leiro fd;
    fd.fd = ideiglenes_nyit(cel, &ideiglenes);
    if (fd.fd < 0)
        return false;
    struct stat lista;
    mode_t mod = jog_uj_mod(cel);
    if (lstat(cel.c_str(), &lista) == 0) {
        (void)!fchown(fd.fd, static_cast<uid_t>(-1), lista.st_gid); // not a member: the check below refuses it
        mod = lista.st_mode & 0666;
    }
    if (!csere_kiir(fd.fd, toplista_sor(e)) || fchmod(fd.fd, mod) != 0 || fsync(fd.fd) != 0) {
        unlink(ideiglenes.c_str());
        return false;
    }
    for (int proba = 0; proba < 100; proba++) {
        const std::string vegleges = utvonal_veletlen(cel, FUGGO_JEL);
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

std::vector<Fuggo> fuggo_valaszt(const std::string &cel, FuggoCel mire, std::string *ketnevu)
{
    struct stat lista, mst;
    const bool van = lstat(cel.c_str(), &lista) == 0;
    const std::string mappa = utvonal_mappa(cel);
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
    for (const std::string &ut : utvonal_mintas(cel, FUGGO_JEL)) {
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
                                                   : (irhat[x.st.st_uid] = jog_irhatja(x.st.st_uid, lista)));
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

bool fuggo_olvas(const Fuggo &f, Bejegyzes *e)
{
    // The name may have been given to another file since it was chosen.
    struct stat st;
    Leiro fd;
    fd.fd = fajl_nyit(f.ut.c_str(), &st, Link::NEM_KOVET);
    if (fd.fd < 0 || st.st_nlink != 1 || !utvonal_ugyanaz(st, f.st) || st.st_uid != f.st.st_uid)
        return false;
    std::string sor;
    return fajl_mind_olvas(fd.fd, FUGGO_KORLAT, &sor) && toplista_bejegyzes(sor, e);
}

void fuggo_torol(const std::string &ut)
{
    // Only the name goes: nothing is ever emptied or cut through a name in
    // a shared folder.
    unlink(ut.c_str());
}
