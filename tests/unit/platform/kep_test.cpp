// Picture loading: what the loader refuses before anything decodes it, that
// a refusal is told once per file, that its own 24-bit decoder gives the
// library's pixels, and that a refresh decodes a file only when it changed.
#include "allegro_fixture.h"

#include "grafika.h"
#include "kep.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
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

// A 32-bit picture with bit-field masks (BI_BITFIELDS) after the header:
// red, green and blue in the usual places.
std::string bitmezos(int w, int h)
{
    std::string b = bmp(w, h, 32, 12 + pixelbajt(w, h, 32), 3);
    le32(b, 10, 54 + 12);
    le32(b, 54, 0x00ff0000u);
    le32(b, 58, 0x0000ff00u);
    le32(b, 62, 0x000000ffu);
    return b;
}

// A w x h picture at `bits` (16 or more) whose pixels start `hely` bytes
// after the header: the bytes between are zero, the pixels 0x7f.
std::string hezagos(int w, int h, int bits, int hely)
{
    std::string b = bmp(w, h, bits, static_cast<std::size_t>(hely) + pixelbajt(w, h, bits));
    le32(b, 10, static_cast<std::uint32_t>(54 + hely));
    for (int i = 0; i < hely; i++)
        b[54 + i] = 0;
    return b;
}

// An OS/2 (12-byte header) 8-bit picture: a palette of 256 three-byte grey
// entries 0x7f, and pixels 0x7f.
std::string os2(int w, int h)
{
    std::string b(14 + 12 + 3 * 256 + pixelbajt(w, h, 8), '\x7f');
    b[0] = 'B';
    b[1] = 'M';
    le32(b, 2, static_cast<std::uint32_t>(b.size()));
    le32(b, 6, 0);
    le32(b, 10, 14 + 12 + 3 * 256);
    le32(b, 14, 12);
    le16(b, 18, static_cast<std::uint16_t>(w));
    le16(b, 20, static_cast<std::uint16_t>(h));
    le16(b, 22, 1);
    le16(b, 24, 8);
    return b;
}

std::size_t sorok(const std::string &s) { return std::count(s.begin(), s.end(), '\n'); }

class Kepbetoltes : public AllegroTest {};

} // namespace

