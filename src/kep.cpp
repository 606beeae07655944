#include "kep.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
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
// outside the bitmap. So a picture's header is read first and checked
// against these bounds and the file's real length, and only then is the
// same open file decoded, never read past the pixels its header promised.

// The screen is 800 x 600: a longer side is no picture of the game, and a
// 4096 x 4096 one takes over a second to decode.
constexpr std::int64_t KEP_MAX_OLDAL = 2048;                  // pixels, per side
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
    // The library takes the palette to be everything between the header and
    // the pixels; an index past its end would read a colour never written.
    const std::int64_t szinek = (kezdet - 14 - fejmeret) / (fejmeret == 40 ? 4 : 3);
    if (bitek <= 8 && szinek < (std::int64_t{1} << bitek))
        return "rovid paletta";
    *kell = kezdet + sor * h;
    return nullptr;
}

// The checked file as the library's file interface reads it: straight from
// the open descriptor through a buffer of our own, and never past the end
// of the pixels that the header promised.
struct Olvaso {
    int fd;
    std::int64_t maradt; // bytes the decoder may still read
    unsigned char puffer[64 * 1024];
    int pos, n;
};
static bool tolt(Olvaso &o)
{
    if (o.pos < o.n)
        return true;
    const std::int64_t kell = std::min<std::int64_t>(o.maradt, sizeof o.puffer);
    ssize_t k;
    do
        k = kell > 0 ? read(o.fd, o.puffer, static_cast<std::size_t>(kell)) : 0;
    while (k < 0 && errno == EINTR);
    o.pos = 0;
    o.n = k > 0 ? static_cast<int>(k) : 0;
    o.maradt -= o.n;
    return o.n > 0;
}
static int ol_zar(void *) { return 0; }
static int ol_getc(void *u)
{
    Olvaso &o = *static_cast<Olvaso *>(u);
    return tolt(o) ? o.puffer[o.pos++] : EOF;
}
static int ol_ungetc(int c, void *u)
{
    Olvaso &o = *static_cast<Olvaso *>(u);
    if (o.pos == 0)
        return EOF;
    o.puffer[--o.pos] = static_cast<unsigned char>(c);
    return c;
}
static long ol_olvas(void *cel, long n, void *u)
{
    Olvaso &o = *static_cast<Olvaso *>(u);
    long kesz = 0;
    while (kesz < n && tolt(o)) {
        const long k = std::min<long>(n - kesz, o.n - o.pos);
        std::memcpy(static_cast<unsigned char *>(cel) + kesz, o.puffer + o.pos, k);
        o.pos += static_cast<int>(k);
        kesz += k;
    }
    return kesz;
}
static int ol_putc(int, void *) { return EOF; }
static long ol_ir(const void *, long, void *) { return 0; }
static int ol_ugrik(void *u, int eltolas) // forward only, as the decoder skips to the pixels
{
    for (; eltolas > 0; eltolas--)
        if (ol_getc(u) == EOF)
            return -1;
    return eltolas < 0 ? -1 : 0;
}
static int ol_veg(void *u)
{
    Olvaso &o = *static_cast<Olvaso *>(u);
    return !tolt(o);
}
static int ol_hiba(void *) { return 0; }
static PACKFILE_VTABLE olvaso_vtable = {ol_zar, ol_getc, ol_ungetc, ol_olvas, ol_putc,
                                        ol_ir,  ol_ugrik, ol_veg, ol_hiba};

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
    // The header first; the file must hold as many bytes as it promises.
    std::vector<unsigned char> fejlec(54);
    std::size_t van = 0;
    while (van < fejlec.size()) {
        const ssize_t n = read(fd, fejlec.data() + van, fejlec.size() - van);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        van += static_cast<std::size_t>(n);
    }
    fejlec.resize(van);
    std::int64_t kell = 0;
    const char *hiba = bmp_hiba(fejlec, &kell);
    if (!hiba && st.st_size < kell)
        hiba = "rovidebb, mint a fejlece mondja";
    if (hiba || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        kep_elutasitva(utvonal, hiba ? hiba : std::strerror(errno));
        return nullptr;
    }
    // The 64 KiB buffer lives on the heap, not on the stack of every load.
    const auto o = std::make_unique<Olvaso>();
    o->fd = fd;
    o->maradt = kell;
    PACKFILE *pf = pack_fopen_vtable(&olvaso_vtable, o.get());
    // A palette of our own, cleared: the library reads all 256 entries to
    // convert a 1- or 4-bit picture, even those the file cannot hold.
    PALETTE paletta;
    std::memset(paletta, 0, sizeof paletta);
    BITMAP *kep = pf ? load_bmp_pf(pf, paletta) : nullptr;
    if (pf)
        pack_fclose(pf);
    close(fd);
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
