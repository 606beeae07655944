// Picture files: a missing or special file (a FIFO, a folder, an endless
// device) is never waited on, and a refresh takes a file afresh only when
// it changed. (What a BMP file may hold: bmp_test.cpp.)
#include "allegro_fixture.h"

#include "grafika.h"
#include "kep.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PictureLoading : public AllegroTest {};

std::size_t lines(const std::string &s) { return std::count(s.begin(), s.end(), '\n'); }

} // namespace

// Files that are no pictures at all: a missing one is silent (it is simply
// not drawn); a FIFO, a folder or an endless device is refused at once,
// without blocking or reading for ever.
TEST_F(PictureLoading, SpecialFilesDoNotHangIt)
{
    struct SpecialCase {
        const char *label;
        const char *file;
        bool says; // one line on standard error
    };
    mkdir("Data", 0755);
    ASSERT_EQ(mkfifo("Data/fifo.bmp", 0644), 0);
    ASSERT_EQ(mkdir("Data/folder.bmp", 0755), 0);
    ASSERT_EQ(symlink("/dev/zero", "Data/zero.bmp"), 0);
    ASSERT_EQ(symlink("/dev/urandom", "Data/random.bmp"), 0);
    const SpecialCase cases[] = {
        {"missing picture", "missing.bmp", false},
        {"FIFO", "fifo.bmp", true},
        {"folder", "folder.bmp", true},
        {"link to /dev/zero", "zero.bmp", true},
        {"link to /dev/urandom", "random.bmp", true},
    };
    for (const SpecialCase &e : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(kep_betolt(e.file), nullptr) << e.label;
        EXPECT_EQ(kep_betolt(e.file), nullptr) << e.label;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lines(err), e.says ? 1u : 0u) << e.label << ": " << err;
    }
}

// A slot keeps its picture while the file stays the same, and takes the
// file afresh at once whenever it changed in any way a writer can change it.
// The load number (what a frame's record notes) follows: the same while the
// picture is kept, another for every load, 0 without a picture.
TEST_F(PictureLoading, RefreshOnlyWhenTheFileChanged)
{
    write_test_picture("a.bmp", 4, 3, makecol(10, 20, 30));
    write_test_picture("b.bmp", 4, 3, makecol(40, 50, 60));
    BITMAP *picture = nullptr;
    EXPECT_EQ(kep_sorszam(picture), 0u);
    ASSERT_TRUE(kep_frissit(picture, "a.bmp"));
    ASSERT_NE(picture, nullptr);
    unsigned long load = kep_sorszam(picture);
    EXPECT_NE(load, 0u);
    putpixel(picture, 0, 0, makecol(1, 2, 3)); // a mark: kept pictures keep it
    EXPECT_FALSE(kep_frissit(picture, "a.bmp"));
    EXPECT_EQ(rgb(picture, 0, 0), rgb(1, 2, 3));
    EXPECT_EQ(kep_sorszam(picture), load);

    // Each way of changing the file, and the colour its picture then has.
    struct ChangeCase {
        const char *label;
        std::function<void()> change;
        const char *file;
        int colour; // -1: no picture
    };
    // The same size in place, with the modification time set back as it was.
    const auto in_place = [](int colour, bool time_back) {
        struct stat before;
        ASSERT_EQ(stat("Data/a.bmp", &before), 0);
        write_test_picture("new.bmp", 4, 3, colour);
        const std::string new_bytes = read_file("Data/new.bmp");
        FILE *f = std::fopen("Data/a.bmp", "r+b");
        ASSERT_NE(f, nullptr);
        std::fwrite(new_bytes.data(), 1, new_bytes.size(), f);
        std::fclose(f);
        if (time_back) {
            const timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(utimensat(AT_FDCWD, "Data/a.bmp", times, 0), 0);
        }
    };
    const ChangeCase cases[] = {
        {"rewritten in place", [&] { in_place(makecol(70, 80, 90), false); }, "a.bmp", rgb(70, 80, 90)},
        {"rewritten in place, the modification time set back",
         [&] { in_place(makecol(100, 110, 120), true); }, "a.bmp", rgb(100, 110, 120)},
        {"a new file in its place (a rename)",
         [] {
             write_test_picture("new.bmp", 4, 3, makecol(130, 140, 150));
             ASSERT_EQ(rename("Data/new.bmp", "Data/a.bmp"), 0);
         },
         "a.bmp", rgb(130, 140, 150)},
        {"a larger picture", [] { write_test_picture("a.bmp", 5, 3, makecol(160, 170, 180)); }, "a.bmp",
         rgb(160, 170, 180)},
        {"another file", [] {}, "b.bmp", rgb(40, 50, 60)},
        {"removed", [] { ASSERT_EQ(unlink("Data/b.bmp"), 0); }, "b.bmp", -1},
    };
    for (const ChangeCase &e : cases) {
        e.change();
        EXPECT_TRUE(kep_frissit(picture, e.file)) << e.label;
        EXPECT_NE(kep_sorszam(picture), load) << e.label;
        load = kep_sorszam(picture);
        if (e.colour == -1) {
            EXPECT_EQ(picture, nullptr) << e.label;
            EXPECT_EQ(load, 0u) << e.label;
            continue;
        }
        ASSERT_NE(picture, nullptr) << e.label;
        EXPECT_EQ(rgb(picture, 0, 0), e.colour) << e.label;
        putpixel(picture, 0, 0, makecol(1, 2, 3));
        EXPECT_FALSE(kep_frissit(picture, e.file)) << e.label << ", unchanged";
        EXPECT_EQ(rgb(picture, 0, 0), rgb(1, 2, 3)) << e.label << ", unchanged";
        EXPECT_EQ(kep_sorszam(picture), load) << e.label << ", unchanged";
    }
    // Still missing: nothing changed.
    EXPECT_FALSE(kep_frissit(picture, "b.bmp"));
    // A picture loaded without the refresh is taken afresh by it.
    picture = kep_betolt("a.bmp");
    EXPECT_EQ(kep_sorszam(picture), 0u);
    putpixel(picture, 0, 0, makecol(1, 2, 3));
    EXPECT_TRUE(kep_frissit(picture, "a.bmp"));
    EXPECT_NE(kep_sorszam(picture), 0u);
    EXPECT_EQ(rgb(picture, 0, 0), rgb(160, 170, 180));
    kep_elenged(picture);
}
