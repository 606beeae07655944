// The frame copy: whatever the screen held before, it holds the frame after.
#include "allegro_fixture.h"

#include "grafika.h"

#include <functional>

namespace {

using Kepkopia = AllegroTest;

} // namespace

// The copy leaves out the rows the screen already holds: each case makes the
// screen differ from the frame somewhere (or nowhere), and after the copy the
// two must be the same everywhere.
TEST_F(Kepkopia, AKepernyoUtanaAKepetMutatja)
{
    struct Eset {
        const char *nev;
        std::function<void()> elter; // what happens to the screen after a copy
    };
    const int piros = makecol(255, 0, 0);
    const Eset esetek[] = {
        {"semmi", [] {}},
        {"a felso sor", [&] { putpixel(screen, 400, 0, piros); }},
        {"az also sor", [&] { putpixel(screen, 400, 599, piros); }},
        {"az utolso oszlop egy sora kozepen", [&] { putpixel(screen, 799, 300, piros); }},
        {"az elso oszlop", [&] { putpixel(screen, 0, 300, piros); }},
        {"egy savban szoveg, mint a tipp uzenete",
         [&] { textout_ex(screen, font, "Jo valasz.", 100, 300, piros, -1); }},
        {"ket tavoli sor", [&] {
             putpixel(screen, 10, 20, piros);
             putpixel(screen, 790, 580, piros);
         }},
        {"az egesz", [&] { clear_to_color(screen, piros); }},
    };
    // A frame with something in every row, so a row left out shows.
    for (int y = 0; y < 600; y++)
        hline(vscreen, 0, y, 799, makecol(y % 256, (3 * y) % 256, 100));
    vscreen_kirajzol();
    ASSERT_TRUE(same_pixels(screen, vscreen, 0, 0, 800, 600));
    for (const Eset &e : esetek) {
        e.elter();
        vscreen_kirajzol();
        EXPECT_TRUE(same_pixels(screen, vscreen, 0, 0, 800, 600)) << e.nev;
    }
    // And a new frame that differs from the screen in one pixel of its last row.
    putpixel(vscreen, 799, 599, piros);
    vscreen_kirajzol();
    EXPECT_TRUE(same_pixels(screen, vscreen, 0, 0, 800, 600));
}
