#include "kep.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string adat_utvonal(const char *fajlnev)
{
    std::string utvonal = "Data";
    utvonal += OTHER_PATH_SEPARATOR;
    utvonal += fajlnev;
    return utvonal;
}

// ---- Picture loading -----------------------------------------------------------
// The library's BMP reader trusts the header: a width x height whose byte
// count wraps round an int, or run lengths past the row, make it write
// outside the bitmap. So a picture is read whole into memory first, its
// header is checked against these bounds and the bytes actually there, and
// only then is it decoded, from that same memory.

constexpr std::int64_t KEP_MAX_OLDAL = 4096;                  // pixels, per side
constexpr std::int64_t KEP_MAX_PIXELBAJT = 64LL * 1024 * 1024; // the pixel data in the file
constexpr std::int64_t KEP_MAX_ELTOLAS = 64 * 1024; // where the pixels start: headers and palette

static std::uint32_t le32(const unsigned char *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
static int le16(const unsigned char *p) { return p[0] | (p[1] << 8); }

// Why the library must not see this BMP's header, or nullptr when it may;
// then *kell is the file's length up to the end of its pixels.
static const char *bmp_hiba(const std::vector<unsigned char> &fajl, std::int64_t *kell)
{
    const unsigned char *b = fajl.data();
    if (fajl.size() < 2 || b[0] != 'B' || b[1] != 'M')
        return "nem BMP";
    if (fajl.size() < 26)
        return "csonka fejlec";
    const std::uint32_t fejmeret = le32(b + 14);
    std::int64_t w, h;
    int bitek, tomorites = 0;
    if (fejmeret == 40) { // Windows 3
        if (fajl.size() < 54)
            return "csonka fejlec";
        w = static_cast<std::int32_t>(le32(b + 18));
        h = static_cast<std::int32_t>(le32(b + 22));
        bitek = le16(b + 28);
        tomorites = static_cast<int>(le32(b + 30));
    } else if (fejmeret == 12) { // OS/2
        w = le16(b + 18);
        h = le16(b + 20);
        bitek = le16(b + 24);
    } else {
        return "ismeretlen fejlec";
    }
    if (w <= 0 || h <= 0)
        return "nulla vagy negativ meret";
    if (w > KEP_MAX_OLDAL || h > KEP_MAX_OLDAL)
        return "tul nagy meret";
    if (bitek != 1 && bitek != 4 && bitek != 8 && bitek != 16 && bitek != 24 && bitek != 32)
        return "ismeretlen szinmelyseg";
    // Plain rows only, or bit fields for 16 and 32 bits: the run-length
    // decoder writes wherever the runs say.
    if (tomorites != 0 && !(tomorites == 3 && (bitek == 16 || bitek == 32)))
        return "tomoritett kep";
    const std::int64_t sor = (w * bitek + 31) / 32 * 4;
    if (sor * h > KEP_MAX_PIXELBAJT)
        return "tul sok pixel";
    const std::int64_t kezdet = le32(b + 10);
    if (kezdet < 14 + static_cast<std::int64_t>(fejmeret) || kezdet > KEP_MAX_ELTOLAS)
        return "hibas adateltolas";
    *kell = kezdet + sor * h;
    return nullptr;
}

// The picture bytes in memory, as the library's file interface reads them.
struct Memoria {
    const unsigned char *p;
    long n, pos;
};
static int mem_zar(void *) { return 0; }
static int mem_getc(void *u)
{
    Memoria *m = static_cast<Memoria *>(u);
    return m->pos < m->n ? m->p[m->pos++] : EOF;
}
static int mem_ungetc(int c, void *u)
{
    Memoria *m = static_cast<Memoria *>(u);
    if (m->pos == 0)
        return EOF;
    m->pos--;
    return c;
}
static long mem_olvas(void *cel, long n, void *u)
{
    Memoria *m = static_cast<Memoria *>(u);
    const long k = std::min(n, m->n - m->pos);
    std::memcpy(cel, m->p + m->pos, k);
    m->pos += k;
    return k;
}
static int mem_putc(int, void *) { return EOF; }
static long mem_ir(const void *, long, void *) { return 0; }
static int mem_ugrik(void *u, int eltolas) // relative, as pack_fseek is
{
    Memoria *m = static_cast<Memoria *>(u);
    if (eltolas < 0 || eltolas > m->n - m->pos)
        return -1;
    m->pos += eltolas;
    return 0;
}
static int mem_veg(void *u)
{
    const Memoria *m = static_cast<const Memoria *>(u);
    return m->pos >= m->n;
}
static int mem_hiba(void *) { return 0; }
static PACKFILE_VTABLE memoria_vtable = {mem_zar, mem_getc, mem_ungetc, mem_olvas, mem_putc,
                                         mem_ir,  mem_ugrik, mem_veg,   mem_hiba};

// A refused picture is told about once per run, not once per frame.
static void kep_elutasitva(const char *utvonal, const char *miert)
{
    static std::set<std::string> mar_szolt;
    if (mar_szolt.insert(utvonal).second)
        std::fprintf(stderr, "akasztofa: a kep nem hasznalhato (%s): %s\n", utvonal, miert);
}

BITMAP *kep_betolt_ut(const char *utvonal)
{
    // Without blocking (a FIFO must not stop the game) and regular files only.
    const int fd = open(utvonal, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            kep_elutasitva(utvonal, std::strerror(errno));
        return nullptr; // a missing picture is simply not drawn
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        kep_elutasitva(utvonal, "nem kozonseges fajl");
        return nullptr;
    }
    // The header first, then as many bytes as it promises (never more than the bounds allow).
    std::vector<unsigned char> fajl(54);
    std::size_t van = 0;
    std::int64_t kell = 0;
    const char *hiba = nullptr;
    for (int lepes = 0; lepes < 2 && !hiba; lepes++) {
        while (van < fajl.size()) {
            const ssize_t n = read(fd, fajl.data() + van, fajl.size() - van);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            van += static_cast<std::size_t>(n);
        }
        fajl.resize(van);
        hiba = bmp_hiba(fajl, &kell);
        if (!hiba && static_cast<std::int64_t>(van) < kell)
            fajl.resize(static_cast<std::size_t>(kell)); // the rest, in the second step
    }
    if (!hiba && static_cast<std::int64_t>(van) < kell)
        hiba = "rovidebb, mint a fejlece mondja";
    close(fd);
    if (hiba) {
        kep_elutasitva(utvonal, hiba);
        return nullptr;
    }
    Memoria m{fajl.data(), static_cast<long>(fajl.size()), 0};
    PACKFILE *pf = pack_fopen_vtable(&memoria_vtable, &m);
    if (!pf)
        return nullptr;
    BITMAP *kep = load_bmp_pf(pf, nullptr);
    pack_fclose(pf);
    return kep;
}

BITMAP *kep_betolt(const char *fajlnev) { return kep_betolt_ut(adat_utvonal(fajlnev).c_str()); }

void kep_elenged(BITMAP *&kep)
{
    if (kep) {
        destroy_bitmap(kep);
        kep = nullptr;
    }
}
