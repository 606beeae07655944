// The frame copy: whatever the screen held before, it holds the frame after;
// and the frame's number, which tells a screen whether the frame it shows is
// still the one it drew.
#include "allegro_fixture.h"

#include "grafika.h"
#include "kocka.h"
#include "szoveg.h"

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
