// Picture loading: what the loader refuses before the library's BMP reader
// sees it, and that a refusal is told once per file.
#include "allegro_fixture.h"

#include "grafika.h"
#include "kep.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void le32(std::string &b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = static_cast<char>(v >> (8 * i));
}

void le16(std::string &b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<char>(v);
    b[at + 1] = static_cast<char>(v >> 8);
}

// A Windows 3 BMP header claiming w x h at `bits` bits, followed by
// `adat` bytes of pixels (0x7f), whatever the header says.
std::string bmp(std::int32_t w, std::int32_t h, int bits, std::size_t adat, int tomorites = 0)
{
    std::string b(54 + adat, '\x7f');
    b[0] = 'B';
    b[1] = 'M';
    le32(b, 2, static_cast<std::uint32_t>(b.size()));
    le32(b, 6, 0);
    le32(b, 10, 54);
    le32(b, 14, 40);
    le32(b, 18, static_cast<std::uint32_t>(w));
    le32(b, 22, static_cast<std::uint32_t>(h));
    le16(b, 26, 1);
    le16(b, 28, static_cast<std::uint16_t>(bits));
    le32(b, 30, static_cast<std::uint32_t>(tomorites));
    for (int i = 34; i < 54; i++)
        b[i] = 0;
    return b;
}

// The honest pixel bytes of a w x h picture at `bits` bits (rows padded to 4 bytes).
std::size_t pixelbajt(int w, int h, int bits) { return static_cast<std::size_t>((w * bits + 31) / 32 * 4) * h; }

// A paletted w x h picture whose palette holds `szinek` entries, every one
// of them grey 0x7f, as are all its pixel bytes.
std::string palettas(int w, int h, int bits, int szinek)
{
    std::string b = bmp(w, h, bits, 4 * szinek + pixelbajt(w, h, bits));
    le32(b, 10, 54 + 4 * szinek);
    return b;
}

std::size_t sorok(const std::string &s) { return std::count(s.begin(), s.end(), '\n'); }

class Kepbetoltes : public MunkaTeszt {};

} // namespace

// The header is checked by our own writer's honest pictures first, so a
// refusal below is the lie's doing, not the writer's.
TEST_F(Kepbetoltes, BecsuletesFejlecuKepBetoltodik)
{
    struct Eset {
        const char *nev;
        int w, h, bits;
        int szinek; // palette entries, for 8 bits and fewer
    };
    const Eset esetek[] = {
        {"2 x 2, 24 bit", 2, 2, 24, 0},
        {"3 x 5, 24 bit (paddolt sorok)", 3, 5, 24, 0},
        {"2048 x 1, 32 bit", 2048, 1, 32, 0},
        {"1 x 2048, 24 bit", 1, 2048, 24, 0},
        {"5 x 3, 1 bit, 2 szin", 5, 3, 1, 2},
        {"5 x 3, 4 bit, 16 szin", 5, 3, 4, 16},
        {"5 x 3, 8 bit, 256 szin", 5, 3, 8, 256},
    };
    mkdir("Data", 0755);
    for (const Eset &e : esetek) {
        fajl_ir("Data/jo.bmp", e.bits <= 8 ? palettas(e.w, e.h, e.bits, e.szinek)
                                           : bmp(e.w, e.h, e.bits, pixelbajt(e.w, e.h, e.bits)));
        testing::internal::CaptureStderr();
        BITMAP *k = kep_betolt("jo.bmp");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << e.nev;
        ASSERT_NE(k, nullptr) << e.nev;
        EXPECT_EQ(k->w, e.w) << e.nev;
        EXPECT_EQ(k->h, e.h) << e.nev;
        // A palette keeps 6 bits a channel, which the library scales back up.
        const int szurke = e.bits <= 8 ? _rgb_scale_6[0x7f / 4] : 0x7f;
        EXPECT_EQ(rgb(k, e.w - 1, e.h - 1), rgb(szurke, szurke, szurke)) << e.nev;
        kep_elenged(k);
    }
    // And the library's own writer's picture, as the test pictures are made.
    tesztkep("sajat.bmp", 35, 35, makecol(10, 200, 30));
    BITMAP *k = kep_betolt("sajat.bmp");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(rgb(k, 34, 0), rgb(10, 200, 30));
    kep_elenged(k);
}

