// The letter keyboard: layout, hit tests, pictures and the hover pass.
#include "allegro_fixture.h"

#include "grafika.h"
#include "betu.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class Keyboard : public AllPicturesTest {
protected:
    void SetUp() override
    {
        AllPicturesTest::SetUp();
        init_betuk();
    }
};

// The colour of key i's picture in state `state` (1 free, 2 used, 3 highlighted).
int picture_colour(int i, int state)
{
    return test_colour(std::string(betu_tov(i)) + std::to_string(state) + ".bmp");
}

// The colour drawn in the middle of key i.
int middle(int i) { return getpixel(vscreen, x[i].x + 17, x[i].y + 17); }

} // namespace

TEST_F(Keyboard, PlacesThatTellTheLayout)
{
    struct Place {
        const char *stem;
        int i, x, y;
    };
    const Place places[] = {{"a", 0, 50, 400},    {"r", 17, 645, 400}, {"s", 18, 85, 435},
                           {"z", 25, 330, 435},  {"aa", 26, 365, 435}, {"uuuu", 34, 645, 435}};
    for (const Place &h : places) {
        EXPECT_STREQ(betu_tov(h.i), h.stem);
        EXPECT_EQ(x[h.i].x, h.x) << h.stem;
        EXPECT_EQ(x[h.i].y, h.y) << h.stem;
        EXPECT_EQ(x[h.i].xmax, h.x + BETU_MERET) << h.stem;
        EXPECT_EQ(x[h.i].ymax, h.y + BETU_MERET) << h.stem;
        EXPECT_EQ(x[h.i].allapot, SZABAD);
    }
    // The second row lies exactly under the first, shifted by one key.
    for (int j = BETU_ELSO_SOR; j < BETU_DB; j++)
        EXPECT_EQ(x[j].x, x[j - (BETU_ELSO_SOR - 1)].x) << j;
    EXPECT_STREQ(x[34].str, "Data/uuuu1.bmp");
    EXPECT_STREQ(x[0].str, "Data/a1.bmp");
}

TEST_F(Keyboard, HitsOnEdgesAndCorners)
{
    struct Point {
        const char *label;
        int px, py;
        std::vector<int> keys;
    };
    const Point points[] = {
        {"top left corner of a", 50, 400, {0}},
        {"edge of a and b", 85, 417, {0, 1}},
        {"corner of b, c, s and t", 120, 435, {1, 2, 18, 19}},
        {"bottom right corner of r, top of uuuu", 680, 435, {17, 34}},
        {"left of the keyboard", 49, 417, {}},
        {"below the lower row", 100, 471, {}},
        {"edge of z and aa", 365, 450, {25, 26}},
        {"one extra vowel only", 370, 450, {26}},
    };
    for (const Point &p : points) {
        std::vector<int> hit;
        for (int i = 0; i < BETU_DB; i++)
            if (betu_alatt(x[i], p.px, p.py))
                hit.push_back(i);
        EXPECT_EQ(hit, p.keys) << p.label;
    }
}

TEST_F(Keyboard, StatePicturesAndTheExtraKeysUnseen)
{
    x[1].allapot = HASZNALT;
    clear_to_color(vscreen, makecol(0, 0, 0));
    ki();
    EXPECT_EQ(middle(0), picture_colour(0, 1));
    EXPECT_EQ(middle(1), picture_colour(1, 2));
    EXPECT_STREQ(x[1].str, "Data/b2.bmp");
    // Every picture whole, BETU_MERET x BETU_MERET: its four corners are drawn too.
    for (int i = 0; i < SIMA_BETUK; i++)
        for (int dx : {0, BETU_MERET - 1})
            for (int dy : {0, BETU_MERET - 1})
                EXPECT_EQ(getpixel(vscreen, x[i].x + dx, x[i].y + dy), picture_colour(i, i == 1 ? 2 : 1))
                    << "key " << betu_tov(i) << ", corner +" << dx << " +" << dy;
    for (int i = SIMA_BETUK; i < BETU_DB; i++)
        EXPECT_EQ(middle(i), makecol(0, 0, 0)) << "extra key " << betu_tov(i) << " was drawn";
    // A used extra key gets its state-2 path but keeps the picture it started with.
    x[26].allapot = HASZNALT;
    BITMAP *before = x[26].kep;
    ki();
    EXPECT_STREQ(x[26].str, "Data/aa2.bmp");
    EXPECT_EQ(x[26].kep, before);
}

TEST_F(Keyboard, HighlightOnlyOnAFreeKeyAndOnlyUntilTheNextDrawing)
{
    struct Case {
        const char *label;
        int px, py;
        std::vector<int> used;
        std::vector<int> highlighted;
    };
    const Case cases[] = {
        {"free key", 67, 417, {}, {0}},
        {"used key", 67, 417, {0}, {}},
        {"edge of a and b", 85, 417, {}, {0, 1}},
        {"edge, b used", 85, 417, {1}, {0}},
        {"nowhere", 10, 10, {}, {}},
    };
    for (const Case &e : cases) {
        init_betuk();
        for (int i : e.used)
            x[i].allapot = HASZNALT;
        ellenoriz(e.px, e.py);
        for (int i = 0; i < SIMA_BETUK; i++) {
            const bool highlighted = std::find(e.highlighted.begin(), e.highlighted.end(), i) != e.highlighted.end();
            const int state = highlighted ? KIEMELT : x[i].allapot;
            EXPECT_EQ(middle(i), picture_colour(i, state)) << e.label << ", key " << betu_tov(i);
            EXPECT_NE(x[i].allapot, KIEMELT) << "the highlight outlived the pass";
        }
        // The next plain drawing shows the key as free again.
        ki();
        for (int i : e.highlighted)
            EXPECT_EQ(middle(i), picture_colour(i, SZABAD)) << e.label;
    }
}

TEST_F(Keyboard, PicturesLoadOnceAndAMissingOneIsLeftOut)
{
    BITMAP *free_picture = x[0].kep;
    x[0].allapot = HASZNALT;
    ki();
    BITMAP *used_picture = x[0].kep;
    ASSERT_NE(used_picture, free_picture);
    // A new game and more refreshes switch between the same pictures.
    init_betuk();
    EXPECT_EQ(x[0].kep, free_picture);
    x[0].allapot = HASZNALT;
    ki();
    ki();
    EXPECT_EQ(x[0].kep, used_picture);

    // Without key c's free picture the key is simply not drawn.
    betu_elengedes();
    std::remove("Data/c1.bmp");
    init_betuk();
    EXPECT_EQ(x[2].kep, nullptr);
    clear_to_color(vscreen, makecol(9, 9, 9));
    ellenoriz(10, 10);
    EXPECT_EQ(middle(2), makecol(9, 9, 9));
    EXPECT_EQ(middle(3), picture_colour(3, 1));
}
