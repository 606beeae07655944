// The frame copy: whatever the screen held before, it holds the frame after;
// the frame's number, which tells a screen whether the frame it shows is
// still the one it drew; and the frame step that shows it again.
#include "allegro_fixture.h"

#include "grafika.h"
#include "kocka.h"
#include "szoveg.h"

#include <cstring>
#include <functional>

namespace {

using FrameCopy = AllegroTest;

} // namespace

// The copy leaves out the rows the screen already holds: each case makes the
// screen differ from the frame somewhere (or nowhere), and after the copy the
// two must be the same everywhere.
TEST_F(FrameCopy, TheScreenShowsTheFrameAfterIt)
{
    struct Case {
        const char *label;
        std::function<void()> change; // what happens to the screen after a copy
    };
    const int red = makecol(255, 0, 0);
    const Case cases[] = {
        {"nothing", [] {}},
        {"the top row", [&] { putpixel(screen, 400, 0, red); }},
        {"the bottom row", [&] { putpixel(screen, 400, 599, red); }},
        {"the last column, a row in the middle", [&] { putpixel(screen, 799, 300, red); }},
        {"the first column", [&] { putpixel(screen, 0, 300, red); }},
        {"text in a band, as the guess's message",
         [&] { textout_ex(screen, font, "Jo valasz.", TIPP_X, TIPP_Y, red, -1); }},
        {"two rows far apart", [&] {
             putpixel(screen, 10, 20, red);
             putpixel(screen, 790, 580, red);
         }},
        {"all of it", [&] { clear_to_color(screen, red); }},
    };
    // A frame with something in every row, so a row left out shows.
    for (int y = 0; y < 600; y++)
        hline(vscreen, 0, y, 799, makecol(y % 256, (3 * y) % 256, 100));
    kocka_kirajzol();
    ASSERT_TRUE(same_pixels(screen, vscreen, 0, 0, 800, 600));
    for (const Case &c : cases) {
        c.change();
        kocka_kirajzol();
        EXPECT_TRUE(same_pixels(screen, vscreen, 0, 0, 800, 600)) << c.label;
    }
    // And a new frame that differs from the screen in one pixel of its last row.
    putpixel(vscreen, 799, 599, red);
    kocka_kirajzol();
    EXPECT_TRUE(same_pixels(screen, vscreen, 0, 0, 800, 600));
}

TEST(FrameNumber, ChangesOnlyForAnotherFrame)
{
    ASSERT_NE(vscreen, nullptr);
    clear_to_color(vscreen, makecol(50, 60, 70));
    const unsigned long first = kocka_kirajzol();
    EXPECT_EQ(kocka_szam(), first);
    EXPECT_EQ(kocka_kirajzol(), first) << "the same pixels again";
    putpixel(vscreen, 799, 599, makecol(1, 1, 1));
    const unsigned long second = kocka_kirajzol();
    EXPECT_NE(second, first) << "one pixel of the last row";
    kocka_erintve();
    EXPECT_NE(kocka_szam(), second);
    EXPECT_EQ(kocka_kirajzol(), kocka_szam()) << "a copy of the same pixels after a touch";
}

// The frame step every screen's pass takes: a pass composes when its record
// differs from the one noted, or when another frame was shown in between;
// otherwise it shows the noted frame again, and draws nothing.
TEST_F(FrameCopy, TheFrameStepComposesOnlyForAChange)
{
    struct Record {
        int colour;
        int picture;
    };
    struct Case {
        const char *label;
        Record record;
        std::function<void()> between;
        bool composes;
    };
    const int red = makecol(255, 0, 0), blue = makecol(0, 0, 255);
    const Case cases[] = {
        {"the first pass", {red, 1}, [] {}, true},
        {"the same record", {red, 1}, [] {}, false},
        {"the same record again", {red, 1}, [] {}, false},
        {"one field changed", {blue, 1}, [] {}, true},
        {"the other field changed", {blue, 2}, [] {}, true},
        {"another frame shown in between", {blue, 2}, [] {
             clear_to_color(vscreen, makecol(9, 9, 9));
             kocka_kirajzol();
         }, true},
        {"drawn straight on the window", {blue, 2}, [] { kocka_erintve(); }, true},
        {"nothing since", {blue, 2}, [] {}, false},
        {"back to an earlier record", {red, 1}, [] {}, true},
    };
    Kocka<Record> noted{};
    for (const Case &c : cases) {
        c.between();
        int drawn = 0;
        const bool composed = kocka_mutat(noted, c.record, [&] {
            drawn++;
            clear_to_color(vscreen, c.record.colour);
            putpixel(vscreen, 0, 0, c.record.picture);
        });
        EXPECT_EQ(composed, c.composes) << c.label;
        EXPECT_EQ(drawn, c.composes ? 1 : 0) << c.label;
        EXPECT_EQ(noted.szam, kocka_szam()) << c.label << ": the frame shown is the one noted";
        EXPECT_EQ(std::memcmp(&noted.tartalom, &c.record, sizeof c.record), 0) << c.label;
        EXPECT_EQ(getpixel(screen, 400, 300), c.record.colour) << c.label;
        EXPECT_TRUE(same_pixels(screen, vscreen, 0, 0, 800, 600)) << c.label;
    }
}
