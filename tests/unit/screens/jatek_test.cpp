// The game screen, driven turn by turn through its spin: frames, clicks,
// score, stage picture, the end of the game and the record of a win.
#include "allegro_fixture.h"
#include "screen_passes.h"

#include "jatek.h"
#include "grafika.h"
#include "eger.h"
#include "betu.h"
#include "idozito.h"
#include "szo.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Ten lines below any score a game can reach, so that any result takes entry 0.
const char *const DEEP_LIST = "A -10\nB -20\nC -30\nD -40\nE -50\nF -60\nG -70\nH -80\nI -90\nJ -100\n";

class GamePlay : public AllPicturesTest {
protected:
    Jatek j{};
    void SetUp() override
    {
        AllPicturesTest::SetUp();
        write_file("top.top", DEEP_LIST);
        // Escape held: an end screen that starts returns before its first step;
        // Enter held: a name entry that starts ends at once with an empty name.
        key[KEY_ESC] = 1;
        key[KEY_ENTER] = 1;
    }
    void TearDown() override
    {
        jatek_vege(j);
        AllegroTest::TearDown();
    }
    void start(const char *w)
    {
        write_file("szavak.txt", std::string("1\n") + w + "\n");
        jatek_vege(j);
        jatek_kezdes(j);
        ASSERT_STREQ(szo, w);
    }
    // One frame with the pointer at (px, py), the button held or not.
    void frame(int px, int py, bool held = true)
    {
        mouse_x = px;
        mouse_y = py;
        mouse_b = held ? 1 : 0;
        counter = 1;
        jatek_kor(j);
    }
};

// The middle of key k ('a' + k for the plain keys).
int kx(int k) { return x[k].x + 17; }
int ky(int k) { return x[k].y + 17; }

// Which stage picture the frame shows: a point well inside it.
int stage_colour() { return getpixel(vscreen, EMBER_X + 50, EMBER_Y + 80); }

} // namespace

TEST_F(GamePlay, ARightLetterScoresFiftyHoweverOftenItOccurs)
{
    struct Case {
        const char *word;
        char letter;
        int score, wrong;
    };
    const Case cases[] = {{"kakas", 'a', 50, 0}, {"kutya", 't', 50, 0}, {"banana", 'n', 50, 0},
                           {"kutya", 'b', 0, 1}};
    for (const Case &e : cases) {
        start(e.word);
        frame(kx(e.letter - 'a'), ky(e.letter - 'a'));
        EXPECT_EQ(j.pontszam, e.score) << e.word << " " << e.letter;
        EXPECT_EQ(j.elet, e.wrong) << e.word << " " << e.letter;
        EXPECT_EQ(x[e.letter - 'a'].allapot, HASZNALT);
        // Held on the same, now used key: nothing more happens.
        frame(kx(e.letter - 'a'), ky(e.letter - 'a'));
        EXPECT_EQ(j.pontszam, e.score);
        EXPECT_EQ(j.elet, e.wrong);
    }
}

TEST_F(GamePlay, ACornerClickGuessesFourLetters)
{
    // b and c are in the word, s and t are not; the four keys meet at (120, 435).
    start("xbcbx");
    frame(120, 435);
    for (int k : {1, 2, 18, 19})
        EXPECT_EQ(x[k].allapot, HASZNALT) << k;
    EXPECT_EQ(j.pontszam, 100);
    EXPECT_EQ(j.elet, 2);
    EXPECT_EQ(stage_colour(), test_colour("2.bmp")) << "the stage follows in the same frame";
    EXPECT_TRUE(j.nyert);
    // The released button guesses nothing.
    start("xbcbx");
    frame(120, 435, false);
    EXPECT_EQ(x[1].allapot, SZABAD);
    EXPECT_EQ(j.elet, 0);
    EXPECT_EQ(stage_colour(), test_colour("0.bmp"));
}