// The header is checked by our own writer's honest pictures first, so a
// refusal below is the lie's doing, not the writer's.
TEST_F(Kepbetoltes, BecsuletesFejlecuKepBetoltodik)
{
    struct Eset {
        const char *nev;
        int w, h, bits;
        std::string tartalom;
    };
    // The plain picture of its size and depth, with a full palette of
    // `szinek` entries where it has one.
    const auto sima = [](int w, int h, int bits, int szinek = 0) {
        return bits <= 8 ? palettas(w, h, bits, szinek) : bmp(w, h, bits, pixelbajt(w, h, bits));
    };
    const Eset esetek[] = {
        {"2 x 2, 24 bit", 2, 2, 24, sima(2, 2, 24)},
        {"3 x 5, 24 bit (paddolt sorok)", 3, 5, 24, sima(3, 5, 24)},
        {"2048 x 1, 32 bit", 2048, 1, 32, sima(2048, 1, 32)},
        {"1 x 2048, 24 bit", 1, 2048, 24, sima(1, 2048, 24)},
        {"5 x 3, 1 bit, 2 szin", 5, 3, 1, sima(5, 3, 1, 2)},
        {"5 x 3, 4 bit, 16 szin", 5, 3, 4, sima(5, 3, 4, 16)},
        {"5 x 3, 8 bit, 256 szin", 5, 3, 8, sima(5, 3, 8, 256)},
        {"5 x 3, 8 bit, 260 hely a paletta es a pixelek kozott", 5, 3, 8, sima(5, 3, 8, 260)},
        {"3 x 2, 16 bit", 3, 2, 16, sima(3, 2, 16)},
        {"3 x 2, 32 bit, bitmezokkel", 3, 2, 32, bitmezos(3, 2)},
        {"3 x 2, OS/2 fejlec, 8 bit", 3, 2, 8, os2(3, 2)},
        {"300 x 257, OS/2 fejlec, 8 bit (both sides past one byte)", 300, 257, 8, os2(300, 257)},
        {"3 x 2, 16 bit, 16 bajt hely a pixelek elott", 3, 2, 16, hezagos(3, 2, 16, 16)},
    };
    mkdir("Data", 0755);
    for (const Eset &e : esetek) {
        write_file("Data/jo.bmp", e.tartalom);
        testing::internal::CaptureStderr();
        BITMAP *k = kep_betolt("jo.bmp");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << e.nev;
        ASSERT_NE(k, nullptr) << e.nev;
        EXPECT_EQ(k->w, e.w) << e.nev;
        EXPECT_EQ(k->h, e.h) << e.nev;
        // A palette keeps 6 bits a channel, which the library scales back
        // up; 16 bits are 5-5-5, so 0x7f7f is (31, 27, 31) of 31: green
        // 27 * 8 and a little rounding.
        const int szurke = e.bits <= 8 ? _rgb_scale_6[0x7f / 4] : 0x7f;
        const int c = rgb(k, e.w - 1, e.h - 1);
        if (e.bits == 16) {
            EXPECT_EQ(c & 0xff00ff, 0xff00ff) << e.nev;
            EXPECT_EQ((c >> 8 & 0xff) / 8, 27) << e.nev;
        } else {
            EXPECT_EQ(c, rgb(szurke, szurke, szurke)) << e.nev;
        }
        kep_elenged(k);
    }
    // And the library's own writer's picture, as the test pictures are made.
    write_test_picture("sajat.bmp", 35, 35, makecol(10, 200, 30));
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
    // Pixels that "start" inside the headers would be read from the header bytes.
    std::string eltolas0 = bmp(2, 2, 24, 16), eltolas40 = bmp(2, 2, 24, 16);
    le32(eltolas0, 10, 0);
    le32(eltolas40, 10, 40);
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
        {"1 x 4097, 24 bit", bmp(1, 4097, 24, pixelbajt(1, 4097, 24))},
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
        {"csonka pixeladat, OS/2 fejlec, 300 x 257", os2(300, 257).substr(0, os2(300, 257).size() - 1)},
        {"csonka fejlec", bmp(2, 2, 24, 0).substr(0, 40)},
        {"csak a BM", "BM"},
        {"ures fajl", ""},
        {"RLE8 a soron tuli futasokkal", rle},
        {"ismeretlen bitmelyseg", bmp(2, 2, 7, 64)},
        {"RLE8 tomorites 16 biten", bmp(2, 2, 16, 64, 1)},
        {"adateltolas 4 GB-nal", messze},
        {"adateltolas 0", eltolas0},
        {"adateltolas 40, a fejlec kozepen", eltolas40},
        {"ismeretlen fejlecmeret", ismeretlen},
    };
    mkdir("Data", 0755);
    const int leirok_elotte = open_descriptors();
    for (const Eset &e : esetek) {
        write_file("Data/hazug.bmp", e.tartalom);
        // A new name per case: the one-line-per-file memory lasts the whole run.
        const std::string nev = "hazug-" + std::to_string(&e - esetek) + ".bmp";
        ASSERT_EQ(rename("Data/hazug.bmp", ("Data/" + nev).c_str()), 0);
        testing::internal::CaptureStderr();
        BITMAP *k1 = kep_betolt(nev.c_str());
        const std::string hiba = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        BITMAP *k2 = kep_betolt(nev.c_str());
        const std::string masodszor = testing::internal::GetCapturedStderr();
        EXPECT_EQ(k1, nullptr) << e.nev;
        EXPECT_EQ(k2, nullptr) << e.nev;
        kep_elenged(k1);
        kep_elenged(k2);
        EXPECT_EQ(sorok(hiba), 1u) << e.nev << ": " << hiba;
        EXPECT_NE(hiba.find(nev), std::string::npos) << e.nev << ": " << hiba;
        EXPECT_EQ(masodszor, "") << e.nev;
    }
    EXPECT_EQ(open_descriptors(), leirok_elotte) << "a refused picture's file is closed";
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

namespace {

// Do the two pictures hold the same 32-bit values, row by row (the
// library's own loader is the reference, whatever its byte order)?
std::string elteres(BITMAP *a, BITMAP *b)
{
    if (!a || !b)
        return "no picture";
    if (a->w != b->w || a->h != b->h || bitmap_color_depth(a) != 32 ||
        bitmap_color_depth(b) != 32)
        return "size or depth";
    for (int y = 0; y < a->h; y++)
        if (std::memcmp(a->line[y], b->line[y], static_cast<std::size_t>(a->w) * 4) != 0)
            return "row " + std::to_string(y);
    return "";
}

} // namespace

// The 24-bit decoder gives what the library's loader gives, on every
// picture the game ships.
TEST_F(Kepbetoltes, SzallitottKepekMintAKonyvtarBetoltoje)
{
    DIR *d = opendir(AKASZTOFA_GAME_DIR "/Data");
    ASSERT_NE(d, nullptr);
    int db = 0;
    while (const dirent *e = readdir(d)) {
        const std::string nev = e->d_name;
        if (nev.size() < 4 || nev.substr(nev.size() - 4) != ".bmp")
            continue;
        const std::string ut = AKASZTOFA_GAME_DIR "/Data/" + nev;
        BITMAP *sajat = kep_betolt_ut(ut.c_str());
        const OwnedBitmap konyvtar(load_bitmap(ut.c_str(), nullptr));
        EXPECT_EQ(elteres(sajat, konyvtar.get()), "") << nev;
        kep_elenged(sajat);
        db++;
    }
    closedir(d);
    EXPECT_EQ(db, 114); // 87 keys, 10 game, 8 menu and 9 top-list pictures
}

