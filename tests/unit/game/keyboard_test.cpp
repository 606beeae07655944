// The letter keyboard: layout, hit tests, pictures and the hover pass.
#include "allegro_fixture.h"

#include "grafika.h"
#include "keyboard.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Checks the letter keyboard through the global key table x and the pixels drawn on vscreen. The
// fixture builds the table anew with init_betuk() before each test. The tests then set a key's
// state, let ki() or ellenoriz() draw, and compare the middle pixel of the key with the colour of
// the picture expected for that state.
class Billentyuzet : public AllPicturesTest {
protected:
    void SetUp() override
    {
        AllPicturesTest::SetUp();
        init_betuk();
    }
};

// The state's number is the digit in the file name, so key 1 in state 2 gives "b2.bmp", and
// constants such as SZABAD can be passed as they are.
int kepszin(int i, int allapot)
{
    return test_colour(std::string(betu_tov(i)) + std::to_string(allapot) + ".bmp");
}

// The colour drawn in the middle of key i.
int kozepe(int i) { return getpixel(vscreen, x[i].x + 17, x[i].y + 17); }

} // namespace

TEST_F(Billentyuzet, ArulkodoHelyek)
{
    struct Hely {
        const char *tov;
        int i, x, y;
    };
    const Hely helyek[] = {{"a", 0, 50, 400},    {"r", 17, 645, 400}, {"s", 18, 85, 435},
                           {"z", 25, 330, 435},  {"aa", 26, 365, 435}, {"uuuu", 34, 645, 435}};
    for (const Hely &h : helyek) {
        EXPECT_STREQ(betu_tov(h.i), h.tov);
        EXPECT_EQ(x[h.i].x, h.x) << h.tov;
        EXPECT_EQ(x[h.i].y, h.y) << h.tov;
        EXPECT_EQ(x[h.i].xmax, h.x + 35) << h.tov;
        EXPECT_EQ(x[h.i].ymax, h.y + 35) << h.tov;
        EXPECT_EQ(x[h.i].allapot, SZABAD);
    }
    // The second row lies exactly under the first, shifted by one key.
    for (int j = 18; j < BETU_DB; j++)
        EXPECT_EQ(x[j].x, x[j - 17].x) << j;
    EXPECT_STREQ(x[34].str, "Data/uuuu1.bmp");
    EXPECT_STREQ(x[0].str, "Data/a1.bmp");
}

TEST_F(Billentyuzet, TalalatHatarokonEsSarkokban)
{
    struct Pont {
        const char *nev;
        int px, py;
        std::vector<int> kulcsok;
    };
    // Both ends of a key's area count as hits, so neighbours share their border: a spans 50 to 85
    // and b starts at 85, which makes (85, 417) hit both. Expected keys are listed in ascending
    // order, as the loop collects them.
    const Pont pontok[] = {
        {"a bal felso sarka", 50, 400, {0}},
        {"a es b hatara", 85, 417, {0, 1}},
        {"b, c, s es t sarka", 120, 435, {1, 2, 18, 19}},
        {"r jobb also sarka, uuuu felso", 680, 435, {17, 34}},
        {"a billentyuzet elott", 49, 417, {}},
        {"az also sor alatt", 100, 471, {}},
        {"z es aa hatara", 365, 450, {25, 26}},
        {"csak egy extra maganhangzo", 370, 450, {26}},
    };
    for (const Pont &p : pontok) {
        std::vector<int> talalt;
        for (int i = 0; i < BETU_DB; i++)
            if (betun_van(x[i], p.px, p.py))
                talalt.push_back(i);
        EXPECT_EQ(talalt, p.kulcsok) << p.nev;
    }
}

