// The fades toward white and black: the fast kernel against the rule it
// stands for, pixel by pixel.
#include "allegro_fixture.h"

#include "fade.h"

#include <algorithm>
#include <random>
#include <utility>

namespace {

// The fades as plainly defined: every pixel read, split, changed and written back.
void referencia(BITMAP *b, bool feher)
{
    for (int px = 0; px < std::min(b->w, 800); px++)
        for (int py = 0; py < std::min(b->h, 600); py++) {
            const int c = getpixel(b, px, py);
            int ch[3] = {getr(c), getg(c), getb(c)};
            for (int &v : ch) {
                if (feher && v + 5 <= 254)
                    v += 5;
                if (!feher && v - 5 > 0)
                    v -= 5;
            }
            putpixel(b, px, py, makecol(ch[0], ch[1], ch[2]));
        }
}

} // namespace

// Every channel value near the two limits, in every column: a width of 800
// goes through the fast kernel only, 799 leaves its last three columns to the
// per-pixel rule, and 3 has nothing but those.
TEST(Fakulas, SzelsoPixelekSzabalyai)
{
    struct Eset {
        int be, feher, fekete; // one channel, and its value after one step of each fade
    };
    const Eset esetek[] = {
        {0, 5, 0},        {1, 6, 1},        {2, 7, 2},        {3, 8, 3},        {4, 9, 4},
        {5, 10, 5},       {6, 11, 1},       {7, 12, 2},       {8, 13, 3},       {9, 14, 4},
        {10, 15, 5},      {128, 133, 123},  {245, 250, 240},  {246, 251, 241},  {247, 252, 242},
        {248, 253, 243},  {249, 254, 244},  {250, 250, 245},  {251, 251, 246},  {252, 252, 247},
        {253, 253, 248},  {254, 254, 249},  {255, 255, 250}};
    for (int w : {800, 799, 3}) {
        const OwnedBitmap b = new_bitmap(w, 600);
        for (const Eset &e : esetek)
            for (bool feher : {true, false}) {
                clear_to_color(b.get(), makecol(e.be, e.be, e.be));
                feher ? feherites(b.get()) : sotetites(b.get());
                const int v = feher ? e.feher : e.fekete;
                for (int py : {0, 599})
                    for (int px = 0; px < w; px++)
                        if (rgb(b.get(), px, py) != rgb(v, v, v)) {
                            ADD_FAILURE() << (feher ? "white" : "black") << " fade of " << e.be
                                          << " at (" << px << ", " << py << ") of width " << w;
                            break;
                        }
            }
    }
}

TEST(Fakulas, GyorsLepesEgyezikAReferenciaval)
{
    const OwnedBitmap gyors = new_bitmap(800, 600);
    const OwnedBitmap lassu = new_bitmap(800, 600);
    std::mt19937 rnd(12345);
    for (bool feher : {true, false}) {
        for (int py = 0; py < 600; py++)
            for (int px = 0; px < 800; px++) {
                // Plenty of edge values: every channel value appears many times.
                const int r = rnd() % 256, g = rnd() % 256, bl = rnd() % 256;
                putpixel(gyors.get(), px, py, makecol(r, g, bl));
            }
        putpixel(gyors.get(), 0, 0, makecol(255, 255, 255));
        putpixel(gyors.get(), 799, 599, makecol(0, 0, 0));
        blit(gyors.get(), lassu.get(), 0, 0, 0, 0, 800, 600);
        for (int lepes = 0; lepes < 3; lepes++) {
            feher ? feherites(gyors.get()) : sotetites(gyors.get());
            referencia(lassu.get(), feher);
            ASSERT_TRUE(same_pixels(gyors.get(), lassu.get(), 0, 0, 800, 600)) << feher << " step " << lepes;
        }
        if (feher)
            EXPECT_EQ(rgb(gyors.get(), 0, 0), rgb(255, 255, 255)) << "white stays white";
        else
            EXPECT_EQ(rgb(gyors.get(), 799, 599), rgb(0, 0, 0)) << "black stays black";
    }
}

// Rows that do not split into whole groups of pixels, and bitmaps larger than
// the fixed 800 x 600 range, which stays untouched beyond it.
TEST(Fakulas, ParatlanSzelessegEsNagyobbBitkep)
{
    std::mt19937 rnd(777);
    for (const auto &[w, h] : {std::pair{803, 5}, std::pair{798, 3}, std::pair{3, 2}, std::pair{820, 610}}) {
        const OwnedBitmap gyors = new_bitmap(w, h);
        const OwnedBitmap lassu = new_bitmap(w, h);
        for (int py = 0; py < h; py++)
            for (int px = 0; px < w; px++)
                putpixel(gyors.get(), px, py, makecol(rnd() % 256, rnd() % 256, rnd() % 256));
        blit(gyors.get(), lassu.get(), 0, 0, 0, 0, w, h);
        for (bool feher : {true, false}) {
            feher ? feherites(gyors.get()) : sotetites(gyors.get());
            referencia(lassu.get(), feher);
            EXPECT_TRUE(same_pixels(gyors.get(), lassu.get(), 0, 0, w, h)) << w << "x" << h << " " << feher;
        }
    }
}