// Every row padding (widths 1 to 9), one to three rows, every byte value
// in the pixels and non-zero padding bytes: the same as the library's loader.
TEST_F(Kepbetoltes, PaddoltSorokMintAKonyvtarBetoltoje)
{
    mkdir("Data", 0755);
    unsigned allapot = 12345;
    for (int w = 1; w <= 9; w++)
        for (int h = 1; h <= 3; h++) {
            std::string b = bmp(w, h, 24, pixelbajt(w, h, 24));
            for (std::size_t i = 54; i < b.size(); i++) {
                allapot = allapot * 1103515245u + 12345u;
                b[i] = static_cast<char>(allapot >> 16);
            }
            write_file("Data/paros.bmp", b);
            BITMAP *sajat = kep_betolt("paros.bmp");
            const OwnedBitmap konyvtar(load_bitmap("Data/paros.bmp", nullptr));
            EXPECT_EQ(elteres(sajat, konyvtar.get()), "") << w << " x " << h;
            kep_elenged(sajat);
        }
}

// A slot keeps its picture while the file stays the same, and takes the
// file afresh at once whenever it changed in any way a writer can change it.
TEST_F(Kepbetoltes, FrissitesCsakHaAFajlValtozott)
{
    write_test_picture("a.bmp", 4, 3, makecol(10, 20, 30));
    write_test_picture("b.bmp", 4, 3, makecol(40, 50, 60));
    BITMAP *kep = nullptr;
    ASSERT_TRUE(kep_frissit(kep, "a.bmp"));
    ASSERT_NE(kep, nullptr);
    putpixel(kep, 0, 0, makecol(1, 2, 3)); // a mark: kept pictures keep it
    EXPECT_FALSE(kep_frissit(kep, "a.bmp"));
    EXPECT_EQ(rgb(kep, 0, 0), rgb(1, 2, 3));

    // Each way of changing the file, and the colour its picture then has.
    struct Eset {
        const char *nev;
        std::function<void()> valtoztat;
        const char *fajl;
        int szin; // -1: no picture
    };
    // The same size in place, with the modification time set back as it was.
    const auto helyben = [](int szin, bool ido_vissza) {
        struct stat elotte;
        ASSERT_EQ(stat("Data/a.bmp", &elotte), 0);
        write_test_picture("uj.bmp", 4, 3, szin);
        const std::string uj = read_file("Data/uj.bmp");
        FILE *f = std::fopen("Data/a.bmp", "r+b");
        ASSERT_NE(f, nullptr);
        std::fwrite(uj.data(), 1, uj.size(), f);
        std::fclose(f);
        if (ido_vissza) {
            const timespec ido[2] = {elotte.st_atim, elotte.st_mtim};
            ASSERT_EQ(utimensat(AT_FDCWD, "Data/a.bmp", ido, 0), 0);
        }
    };
    const Eset esetek[] = {
        {"helyben atirva", [&] { helyben(makecol(70, 80, 90), false); }, "a.bmp", rgb(70, 80, 90)},
        {"helyben atirva, a modositas ideje visszaallitva",
         [&] { helyben(makecol(100, 110, 120), true); }, "a.bmp", rgb(100, 110, 120)},
        {"uj fajl a helyen (atnevezes)",
         [] {
             write_test_picture("uj.bmp", 4, 3, makecol(130, 140, 150));
             ASSERT_EQ(rename("Data/uj.bmp", "Data/a.bmp"), 0);
         },
         "a.bmp", rgb(130, 140, 150)},
        {"nagyobb kep", [] { write_test_picture("a.bmp", 5, 3, makecol(160, 170, 180)); }, "a.bmp",
         rgb(160, 170, 180)},
        {"masik fajl", [] {}, "b.bmp", rgb(40, 50, 60)},
        {"torolve", [] { ASSERT_EQ(unlink("Data/b.bmp"), 0); }, "b.bmp", -1},
    };
    for (const Eset &e : esetek) {
        e.valtoztat();
        EXPECT_TRUE(kep_frissit(kep, e.fajl)) << e.nev;
        if (e.szin == -1) {
            EXPECT_EQ(kep, nullptr) << e.nev;
            continue;
        }
        ASSERT_NE(kep, nullptr) << e.nev;
        EXPECT_EQ(rgb(kep, 0, 0), e.szin) << e.nev;
        putpixel(kep, 0, 0, makecol(1, 2, 3));
        EXPECT_FALSE(kep_frissit(kep, e.fajl)) << e.nev << ", unchanged";
        EXPECT_EQ(rgb(kep, 0, 0), rgb(1, 2, 3)) << e.nev << ", unchanged";
    }
    // Still missing: nothing changed.
    EXPECT_FALSE(kep_frissit(kep, "b.bmp"));
    // A picture loaded without the refresh is taken afresh by it.
    kep = kep_betolt("a.bmp");
    putpixel(kep, 0, 0, makecol(1, 2, 3));
    EXPECT_TRUE(kep_frissit(kep, "a.bmp"));
    EXPECT_EQ(rgb(kep, 0, 0), rgb(160, 170, 180));
    kep_elenged(kep);
}
