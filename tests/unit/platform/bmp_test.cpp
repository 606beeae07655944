// BMP files as the game reads them: what is refused before anything decodes
// it (told once per file), and that the game's own 24-bit decoder gives the
// library's pixels. Driven through the picture loader, the one way a
// picture enters the game: the file's length is checked there.
#include "allegro_fixture.h"

#include "bmp.h"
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
// `data` bytes of pixels (0x7f), whatever the header says.
std::string bmp(std::int32_t w, std::int32_t h, int bits, std::size_t data, int compression = 0)
{
    std::string b(54 + data, '\x7f');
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
    le32(b, 30, static_cast<std::uint32_t>(compression));
    for (int i = 34; i < 54; i++)
        b[i] = 0;
    return b;
}

// The honest pixel bytes of a w x h picture at `bits` bits (rows padded to 4 bytes).
std::size_t pixel_bytes(int w, int h, int bits) { return static_cast<std::size_t>((w * bits + 31) / 32 * 4) * h; }

// A paletted w x h picture whose palette holds `colours` entries, every one
// of them grey 0x7f, as are all its pixel bytes.
std::string paletted(int w, int h, int bits, int colours)
{
    std::string b = bmp(w, h, bits, 4 * colours + pixel_bytes(w, h, bits));
    le32(b, 10, 54 + 4 * colours);
    return b;
}

// A 32-bit picture with bit-field masks (BI_BITFIELDS) after the header:
// red, green and blue in the usual places.
std::string with_bit_fields(int w, int h)
{
    std::string b = bmp(w, h, 32, 12 + pixel_bytes(w, h, 32), 3);
    le32(b, 10, 54 + 12);
    le32(b, 54, 0x00ff0000u);
    le32(b, 58, 0x0000ff00u);
    le32(b, 62, 0x000000ffu);
    return b;
}

// A w x h picture at `bits` (16 or more) whose pixels start `gap` bytes
// after the header: the bytes between are zero, the pixels 0x7f.
std::string with_gap(int w, int h, int bits, int gap)
{
    std::string b = bmp(w, h, bits, static_cast<std::size_t>(gap) + pixel_bytes(w, h, bits));
    le32(b, 10, static_cast<std::uint32_t>(54 + gap));
    for (int i = 0; i < gap; i++)
        b[54 + i] = 0;
    return b;
}

// An OS/2 (12-byte header) 8-bit picture: a palette of 256 three-byte grey
// entries 0x7f, and pixels 0x7f.
std::string os2(int w, int h)
{
    std::string b(14 + 12 + 3 * 256 + pixel_bytes(w, h, 8), '\x7f');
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

std::size_t lines(const std::string &s) { return std::count(s.begin(), s.end(), '\n'); }

class BmpFiles : public AllegroTest {};

} // namespace