TEST_F(GamePlay, TheEighthWrongGuessLosesAlsoWhenPassed)
{
    struct Case {
        const char *label;
        int wrong_before;
        int px, py; // wrong keys only: "kalap" has none of b, c, s, t
        int wrong_after;
    };
    const Case cases[] = {
        {"one wrong from 7", 7, 102, 417, 8},
        {"two wrong from 6", 6, 120, 417, 8},
        {"two wrong from 7", 7, 120, 417, 9},
        {"four wrong from 5", 5, 120, 435, 9},
        {"four wrong from 7", 7, 120, 435, 11},
        {"one wrong from 6", 6, 102, 417, 7},
    };
    for (const Case &e : cases) {
        start("kalap");
        j.elet = e.wrong_before;
        frame(e.px, e.py);
        EXPECT_EQ(j.elet, e.wrong_after) << e.label;
        const bool lost = e.wrong_after >= 8;
        EXPECT_EQ(j.kilep, lost ? 1 : 0) << e.label;
        EXPECT_FALSE(j.nyert) << e.label;
        EXPECT_EQ(stage_colour(), test_colour(std::to_string(std::min(e.wrong_after, 8)) + ".bmp"))
            << e.label;
    }
}

TEST_F(GamePlay, AWinAndTheEighthWrongGuessInOneFrameIsAWin)
{
    start("xbcbx");
    j.elet = 6;
    frame(120, 435); // b, c complete the word; s, t bring the eighth wrong guess
    EXPECT_EQ(j.elet, 8);
    EXPECT_TRUE(j.nyert);
    EXPECT_EQ(j.kilep, 1);
}

TEST_F(GamePlay, AnExtraVowelChangesNothingVisible)
{
    start("kutya");
    frame(370, 450, false);
    const OwnedBitmap before = new_bitmap(800, 600);
    blit(vscreen, before.get(), 0, 0, 0, 0, 800, 600);

    start("kutya");
    frame(370, 450, true);
    EXPECT_EQ(x[26].allapot, HASZNALT);
    EXPECT_EQ(j.pontszam, 0);
    EXPECT_EQ(j.elet, 0);
    EXPECT_EQ(j.kilep, 0);
    EXPECT_TRUE(same_pixels(vscreen, before.get(), 0, 0, 800, 600));
    EXPECT_TRUE(same_pixels(screen, before.get(), 0, 0, 800, 600));

    // After a wrong guess, an extra vowel still changes nothing (no stale verdict).
    start("kutya");
    frame(kx(1), ky(1));
    frame(370, 450);
    EXPECT_EQ(j.elet, 1);
    EXPECT_EQ(j.pontszam, 0);
}

TEST_F(GamePlay, FrameHoldsScorePromptAndWordRow)
{
    start("kutya");
    frame(kx('t' - 'a'), ky('t' - 'a'));
    // The background under everything, the word row with k, t and a shown.
    EXPECT_EQ(getpixel(vscreen, 790, 590), test_colour("hatter.bmp"));
    EXPECT_EQ(getpixel(vscreen, SZO_SOR_X + 17, SZO_SOR_Y + 15), test_colour("k2.bmp"));
    EXPECT_EQ(getpixel(vscreen, SZO_SOR_X + BETU_MERET * 2 + 17, SZO_SOR_Y + 15), test_colour("t2.bmp"));
    EXPECT_EQ(getpixel(vscreen, SZO_SOR_X + BETU_MERET * 4 + 17, SZO_SOR_Y + 15), test_colour("a2.bmp"));
    EXPECT_EQ(getpixel(vscreen, SZO_SOR_X + BETU_MERET, SZO_SOR_Y), makecol(255, 0, 0));
    // "Pontszam:50" in black at (PONT_X, PONT_Y): compare with the text drawn by hand.
    const OwnedBitmap want = new_bitmap(800, 600);
    blit(vscreen, want.get(), 0, 0, 0, 0, 800, 600);
    rectfill(want.get(), PONT_X, PONT_Y, PONT_X + 100, PONT_Y + 7, test_colour("hatter.bmp"));
    textprintf_ex(want.get(), font, PONT_X, PONT_Y, makecol(0, 0, 0), -1, "Pontszam:%d", 50);
    EXPECT_TRUE(same_pixels(vscreen, want.get(), PONT_X - 10, PONT_Y - 5, 120, 20));
    // The prompt, enlarged and near-black, at (KERDES_X, KERDES_Y).
    int prompt = 0;
    for (int py = KERDES_Y; py < KERDES_Y + 16; py++)
        for (int px = KERDES_X; px < KERDES_X + 18 * 16; px++)
            prompt += getpixel(vscreen, px, py) == 1;
    EXPECT_GT(prompt, 200);
    EXPECT_TRUE(same_pixels(vscreen, screen, 0, 0, 800, 600)) << "the frame is shown";
}

