// The secret word in play: the reveal rules, the search for a clicked
// letter and the word row. (Reading and choosing the word: the word list's
// tests, tests/unit/base/szolista_test.cpp.)
#include "allegro_fixture.h"

#include "grafika.h"
#include "betu.h"
#include "szoveg.h"
#include "szo.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class Word : public AllPicturesTest {
protected:
    void SetUp() override
    {
        AllPicturesTest::SetUp();
        init_betuk();
    }
    void new_game(const char *w)
    {
        init_betuk();
        std::snprintf(szo, sizeof szo, "%s", w);
        initszo();
    }
    std::vector<int> flags() const
    {
        return std::vector<int>(tomb, tomb + std::strlen(szo));
    }
};

// Is cell p of the word row an empty red frame?
bool red_frame(int p)
{
    const int xh = SZO_SOR_X + BETU_MERET * p;
    const int top = SZO_SOR_Y, bottom = SZO_SOR_Y + BETU_MERET;
    const int red = makecol(255, 0, 0);
    return getpixel(vscreen, xh, top) == red && getpixel(vscreen, xh + BETU_MERET, bottom) == red &&
           getpixel(vscreen, xh + 17, bottom) == red && getpixel(vscreen, xh + 17, top + 15) != red;
}

int cell(int p) { return getpixel(vscreen, SZO_SOR_X + BETU_MERET * p + 17, SZO_SOR_Y + 17); }

} // namespace

TEST_F(Word, InitialReveal)
{
    struct Case {
        const char *word;
        std::vector<int> flags;
        std::vector<int> used;
        bool done;
    };
    // The longest word the game takes: its flags end at the array's end.
    const std::string longest = "b" + std::string(SZO_MERET - 3, 'c') + "d";
    std::vector<int> longest_flags(SZO_MERET - 1, 0);
    longest_flags.front() = longest_flags.back() = 1;
    const Case cases[] = {
        {longest.c_str(), longest_flags, {'b', 'd'}, false},
        {"alma", {1, 0, 0, 1}, {'a'}, false},
        {"kakas", {1, 0, 1, 0, 1}, {'k', 's'}, false},
        {"a", {1}, {'a'}, true},
        {"ab", {1, 1}, {'a', 'b'}, true},
        {"abab", {1, 1, 1, 1}, {'a', 'b'}, true},
        {"abba", {1, 0, 0, 1}, {'a'}, false},
        {"kutya", {1, 0, 0, 0, 1}, {'k', 'a'}, false},
        // What a word list without a usable word leaves: an empty word is no win.
        {"", {}, {}, false},
    };
    for (const Case &c : cases) {
        // Whatever an earlier game left in the flags.
        for (int &t : tomb)
            t = 1;
        new_game(c.word);
        EXPECT_EQ(flags(), c.flags) << c.word;
        for (int i = 0; i < SIMA_BETUK; i++) {
            const bool used = std::find(c.used.begin(), c.used.end(), 'a' + i) != c.used.end();
            EXPECT_EQ(x[i].allapot, used ? HASZNALT : SZABAD) << c.word << " key " << i;
        }
        EXPECT_EQ(nyeres(), c.done ? 1 : 0) << "\"" << c.word << "\"";
    }
}

TEST_F(Word, WordRowForAlmaAndThenKutya)
{
    new_game("alma");
    clear_bitmap(vscreen);
    ki();
    kiirszo();
    const int a_used = test_colour("a2.bmp");
    EXPECT_EQ(cell(0), a_used);
    EXPECT_TRUE(red_frame(1));
    EXPECT_TRUE(red_frame(2));
    EXPECT_EQ(cell(3), a_used);

    new_game("kutya");
    clear_bitmap(vscreen);
    ki();
    kiirszo();
    EXPECT_EQ(cell(0), test_colour("k2.bmp"));
    for (int p = 1; p <= 3; p++)
        EXPECT_TRUE(red_frame(p)) << p;
    EXPECT_EQ(cell(4), test_colour("a2.bmp"));
}

TEST_F(Word, SearchRevealsAndDrawsTheMessage)
{
    new_game("kakas");
    clear_bitmap(screen);
    EXPECT_EQ(kereses('a' - 'a'), 1);
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(nyeres(), 1);
    // "Jo valasz." enlarged twice on the visible screen at (TIPP_X, TIPP_Y): near-black glyphs.
    int message = 0;
    for (int py = TIPP_Y; py < TIPP_Y + 16; py++)
        for (int px = TIPP_X; px < TIPP_X + 160; px++)
            message += getpixel(screen, px, py) == 1;
    EXPECT_GT(message, 100);
    EXPECT_EQ(getpixel(screen, TIPP_X - 1, TIPP_Y + 5), 0);
    EXPECT_EQ(getpixel(screen, TIPP_X + 50, TIPP_Y + 17), 0);

    // A letter that is not in the word: nothing drawn, no pause, no flag.
    new_game("alma");
    clear_bitmap(screen);
    EXPECT_EQ(kereses('z' - 'a'), 0);
    EXPECT_EQ(flags(), (std::vector<int>{1, 0, 0, 1}));
    const OwnedBitmap empty = new_bitmap(800, 600);
    clear_bitmap(empty.get());
    EXPECT_TRUE(same_pixels(screen, empty.get(), 0, 0, 800, 600));
    // The first and last letters are not searched again.
    EXPECT_EQ(kereses('a' - 'a'), 0);
}

TEST_F(Word, MissingLetterPictureLeavesItsCellOutAndALongWordIsClipped)
{
    betu_elengedes();
    std::remove("Data/k2.bmp");
    new_game("kutya");
    clear_to_color(vscreen, makecol(9, 9, 9));
    init_kep();
    kiirszo();
    EXPECT_EQ(cell(0), makecol(9, 9, 9));
    EXPECT_EQ(cell(4), test_colour("a2.bmp"));

    new_game(("o" + std::string(29, 'm') + "o").c_str());
    kiirszo(); // 31 cells run past the right edge: clipped, nothing else
    EXPECT_TRUE(red_frame(20));
}
