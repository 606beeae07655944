#include "bmp.h"

#include "fajl.h"
#include "uzenet.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

// The library's BMP reader trusts the header: a width x height whose byte
// count wraps round an int, or run lengths past the row, make it write
// outside the bitmap. So a picture's header is checked first against the
// bounds below and the file's real length, and only then is the same open
// file decoded. BMP_MAX_OLDAL: a 4096 x 4096 picture takes most of a second.

constexpr std::int64_t BMP_MAX_PIXELBAJT = 64LL * 1024 * 1024; // the pixel data in the file
constexpr std::int64_t BMP_MAX_ELTOLAS = 64 * 1024; // where the pixels start: headers and palette
constexpr std::size_t BMP_PUFFER = 64 * 1024;     // bytes read from a picture file at a time

static std::uint32_t le32(const unsigned char *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
static int le16(const unsigned char *p) { return p[0] | (p[1] << 8); }

const char *bmp_hiba(const std::vector<unsigned char> &fajl, BmpFejlec *f)
{
    const unsigned char *b = fajl.data();
    if (fajl.size() < 2 || b[0] != 'B' || b[1] != 'M')
        return _("not a BMP");
    if (fajl.size() < 26)
        return _("truncated header");
    const std::uint32_t fejmeret = le32(b + 14);
    std::int64_t w, h;
    int bitek, tomorites = 0;
    if (fejmeret == 40) { // Windows 3
        if (fajl.size() < BMP_FEJLEC_BAJT)
            return _("truncated header");
        w = static_cast<std::int32_t>(le32(b + 18));
        h = static_cast<std::int32_t>(le32(b + 22));
        bitek = le16(b + 28);
        tomorites = static_cast<int>(le32(b + 30));
    } else if (fejmeret == 12) { // OS/2
        w = le16(b + 18);
        h = le16(b + 20);
        bitek = le16(b + 24);
    } else {
        return _("unknown header");
    }
    if (w <= 0 || h <= 0)
        return _("zero or negative size");
    if (w > BMP_MAX_OLDAL || h > BMP_MAX_OLDAL)
        return _("size too large");
    if (bitek != 1 && bitek != 4 && bitek != 8 && bitek != 16 && bitek != 24 && bitek != 32)
        return _("unknown colour depth");
    // Plain rows only, or bit fields for 16 and 32 bits: the run-length
    // decoder writes wherever the runs say.
    if (tomorites != 0 && !(tomorites == 3 && (bitek == 16 || bitek == 32)))
        return _("compressed picture");
    const std::int64_t sor = (w * bitek + 31) / 32 * 4;
    if (sor * h > BMP_MAX_PIXELBAJT)
        return _("too many pixels");
    const std::int64_t kezdet = le32(b + 10);
    if (kezdet < 14 + static_cast<std::int64_t>(fejmeret) || kezdet > BMP_MAX_ELTOLAS)
        return _("bad offset of the pixel data");
    // The library takes the palette to be everything between the header and
    // the pixels; an index past its end would read a colour never written.
    const std::int64_t szinek = (kezdet - 14 - fejmeret) / (fejmeret == 40 ? 4 : 3);
    if (bitek <= 8 && szinek < (std::int64_t{1} << bitek))
        return _("short palette");
    f->kell = kezdet + sor * h;
    f->kezdet = kezdet;
    f->w = static_cast<int>(w);
    f->h = static_cast<int>(h);
    f->bitek = bitek;
    f->windows3 = fejmeret == 40;
    f->tomoritetlen = tomorites == 0;
    return nullptr;
}

// Plain 24-bit rows (bottom up, each padded to 4 bytes) straight into a
// 32-bit bitmap: the pixels the library's reader and its conversion give,
// at a fraction of the time and without its 24-bit copy in between. NULL
// when the file ends early (it was cut short since its length was checked).
static BITMAP *bmp24_dekodol(int fd, const BmpFejlec &f)
{
    if (lseek(fd, f.kezdet, SEEK_SET) != f.kezdet)
        return nullptr;
    BITMAP *kep = create_bitmap_ex(32, f.w, f.h);
    if (!kep)
        return nullptr;
    const std::size_t sor = (static_cast<std::size_t>(f.w) * 3 + 3) / 4 * 4;
    const std::size_t egyszerre = std::max<std::size_t>(1, BMP_PUFFER / sor); // rows per read
    const auto puffer = std::make_unique<unsigned char[]>(sor * egyszerre);
    for (int y = f.h - 1; y >= 0;) {
        const std::size_t n = std::min<std::size_t>(egyszerre, static_cast<std::size_t>(y) + 1);
        if (fajl_olvas(fd, puffer.get(), n * sor) != static_cast<ssize_t>(n * sor)) {
            destroy_bitmap(kep);
            return nullptr;
        }
        for (std::size_t k = 0; k < n; k++, y--) {
            const unsigned char *p = puffer.get() + k * sor;
            std::uint32_t *cel = reinterpret_cast<std::uint32_t *>(kep->line[y]);
            for (int px = 0; px < f.w; px++, p += 3) // blue, green, red
                cel[px] = (static_cast<std::uint32_t>(p[2]) << _rgb_r_shift_32) |
                          (static_cast<std::uint32_t>(p[1]) << _rgb_g_shift_32) |
                          (static_cast<std::uint32_t>(p[0]) << _rgb_b_shift_32);
        }
    }
    return kep;
}

// The checked file as the library's file interface reads it: straight from
// the open descriptor through a buffer of our own, and never past the end
// of the pixels that the header promised.
struct BmpForras {
    int fd;
    std::int64_t maradt; // bytes the decoder may still read
    unsigned char puffer[BMP_PUFFER];
    int pos, n;
};
static bool tolt(BmpForras &o)
{
    if (o.pos < o.n)
        return true;
    const std::int64_t kell = std::min<std::int64_t>(o.maradt, sizeof o.puffer);
    const ssize_t k = kell > 0 ? fajl_olvas(o.fd, o.puffer, static_cast<std::size_t>(kell)) : 0;
    o.pos = 0;
    o.n = k > 0 ? static_cast<int>(k) : 0;
    o.maradt -= o.n;
    return o.n > 0;
}
static int ol_zar(void *) { return 0; }
static int ol_getc(void *u)
{
    BmpForras &o = *static_cast<BmpForras *>(u);
    return tolt(o) ? o.puffer[o.pos++] : EOF;
}
static int ol_ungetc(int c, void *u)
{
    BmpForras &o = *static_cast<BmpForras *>(u);
    if (o.pos == 0)
        return EOF;
    o.puffer[--o.pos] = static_cast<unsigned char>(c);
    return c;
}
static long ol_olvas(void *cel, long n, void *u)
{
    BmpForras &o = *static_cast<BmpForras *>(u);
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
    BmpForras &o = *static_cast<BmpForras *>(u);
    return !tolt(o);
}
static int ol_hiba(void *) { return 0; }
static PACKFILE_VTABLE leiro_vtable = {ol_zar, ol_getc, ol_ungetc, ol_olvas, ol_putc,
                                        ol_ir,  ol_ugrik, ol_veg, ol_hiba};

// Plain 24-bit pictures (every picture of the game) straight into a 32-bit
// bitmap; anything else through the library's reader, given no byte past
// the pixels.
BITMAP *bmp_dekodol(int fd, const BmpFejlec &f, const char **hiba)
{
    *hiba = nullptr;
    // Every picture of the game is plain 24-bit; anything else goes to the library.
    if (f.windows3 && f.tomoritetlen && f.bitek == 24 && get_color_depth() == 32 &&
        (get_color_conversion() & COLORCONV_24_TO_32)) {
        BITMAP *kep = bmp24_dekodol(fd, f);
        if (!kep)
            *hiba = _("shorter than its header says");
        return kep;
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        *hiba = uzenet_ok(errno);
        return nullptr;
    }
    // The reader's buffer lives on the heap, not on the stack of every load.
    const auto o = std::make_unique<BmpForras>();
    o->fd = fd;
    o->maradt = f.kell;
    PACKFILE *pf = pack_fopen_vtable(&leiro_vtable, o.get());
    // A palette of our own, cleared: the library reads all 256 entries to
    // convert a 1- or 4-bit picture, even those the file cannot hold.
    PALETTE paletta;
    std::memset(paletta, 0, sizeof paletta);
    BITMAP *kep = pf ? load_bmp_pf(pf, paletta) : nullptr;
    if (pf)
        pack_fclose(pf);
    return kep;
}