// The hover pass comes after the plain drawing of the keys, so the frame
// shows the key under the pointer highlighted.
TEST_F(GamePlay, FrameHighlightsTheLetterUnderThePointer)
{
    start("kutya");
    frame(kx('b' - 'a'), ky('b' - 'a'), false);
    EXPECT_EQ(getpixel(vscreen, kx('b' - 'a'), ky('b' - 'a')), test_colour("b3.bmp"));
    EXPECT_EQ(getpixel(vscreen, kx('c' - 'a'), ky('c' - 'a')), test_colour("c1.bmp"));
    EXPECT_EQ(x['b' - 'a'].allapot, SZABAD);
}

TEST_F(GamePlay, MissingBackgroundAndStagePictureAreLeftOut)
{
    std::remove("Data/hatter.bmp");
    std::remove("Data/0.bmp");
    start("kutya");
    frame(10, 10, false);
    EXPECT_EQ(getpixel(vscreen, 790, 590), 0);
    EXPECT_EQ(stage_colour(), 0);
    EXPECT_EQ(j.ember, nullptr);
}

TEST_F(GamePlay, AWinIsRecordedOnceAfterTheWinScreen)
{
    start("ab");         // complete at set-up
    counter = 0;
    jatek_kor(j); // no tick pending: no frame, and nothing recorded before the win screen
    EXPECT_FALSE(j.rogzitve);
    EXPECT_EQ(read_file("top.top"), DEEP_LIST);

    counter = 1;
    jatek_kor(j);
    EXPECT_TRUE(j.nyert);
    EXPECT_TRUE(j.rogzitve);
    EXPECT_EQ(j.kilep, 1);
    const std::string once = read_file("top.top");
    EXPECT_EQ(once.substr(0, once.find('\n')), "NEVTELEN 0");

    // Whatever runs after, the result is not recorded again.
    write_file("top.top", DEEP_LIST);
    counter = 1;
    jatek_kor(j);
    EXPECT_EQ(read_file("top.top"), DEEP_LIST);
}

TEST_F(GamePlay, EscapeAndAMissingWordListLeaveTheTopListAlone)
{
    write_file("szavak.txt", "1\nkutya\n");
    play(); // Escape is held: the game ends at its first test
    EXPECT_EQ(read_file("top.top"), DEEP_LIST);
    std::remove("szavak.txt");
    testing::internal::CaptureStderr();
    play(); // the message screen, ended by the held Escape
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("szavak.txt"), std::string::npos);
    EXPECT_EQ(read_file("top.top"), DEEP_LIST);
}

// Taps: the press and the release both fall between two frames. Each press
// guesses at its own place once, one press a frame, in order; a tap on the
// corner of four keys guesses all four, as a held click does.
TEST_F(GamePlay, TapsGuessOnceEachAtTheirPlace)
{
    start("kutya");
    eger_rogzit(kx('t' - 'a'), ky('t' - 'a'));
    eger_rogzit(kx('b' - 'a'), ky('b' - 'a'));
    frame(10, 10, false);
    EXPECT_EQ(x['t' - 'a'].allapot, HASZNALT);
    EXPECT_EQ(x['b' - 'a'].allapot, SZABAD) << "one press a frame";
    EXPECT_EQ(j.pontszam, 50);
    frame(10, 10, false);
    EXPECT_EQ(x['b' - 'a'].allapot, HASZNALT);
    EXPECT_EQ(j.elet, 1);
    frame(10, 10, false);
    EXPECT_EQ(j.pontszam, 50);
    EXPECT_EQ(j.elet, 1) << "each press guesses once";

    // A press whose button stays held on the key for frames after: one guess.
    start("kutya");
    eger_rogzit(kx('b' - 'a'), ky('b' - 'a'));
    for (int i = 0; i < 3; i++)
        frame(kx('b' - 'a'), ky('b' - 'a'), true);
    EXPECT_EQ(j.elet, 1);

    // b and c are in the word, s and t are not; the four keys meet at (120, 435).
    start("xbcbx");
    eger_rogzit(120, 435);
    frame(10, 10, false);
    for (int k : {1, 2, 18, 19})
        EXPECT_EQ(x[k].allapot, HASZNALT) << k;
    EXPECT_EQ(j.elet, 2);
}

