// The fades toward white and black: the fast kernel against the rule it
// stands for, pixel by pixel.
#include "allegro_fixture.h"

#include "fakulas.h"

#include <algorithm>
#include <random>
#include <utility>

namespace {

// The fades as plainly defined: every pixel read, split, changed and written back.
void reference(BITMAP *b, bool white)
{
    for (int px = 0; px < std::min(b->w, 800); px++)
        for (int py = 0; py < std::min(b->h, 600); py++) {
            const int c = getpixel(b, px, py);
            int ch[3] = {getr(c), getg(c), getb(c)};
            for (int &v : ch) {
                if (white && v + FAKULAS_LEPES <= 254)
                    v += FAKULAS_LEPES;
                if (!white && v - FAKULAS_LEPES > 0)
                    v -= FAKULAS_LEPES;
            }
            putpixel(b, px, py, makecol(ch[0], ch[1], ch[2]));
        }
}

} // namespace

// Every channel value near the two limits, in every column: a width of 800
// goes through the fast kernel only, 799 leaves its last three columns to the
// per-pixel rule, and 3 has nothing but those.
TEST(Fade, RulesForTheEdgeValues)
{
    struct Case {
        int in, white, black; // one channel, and its value after one step of each fade
    };
    const Case cases[] = {
        {0, 5, 0},        {1, 6, 1},        {2, 7, 2},        {3, 8, 3},        {4, 9, 4},
        {5, 10, 5},       {6, 11, 1},       {7, 12, 2},       {8, 13, 3},       {9, 14, 4},
        {10, 15, 5},      {128, 133, 123},  {245, 250, 240},  {246, 251, 241},  {247, 252, 242},
        {248, 253, 243},  {249, 254, 244},  {250, 250, 245},  {251, 251, 246},  {252, 252, 247},
        {253, 253, 248},  {254, 254, 249},  {255, 255, 250}};
    for (int w : {800, 799, 3}) {
        const OwnedBitmap b = new_bitmap(w, 600);
        for (const Case &c : cases)
            for (bool white : {true, false}) {
                clear_to_color(b.get(), makecol(c.in, c.in, c.in));
                white ? fakulas_feherre(b.get()) : fakulas_feketere(b.get());
                const int v = white ? c.white : c.black;
                for (int py : {0, 599})
                    for (int px = 0; px < w; px++)
                        if (rgb(b.get(), px, py) != rgb(v, v, v)) {
                            ADD_FAILURE() << (white ? "white" : "black") << " fade of " << c.in
                                          << " at (" << px << ", " << py << ") of width " << w;
                            break;
                        }
            }
    }
}

TEST(Fade, FastStepMatchesTheReference)
{
    const OwnedBitmap fast = new_bitmap(800, 600);
    const OwnedBitmap slow = new_bitmap(800, 600);
    std::mt19937 rnd(12345);
    for (bool white : {true, false}) {
        for (int py = 0; py < 600; py++)
            for (int px = 0; px < 800; px++) {
                // Plenty of edge values: every channel value appears many times.
                const int r = rnd() % 256, g = rnd() % 256, bl = rnd() % 256;
                putpixel(fast.get(), px, py, makecol(r, g, bl));
            }
        putpixel(fast.get(), 0, 0, makecol(255, 255, 255));
        putpixel(fast.get(), 799, 599, makecol(0, 0, 0));
        blit(fast.get(), slow.get(), 0, 0, 0, 0, 800, 600);
        for (int step = 0; step < 3; step++) {
            white ? fakulas_feherre(fast.get()) : fakulas_feketere(fast.get());
            reference(slow.get(), white);
            ASSERT_TRUE(same_pixels(fast.get(), slow.get(), 0, 0, 800, 600)) << white << " step " << step;
        }
        if (white)
            EXPECT_EQ(rgb(fast.get(), 0, 0), rgb(255, 255, 255)) << "white stays white";
        else
            EXPECT_EQ(rgb(fast.get(), 799, 599), rgb(0, 0, 0)) << "black stays black";
    }
}

// Rows that do not split into whole groups of pixels, and bitmaps larger than
// the fixed 800 x 600 range, which stays untouched beyond it.
TEST(Fade, OddWidthsAndALargerBitmap)
{
    std::mt19937 rnd(777);
    for (const auto &[w, h] : {std::pair{803, 5}, std::pair{798, 3}, std::pair{3, 2}, std::pair{820, 610}}) {
        const OwnedBitmap fast = new_bitmap(w, h);
        const OwnedBitmap slow = new_bitmap(w, h);
        for (int py = 0; py < h; py++)
            for (int px = 0; px < w; px++)
                putpixel(fast.get(), px, py, makecol(rnd() % 256, rnd() % 256, rnd() % 256));
        blit(fast.get(), slow.get(), 0, 0, 0, 0, w, h);
        for (bool white : {true, false}) {
            white ? fakulas_feherre(fast.get()) : fakulas_feketere(fast.get());
            reference(slow.get(), white);
            EXPECT_TRUE(same_pixels(fast.get(), slow.get(), 0, 0, w, h)) << w << "x" << h << " " << white;
        }
    }
}
