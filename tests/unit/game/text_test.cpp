// Enlarged text through the masked stretch copy.
#include "allegro_fixture.h"

#include "text.h"

namespace {

struct Keret {
    int x0 = 10000, y0 = 10000, x1 = -1, y1 = -1;
    int szinek = 0; // pixels that differ from the background
    bool csak_egyes = true; // every changed pixel holds the value 1
};

Keret rajzolt_terulet(BITMAP *b, int hatter)
{
    Keret k;
    for (int py = 0; py < b->h; py++)
        for (int px = 0; px < b->w; px++) {
            const int c = getpixel(b, px, py);
            if (c == hatter)
                continue;
            k.szinek++;
            k.csak_egyes = k.csak_egyes && c == 1;
            k.x0 = std::min(k.x0, px);
            k.y0 = std::min(k.y0, py);
            k.x1 = std::max(k.x1, px);
            k.y1 = std::max(k.y1, py);
        }
    return k;
}

} // namespace

struct MeretEset {
    double szorzo;
    int magassag; // of the stretched 80 x 8 box, truncated
    int szelesseg;
};

TEST(TextoutHack, NagyitottMeretekEsMajdnemFeketeBetuk)
{
    // "Jo valasz." is 80 x 8 in the plain font.
    const char *szoveg = "Jo valasz.";
    ASSERT_EQ(text_length(font, szoveg), 80);
    const MeretEset esetek[] = {{2.0, 16, 160}, {3.0, 24, 240}, {2.5, 20, 200}, {1.3, 10, 104}};
    for (const MeretEset &e : esetek) {
        const OwnedBitmap cel = new_bitmap(400, 100);
        const int hatter = makecol(200, 180, 160);
        clear_to_color(cel.get(), hatter);
        const int eredmeny =
            textout_hack(cel.get(), font, 20, 30, e.szorzo, szoveg, makecol(255, 255, 255));
        EXPECT_EQ(eredmeny, -1);
        const Keret k = rajzolt_terulet(cel.get(), hatter);
        ASSERT_GT(k.szinek, 0) << e.szorzo;
        EXPECT_TRUE(k.csak_egyes) << "white was asked, near-black (value 1) must come out";
        // Glyphs never leave the stretched box of the scratch bitmap.
        EXPECT_GE(k.x0, 20);
        EXPECT_GE(k.y0, 30);
        EXPECT_LT(k.x1, 20 + e.szelesseg) << e.szorzo;
        EXPECT_LT(k.y1, 30 + e.magassag) << e.szorzo;

        // Compare with the plain font stretched by hand: same box, same pixels.
        const OwnedBitmap sima = new_bitmap(80, 8);
        clear_to_color(sima.get(), makecol(255, 0, 255));
        textout_ex(sima.get(), font, szoveg, 0, 0, 1, -1);
        const OwnedBitmap vart = new_bitmap(400, 100);
        clear_to_color(vart.get(), hatter);
        masked_stretch_blit(sima.get(), vart.get(), 0, 0, 80, 8, 20, 30, e.szelesseg, e.magassag);
        EXPECT_TRUE(same_pixels(cel.get(), vart.get(), 0, 0, 400, 100)) << e.szorzo;
    }
}

TEST(TextoutHack, UresSzovegNemRajzolSemmit)
{
    const OwnedBitmap cel = new_bitmap(50, 50);
    clear_to_color(cel.get(), makecol(1, 2, 3));
    EXPECT_EQ(textout_hack(cel.get(), font, 0, 0, 2.0, "", 0), -1);
    EXPECT_EQ(rajzolt_terulet(cel.get(), makecol(1, 2, 3)).szinek, 0);
}