// The hover follows the place the pass acts on: in a frame that takes a
// press, the press's place, not the pointer's of the moment.
TEST_F(GamePlay, TheHoverFollowsThePressNotThePointer)
{
    start("kutya");
    eger_rogzit(kx('t' - 'a'), ky('t' - 'a'));
    frame(kx('b' - 'a'), ky('b' - 'a'), false);
    EXPECT_EQ(x['t' - 'a'].allapot, HASZNALT);
    EXPECT_EQ(getpixel(vscreen, kx('b' - 'a'), ky('b' - 'a')), test_colour("b1.bmp"))
        << "lit where the pointer was, not where the press was";
    frame(kx('b' - 'a'), ky('b' - 'a'), false);
    EXPECT_EQ(getpixel(vscreen, kx('b' - 'a'), ky('b' - 'a')), test_colour("b3.bmp"));
}

// A press made before the game started is the menu's; one left unread when
// the game ends is nobody's.
TEST_F(GamePlay, PressesBelongToTheScreenTheyWereMadeOn)
{
    write_file("szavak.txt", "1\nkutya\n");
    jatek_vege(j);
    eger_rogzit(kx('t' - 'a'), ky('t' - 'a'));
    jatek_kezdes(j);
    frame(10, 10, false);
    EXPECT_EQ(x['t' - 'a'].allapot, SZABAD);
    eger_rogzit(kx('b' - 'a'), ky('b' - 'a'));
    jatek_vege(j);
    Kattintas k;
    EXPECT_FALSE(eger_kovetkezo(&k));
}

// The screen shown when the list has no word: the button still held from the
// menu's click does not end it; a new press does, even one let go at once.
TEST_F(GamePlay, NoWordScreenEndsOnANewPress)
{
    key[KEY_ESC] = 0;
    std::remove("szavak.txt");
    testing::internal::CaptureStderr();
    jatek_vege(j);
    jatek_kezdes(j);
    testing::internal::GetCapturedStderr();
    frame(100, 160, true);
    frame(100, 160, true);
    EXPECT_EQ(j.kilep, 0) << "the held button";
    eger_rogzit(400, 300);
    frame(100, 160, true);
    EXPECT_EQ(j.kilep, 1) << "a new press, the button still held";
}

namespace {

// The game screen with no key held, as the menu starts it.
using GameScreenPasses = AllPicturesTest;

} // namespace

// A pass with nothing new to show shows the frame again; the pointer over a
// letter, a guess, an edited stage picture and another screen's frame in
// between each make it compose.
TEST_F(GameScreenPasses, IdlePassesShowTheFrameAgain)
{
    write_file("szavak.txt", "1\nkutya\n");
    Jatek j{};
    const auto click = [](char letter) {
        const int k = letter - 'a';
        mouse_x = x[k].x + 17;
        mouse_y = x[k].y + 17;
        mouse_b = 1;
    };
    const IdleCase cases[] = {
        {"nothing", [] {}, false},
        {"the pointer over a letter", [] { mouse_x = x[2].x + 17; mouse_y = x[2].y + 17; }, true},
        {"right letter: t", [&] { click('t'); }, true},
        {"wrong letter: b, with its message", [&] { click('b'); }, true},
        {"0.bmp rewritten", [] { repaint("0.bmp", EMBER_W, EMBER_H); }, true},
        {"another frame shown meanwhile", other_frame_shown, true},
    };
    check_idle_passes(
        [&] {
            jatek_vege(j);
            write_all_test_pictures();
            mouse_x = mouse_y = 5;
            mouse_b = 0;
            jatek_kezdes(j);
            ASSERT_STREQ(szo, "kutya");
        },
        [&] { jatek_lepes(j); }, cases, std::size(cases));
    mouse_b = 0;
    jatek_vege(j);
}

// With --low-power a turn of the game sleeps until the game's tick.
TEST_F(GameScreenPasses, LowPowerTurnSleepsUntilItsTick)
{
    write_file("szavak.txt", "1\nkutya\n");
    Jatek j{};
    jatek_kezdes(j);
    expect_turn_sleeps_until_its_tick("game", [&] { jatek_kor(j); }, &counter);
    jatek_vege(j);
}