// The header is checked by our own writer's honest pictures first, so a
// refusal below is the lie's doing, not the writer's.
TEST_F(BmpFiles, AnHonestHeaderLoads)
{
    struct Case {
        const char *label;
        int w, h, bits;
        std::string content;
    };
    // The plain picture of its size and depth, with a full palette of
    // `colours` entries where it has one.
    const auto plain = [](int w, int h, int bits, int colours = 0) {
        return bits <= 8 ? paletted(w, h, bits, colours) : bmp(w, h, bits, pixel_bytes(w, h, bits));
    };
    const Case cases[] = {
        {"2 x 2, 24 bit", 2, 2, 24, plain(2, 2, 24)},
        {"3 x 5, 24 bit (padded rows)", 3, 5, 24, plain(3, 5, 24)},
        {"the longest side across, 32 bit", BMP_MAX_OLDAL, 1, 32, plain(BMP_MAX_OLDAL, 1, 32)},
        {"the longest side down, 24 bit", 1, BMP_MAX_OLDAL, 24, plain(1, BMP_MAX_OLDAL, 24)},
        {"5 x 3, 1 bit, 2 colours", 5, 3, 1, plain(5, 3, 1, 2)},
        {"5 x 3, 4 bit, 16 colours", 5, 3, 4, plain(5, 3, 4, 16)},
        {"5 x 3, 8 bit, 256 colours", 5, 3, 8, plain(5, 3, 8, 256)},
        {"5 x 3, 8 bit, room for 260 between the palette and the pixels", 5, 3, 8, plain(5, 3, 8, 260)},
        {"3 x 2, 16 bit", 3, 2, 16, plain(3, 2, 16)},
        {"3 x 2, 32 bit, with bit fields", 3, 2, 32, with_bit_fields(3, 2)},
        {"3 x 2, OS/2 header, 8 bit", 3, 2, 8, os2(3, 2)},
        {"300 x 257, OS/2 header, 8 bit (both sides past one byte)", 300, 257, 8, os2(300, 257)},
        {"3 x 2, 16 bit, 16 bytes of room before the pixels", 3, 2, 16, with_gap(3, 2, 16, 16)},
    };
    mkdir("Data", 0755);
    for (const Case &e : cases) {
        write_file("Data/good.bmp", e.content);
        testing::internal::CaptureStderr();
        BITMAP *k = kep_betolt("good.bmp");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << e.label;
        ASSERT_NE(k, nullptr) << e.label;
        EXPECT_EQ(k->w, e.w) << e.label;
        EXPECT_EQ(k->h, e.h) << e.label;
        // A palette keeps 6 bits a channel, which the library scales back
        // up; 16 bits are 5-5-5, so 0x7f7f is (31, 27, 31) of 31: green
        // 27 * 8 and a little rounding.
        const int grey = e.bits <= 8 ? _rgb_scale_6[0x7f / 4] : 0x7f;
        const int c = rgb(k, e.w - 1, e.h - 1);
        if (e.bits == 16) {
            EXPECT_EQ(c & 0xff00ff, 0xff00ff) << e.label;
            EXPECT_EQ((c >> 8 & 0xff) / 8, 27) << e.label;
        } else {
            EXPECT_EQ(c, rgb(grey, grey, grey)) << e.label;
        }
        kep_elenged(k);
    }
    // And the library's own writer's picture, as the test pictures are made.
    write_test_picture("own.bmp", 35, 35, makecol(10, 200, 30));
    BITMAP *k = kep_betolt("own.bmp");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(rgb(k, 34, 0), rgb(10, 200, 30));
    kep_elenged(k);
}

// Each lying picture is refused (no picture, no sanitizer report, no
// gigabytes), with exactly one line on standard error per file however
// often it is loaded.
TEST_F(BmpFiles, ALyingHeaderIsRefusedWithOneLine)
{
    struct Case {
        const char *label;
        std::string content;
    };
    std::string rle = bmp(2, 2, 8, 1024 + 64, 1); // runs of 255 pixels into 2-pixel rows
    le32(rle, 10, 54 + 1024);
    for (std::size_t i = 54 + 1024; i + 1 < rle.size(); i += 2) {
        rle[i] = static_cast<char>(255);
        rle[i + 1] = 7;
    }
    std::string far_away = bmp(2, 2, 24, 16);
    le32(far_away, 10, 0xfffffff0u); // the pixels "start" 4 GB in
    std::string unknown = bmp(2, 2, 24, 16);
    le32(unknown, 14, 1000);
    // Pixels that "start" inside the headers would be read from the header bytes.
    std::string offset0 = bmp(2, 2, 24, 16), offset40 = bmp(2, 2, 24, 16);
    le32(offset0, 10, 0);
    le32(offset40, 10, 40);
    const Case cases[] = {
        {"65536 x 21846 (the byte count wraps around at 32 bits)", bmp(65536, 21846, 24, 64)},
        {"65536 x 65536, 32 bit (exactly 2^32 * 4)", bmp(65536, 65536, 32, 64)},
        {"2^31-1 x 1", bmp(2147483647, 1, 24, 64)},
        {"1 x 2^31-1", bmp(1, 2147483647, 24, 64)},
        {"negative width", bmp(-4, 4, 24, 64)},
        {"negative height", bmp(4, -4, 24, 64)},
        {"height -2^31", bmp(4, -2147483647 - 1, 24, 64)},
        {"zero width", bmp(0, 4, 24, 64)},
        {"zero height", bmp(4, 0, 24, 64)},
        {"4097 x 1 (with all its data)", bmp(4097, 1, 24, pixel_bytes(4097, 1, 24))},
        // Sides the 800 x 600 screen could never show, each with all its pixels.
        {"one past the longest side across, 24 bit",
         bmp(BMP_MAX_OLDAL + 1, 1, 24, pixel_bytes(BMP_MAX_OLDAL + 1, 1, 24))},
        {"one past the longest side down, 24 bit",
         bmp(1, BMP_MAX_OLDAL + 1, 24, pixel_bytes(1, BMP_MAX_OLDAL + 1, 24))},
        {"1 x 4097, 24 bit", bmp(1, 4097, 24, pixel_bytes(1, 4097, 24))},
        {"4096 x 4096, 1 bit", paletted(4096, 4096, 1, 2)},
        // Palettes shorter than the depth needs: the library would read
        // colours that the file never gave.
        {"1 bit, 1 colour", paletted(8, 2, 1, 1)},
        {"4 bit, 2 colours", paletted(8, 2, 4, 2)},
        {"4 bit, 15 colours", paletted(8, 2, 4, 15)},
        {"8 bit, 16 colours", paletted(8, 2, 8, 16)},
        {"8 bit, 255 colours", paletted(8, 2, 8, 255)},
        {"4 bit, no palette", paletted(8, 2, 4, 0)},
        {"pixel data cut short", bmp(100, 100, 24, pixel_bytes(100, 100, 24) - 1)},
        {"pixel data cut short, OS/2 header, 300 x 257", os2(300, 257).substr(0, os2(300, 257).size() - 1)},
        {"header cut short", bmp(2, 2, 24, 0).substr(0, 40)},
        {"only the BM", "BM"},
        {"empty file", ""},
        {"RLE8 with runs past the row", rle},
        {"unknown bit depth", bmp(2, 2, 7, 64)},
        {"RLE8 compression at 16 bits", bmp(2, 2, 16, 64, 1)},
        {"data offset at 4 GB", far_away},
        {"data offset 0", offset0},
        {"data offset 40, in the middle of the header", offset40},
        {"unknown header size", unknown},
    };
    mkdir("Data", 0755);
    const int descriptors_before = open_descriptors();
    for (const Case &e : cases) {
        write_file("Data/lying.bmp", e.content);
        // A new name per case: the one-line-per-file memory lasts the whole run.
        const std::string name = "lying-" + std::to_string(&e - cases) + ".bmp";
        ASSERT_EQ(rename("Data/lying.bmp", ("Data/" + name).c_str()), 0);
        testing::internal::CaptureStderr();
        BITMAP *k1 = kep_betolt(name.c_str());
        const std::string err = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        BITMAP *k2 = kep_betolt(name.c_str());
        const std::string second_time = testing::internal::GetCapturedStderr();
        EXPECT_EQ(k1, nullptr) << e.label;
        EXPECT_EQ(k2, nullptr) << e.label;
        kep_elenged(k1);
        kep_elenged(k2);
        EXPECT_EQ(lines(err), 1u) << e.label << ": " << err;
        EXPECT_NE(err.find(name), std::string::npos) << e.label << ": " << err;
        EXPECT_EQ(second_time, "") << e.label;
    }
    EXPECT_EQ(open_descriptors(), descriptors_before) << "a refused picture's file is closed";
}

