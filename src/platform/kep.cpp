#include "kep.h"

#include "bmp.h"
#include "munkamappa.h"
#include "fajl.h"
#include "uzenet.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <vector>

#include <sys/stat.h>

std::string kep_utvonal(const char *fajlnev)
{
    std::string utvonal = ADAT_MAPPA;
    utvonal += OTHER_PATH_SEPARATOR;
    utvonal += fajlnev;
    return utvonal;
}

// A refused picture is told about once per run, not once per frame.
static void kep_elutasitva(const char *utvonal, const char *miert)
{
    static std::set<std::string> mar_szolt;
    if (mar_szolt.insert(utvonal).second)
        std::fprintf(stderr, _("akasztofa: the picture cannot be used (%s): %s\n"), utvonal, miert);
}

// The loader behind kep_betolt_ut; *forras is the file decoded (valid when
// a picture is returned).
static BITMAP *betolt(const char *utvonal, struct stat *forras)
{
    // Without blocking (a FIFO must not stop the game) and regular files only.
    struct stat &st = *forras;
    Leiro fd;
    fd.fd = fajl_nyit(utvonal, &st);
    if (fd.fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            kep_elutasitva(utvonal, uzenet_ok(errno));
        return nullptr; // a missing picture is simply not drawn
    }
    // The header first; the file must hold as many bytes as it promises.
    std::vector<unsigned char> fejlec(BMP_FEJLEC_BAJT);
    fejlec.resize(static_cast<std::size_t>(std::max<ssize_t>(0, fajl_olvas(fd.fd, fejlec.data(), fejlec.size()))));
    BmpFejlec f;
    const char *hiba = bmp_hiba(fejlec, &f);
    if (!hiba && st.st_size < f.kell)
        hiba = _("shorter than its header says");
    BITMAP *kep = hiba ? nullptr : bmp_dekodol(fd.fd, f, &hiba);
    if (hiba)
        kep_elutasitva(utvonal, hiba);
    return kep;
}

BITMAP *kep_betolt_ut(const char *utvonal)
{
    struct stat forras;
    return betolt(utvonal, &forras);
}

BITMAP *kep_betolt(const char *fajlnev) { return kep_betolt_ut(kep_utvonal(fajlnev).c_str()); }

// The pictures loaded by kep_frissit that are still alive, with the file
// each came from and the number of their load. A handful at a time: a
// screen's own pictures.

struct Forras {
    BITMAP *kep;
    std::string utvonal;
    dev_t dev;
    ino_t ino;
    off_t meret;
    timespec mtim, ctim; // ctime too: it moves with any write, whatever mtime is set to
    unsigned long sorszam;
};
static std::vector<Forras> forrasok;
static unsigned long betoltesek = 0; // loads by kep_frissit so far

static bool ugyanakkor(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

static std::vector<Forras>::iterator forras(const BITMAP *kep)
{
    return std::find_if(forrasok.begin(), forrasok.end(),
                        [kep](const Forras &f) { return f.kep == kep; });
}

bool kep_frissit_ut(BITMAP *&kep, const char *utvonal)
{
    if (kep) {
        const auto f = forras(kep);
        struct stat st;
        if (f != forrasok.end() && f->utvonal == utvonal && stat(utvonal, &st) == 0 &&
            st.st_dev == f->dev && st.st_ino == f->ino && st.st_size == f->meret &&
            ugyanakkor(st.st_mtim, f->mtim) && ugyanakkor(st.st_ctim, f->ctim))
            return false;
    }
    const bool volt = kep != nullptr;
    kep_elenged(kep);
    struct stat st;
    kep = betolt(utvonal, &st);
    if (kep)
        forrasok.push_back({kep, utvonal, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim,
                            ++betoltesek});
    return volt || kep;
}

bool kep_frissit(BITMAP *&kep, const char *fajlnev)
{
    return kep_frissit_ut(kep, kep_utvonal(fajlnev).c_str());
}

unsigned long kep_sorszam(const BITMAP *kep)
{
    const auto f = forras(kep);
    return kep && f != forrasok.end() ? f->sorszam : 0;
}

void kep_elenged(BITMAP *&kep)
{
    if (kep) {
        const auto f = forras(kep);
        if (f != forrasok.end())
            forrasok.erase(f);
        destroy_bitmap(kep);
        kep = nullptr;
    }
}
