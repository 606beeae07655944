// Enlarged text through the masked stretch copy.
#include "allegro_fixture.h"

#include "szoveg.h"

namespace {

// What was drawn on a background: its bounding box and its pixels.
struct Drawn {
    int x0 = 10000, y0 = 10000, x1 = -1, y1 = -1;
    int pixels = 0;           // pixels that differ from the background
    bool only_ones = true;    // every changed pixel holds the value 1
};

Drawn drawn_area(BITMAP *b, int background)
{
    Drawn k;
    for (int py = 0; py < b->h; py++)
        for (int px = 0; px < b->w; px++) {
            const int c = getpixel(b, px, py);
            if (c == background)
                continue;
            k.pixels++;
            k.only_ones = k.only_ones && c == 1;
            k.x0 = std::min(k.x0, px);
            k.y0 = std::min(k.y0, py);
            k.x1 = std::max(k.x1, px);
            k.y1 = std::max(k.y1, py);
        }
    return k;
}

} // namespace

struct SizeCase {
    double factor;
    int height; // of the stretched 80 x 8 box, truncated
    int width;
};

TEST(TextoutHack, EnlargedSizesAndNearBlackGlyphs)
{
    // "Jo valasz." is 80 x 8 in the plain font.
    const char *text = "Jo valasz.";
    ASSERT_EQ(text_length(font, text), 80);
    const SizeCase cases[] = {{2.0, 16, 160}, {3.0, 24, 240}, {2.5, 20, 200}, {1.3, 10, 104}};
    for (const SizeCase &e : cases) {
        const OwnedBitmap target = new_bitmap(400, 100);
        const int background = makecol(200, 180, 160);
        clear_to_color(target.get(), background);
        const int result =
            textout_hack(target.get(), font, 20, 30, e.factor, text, makecol(255, 255, 255));
        EXPECT_EQ(result, -1);
        const Drawn k = drawn_area(target.get(), background);
        ASSERT_GT(k.pixels, 0) << e.factor;
        EXPECT_TRUE(k.only_ones) << "white was asked, near-black (value 1) must come out";
        // Glyphs never leave the stretched box of the scratch bitmap.
        EXPECT_GE(k.x0, 20);
        EXPECT_GE(k.y0, 30);
        EXPECT_LT(k.x1, 20 + e.width) << e.factor;
        EXPECT_LT(k.y1, 30 + e.height) << e.factor;

        // Compare with the plain font stretched by hand: same box, same pixels.
        const OwnedBitmap plain = new_bitmap(80, 8);
        clear_to_color(plain.get(), makecol(255, 0, 255));
        textout_ex(plain.get(), font, text, 0, 0, 1, -1);
        const OwnedBitmap want = new_bitmap(400, 100);
        clear_to_color(want.get(), background);
        masked_stretch_blit(plain.get(), want.get(), 0, 0, 80, 8, 20, 30, e.width, e.height);
        EXPECT_TRUE(same_pixels(target.get(), want.get(), 0, 0, 400, 100)) << e.factor;
    }
}

TEST(TextoutHack, EmptyTextDrawsNothing)
{
    const OwnedBitmap target = new_bitmap(50, 50);
    clear_to_color(target.get(), makecol(1, 2, 3));
    EXPECT_EQ(textout_hack(target.get(), font, 0, 0, 2.0, "", 0), -1);
    EXPECT_EQ(drawn_area(target.get(), makecol(1, 2, 3)).pixels, 0);
}