// Each lying picture is refused (no picture, no sanitizer report, no
// gigabytes), with exactly one line on standard error per file however
// often it is loaded.
TEST_F(Kepbetoltes, HazugFejlecetElutasitEgySorral)
{
    struct Eset {
        const char *nev;
        std::string tartalom;
    };
    std::string rle = bmp(2, 2, 8, 1024 + 64, 1); // runs of 255 pixels into 2-pixel rows
    le32(rle, 10, 54 + 1024);
    for (std::size_t i = 54 + 1024; i + 1 < rle.size(); i += 2) {
        rle[i] = static_cast<char>(255);
        rle[i + 1] = 7;
    }
    std::string messze = bmp(2, 2, 24, 16);
    le32(messze, 10, 0xfffffff0u); // the pixels "start" 4 GB in
    std::string ismeretlen = bmp(2, 2, 24, 16);
    le32(ismeretlen, 14, 1000);
    const Eset esetek[] = {
        {"65536 x 21846 (a bajtszam 32 biten korbefordul)", bmp(65536, 21846, 24, 64)},
        {"65536 x 65536, 32 bit (pontosan 2^32 * 4)", bmp(65536, 65536, 32, 64)},
        {"2^31-1 x 1", bmp(2147483647, 1, 24, 64)},
        {"1 x 2^31-1", bmp(1, 2147483647, 24, 64)},
        {"negativ szelesseg", bmp(-4, 4, 24, 64)},
        {"negativ magassag", bmp(4, -4, 24, 64)},
        {"-2^31 magassag", bmp(4, -2147483647 - 1, 24, 64)},
        {"nulla szelesseg", bmp(0, 4, 24, 64)},
        {"nulla magassag", bmp(4, 0, 24, 64)},
        {"4097 x 1 (a teljes adattal)", bmp(4097, 1, 24, pixelbajt(4097, 1, 24))},
        // Sides the 800 x 600 screen could never show, each with all its pixels.
        {"2049 x 1, 24 bit", bmp(2049, 1, 24, pixelbajt(2049, 1, 24))},
        {"1 x 2049, 24 bit", bmp(1, 2049, 24, pixelbajt(1, 2049, 24))},
        {"4096 x 4096, 1 bit", palettas(4096, 4096, 1, 2)},
        // Palettes shorter than the depth needs: the library would read
        // colours that the file never gave.
        {"1 bit, 1 szin", palettas(8, 2, 1, 1)},
        {"4 bit, 2 szin", palettas(8, 2, 4, 2)},
        {"4 bit, 15 szin", palettas(8, 2, 4, 15)},
        {"8 bit, 16 szin", palettas(8, 2, 8, 16)},
        {"8 bit, 255 szin", palettas(8, 2, 8, 255)},
        {"4 bit, paletta nelkul", palettas(8, 2, 4, 0)},
        {"csonka pixeladat", bmp(100, 100, 24, pixelbajt(100, 100, 24) - 1)},
        {"csonka fejlec", bmp(2, 2, 24, 0).substr(0, 40)},
        {"csak a BM", "BM"},
        {"ures fajl", ""},
        {"RLE8 a soron tuli futasokkal", rle},
        {"ismeretlen bitmelyseg", bmp(2, 2, 7, 64)},
        {"adateltolas 4 GB-nal", messze},
        {"ismeretlen fejlecmeret", ismeretlen},
    };
    mkdir("Data", 0755);
    for (const Eset &e : esetek) {
        fajl_ir("Data/hazug.bmp", e.tartalom);
        // A new name per case: the one-line-per-file memory lasts the whole run.
        const std::string nev = "hazug-" + std::to_string(&e - esetek) + ".bmp";
        ASSERT_EQ(rename("Data/hazug.bmp", ("Data/" + nev).c_str()), 0);
        testing::internal::CaptureStderr();
        BITMAP *k1 = kep_betolt(nev.c_str());
        BITMAP *k2 = kep_betolt(nev.c_str());
        const std::string hiba = testing::internal::GetCapturedStderr();
        EXPECT_EQ(k1, nullptr) << e.nev;
        EXPECT_EQ(k2, nullptr) << e.nev;
        kep_elenged(k1);
        kep_elenged(k2);
        EXPECT_EQ(sorok(hiba), 1u) << e.nev << ": " << hiba;
        EXPECT_NE(hiba.find(nev), std::string::npos) << e.nev << ": " << hiba;
    }
}

// Files that are no pictures at all: a missing one is silent (it is simply
// not drawn); a FIFO, a folder or an endless device is refused at once,
// without blocking or reading for ever.
TEST_F(Kepbetoltes, KulonlegesFajlokNemAkasztjakMeg)
{
    struct Eset {
        const char *nev;
        const char *fajl;
        bool szol; // one line on standard error
    };
    mkdir("Data", 0755);
    ASSERT_EQ(mkfifo("Data/fifo.bmp", 0644), 0);
    ASSERT_EQ(mkdir("Data/mappa.bmp", 0755), 0);
    ASSERT_EQ(symlink("/dev/zero", "Data/nulla.bmp"), 0);
    ASSERT_EQ(symlink("/dev/urandom", "Data/veletlen.bmp"), 0);
    const Eset esetek[] = {
        {"hianyzo kep", "nincs.bmp", false},
        {"FIFO", "fifo.bmp", true},
        {"mappa", "mappa.bmp", true},
        {"link a /dev/zero-ra", "nulla.bmp", true},
        {"link a /dev/urandom-ra", "veletlen.bmp", true},
    };
    for (const Eset &e : esetek) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(kep_betolt(e.fajl), nullptr) << e.nev;
        EXPECT_EQ(kep_betolt(e.fajl), nullptr) << e.nev;
        const std::string hiba = testing::internal::GetCapturedStderr();
        EXPECT_EQ(sorok(hiba), e.szol ? 1u : 0u) << e.nev << ": " << hiba;
    }
}