namespace {

// Do the two pictures hold the same 32-bit values, row by row (the
// library's own loader is the reference, whatever its byte order)?
std::string difference(BITMAP *a, BITMAP *b)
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
TEST_F(BmpFiles, ShippedPicturesAsTheLibrarysLoaderGivesThem)
{
    DIR *d = opendir(AKASZTOFA_GAME_DIR "/Data");
    ASSERT_NE(d, nullptr);
    int count = 0;
    while (const dirent *e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() < 4 || name.substr(name.size() - 4) != ".bmp")
            continue;
        const std::string path = AKASZTOFA_GAME_DIR "/Data/" + name;
        BITMAP *own = kep_betolt_ut(path.c_str());
        const OwnedBitmap library(load_bitmap(path.c_str(), nullptr));
        EXPECT_EQ(difference(own, library.get()), "") << name;
        kep_elenged(own);
        count++;
    }
    closedir(d);
    EXPECT_EQ(count, 114); // 87 keys, 10 game, 8 menu and 9 top-list pictures
}

// Every row padding (widths 1 to 9), one to three rows, every byte value
// in the pixels and non-zero padding bytes: the same as the library's loader.
TEST_F(BmpFiles, PaddedRowsAsTheLibrarysLoaderGivesThem)
{
    mkdir("Data", 0755);
    unsigned state = 12345;
    for (int w = 1; w <= 9; w++)
        for (int h = 1; h <= 3; h++) {
            std::string b = bmp(w, h, 24, pixel_bytes(w, h, 24));
            for (std::size_t i = 54; i < b.size(); i++) {
                state = state * 1103515245u + 12345u;
                b[i] = static_cast<char>(state >> 16);
            }
            write_file("Data/padded.bmp", b);
            BITMAP *own = kep_betolt("padded.bmp");
            const OwnedBitmap library(load_bitmap("Data/padded.bmp", nullptr));
            EXPECT_EQ(difference(own, library.get()), "") << w << " x " << h;
            kep_elenged(own);
        }
}