TEST_F(Billentyuzet, AllapotKepekEsAzExtraBillentyukNemLathatok)
{
    x[1].allapot = HASZNALT;
    // The extra keys must still show this black after ki(); a picture drawn over one would change
    // its middle pixel.
    clear_to_color(vscreen, makecol(0, 0, 0));
    ki();
    EXPECT_EQ(kozepe(0), kepszin(0, 1));
    EXPECT_EQ(kozepe(1), kepszin(1, 2));
    EXPECT_STREQ(x[1].str, "Data/b2.bmp");
    // Every picture whole, 35 x 35: its four corners are drawn too.
    for (int i = 0; i < SIMA_BETUK; i++)
        for (int dx : {0, KEY_SIZE - 1})
            for (int dy : {0, KEY_SIZE - 1})
                EXPECT_EQ(getpixel(vscreen, x[i].x + dx, x[i].y + dy), kepszin(i, i == 1 ? 2 : 1))
                    << "key " << betu_tov(i) << ", corner +" << dx << " +" << dy;
    for (int i = SIMA_BETUK; i < BETU_DB; i++)
        EXPECT_EQ(kozepe(i), makecol(0, 0, 0)) << "extra key " << betu_tov(i) << " was drawn";
    // A used extra key gets its state-2 path but keeps the picture it started with.
    x[26].allapot = HASZNALT;
    BITMAP *elotte = x[26].kep;
    ki();
    EXPECT_STREQ(x[26].str, "Data/aa2.bmp");
    EXPECT_EQ(x[26].kep, elotte);
}

TEST_F(Billentyuzet, KiemelesCsakSzabadBillentyunEsCsakEgyRajzolasig)
{
    struct Eset {
        const char *nev;
        int px, py;
        std::vector<int> hasznalt;
        std::vector<int> kiemelt;
    };
    const Eset esetek[] = {
        {"szabad billentyu", 67, 417, {}, {0}},
        {"hasznalt billentyu", 67, 417, {0}, {}},
        {"a es b hatara", 85, 417, {}, {0, 1}},
        {"hatar, b hasznalt", 85, 417, {1}, {0}},
        {"sehol", 10, 10, {}, {}},
    };
    for (const Eset &e : esetek) {
        // Clears the states left by the previous row; otherwise a, used in the second row, could
        // not be highlighted in the third.
        init_betuk();
        for (int i : e.hasznalt)
            x[i].allapot = HASZNALT;
        // ellenoriz() takes no arguments and reads the pointer from Allegro's globals, so they are
        // set first. (67, 417) is the middle of key a, 17 pixels in from its corner.
        mouse_x = e.px;
        mouse_y = e.py;
        ellenoriz();
        for (int i = 0; i < SIMA_BETUK; i++) {
            // The table must say which keys were highlighted, because the state field no longer
            // holds KIEMELT once ellenoriz() returns.
            const bool kiemelt = std::find(e.kiemelt.begin(), e.kiemelt.end(), i) != e.kiemelt.end();
            const int allapot = kiemelt ? KIEMELT : x[i].allapot;
            EXPECT_EQ(kozepe(i), kepszin(i, allapot)) << e.nev << ", key " << betu_tov(i);
            EXPECT_NE(x[i].allapot, KIEMELT) << "the highlight outlived the pass";
        }
        // The next plain drawing shows the key as free again.
        ki();
        for (int i : e.kiemelt)
            EXPECT_EQ(kozepe(i), kepszin(i, SZABAD)) << e.nev;
    }
}

TEST_F(Billentyuzet, KepekEgyszerToltodnekBeEsHianyzoKepKimarad)
{
    BITMAP *szabad = x[0].kep;
    x[0].allapot = HASZNALT;
    ki();
    BITMAP *hasznalt = x[0].kep;
    // If both states shared one bitmap, the pointer comparisons below would prove nothing, so the
    // test stops here.
    ASSERT_NE(hasznalt, szabad);
    // A new game and more refreshes switch between the same pictures.
    init_betuk();
    EXPECT_EQ(x[0].kep, szabad);
    x[0].allapot = HASZNALT;
    ki();
    ki();
    EXPECT_EQ(x[0].kep, hasznalt);

    // Without key c's free picture the key is simply not drawn.
    betuk_elengedese();
    // Deleted only after the loaded pictures are released, so that init_betuk() has to go back to
    // the disk for c.
    std::remove("Data/c1.bmp");
    init_betuk();
    EXPECT_EQ(x[2].kep, nullptr);
    clear_to_color(vscreen, makecol(9, 9, 9));
    ellenoriz();
    EXPECT_EQ(kozepe(2), makecol(9, 9, 9));
    // Key d, the neighbour, is still drawn, so one missing file does not stop the rest of the
    // pass.
    EXPECT_EQ(kozepe(3), kepszin(3, 1));
}
