// The win and loss screens: one pass each on a plain grey frame, a fade
// step per tick, and a fade that has come to its end shown again as it is.
#include "allegro_fixture.h"
#include "screen_passes.h"

#include "fakulas.h"
#include "grafika.h"
#include "kocka.h"
#include "vegkepernyo.h"
#include "szoveg.h"
#include "idozito.h"

#include <algorithm>
#include <functional>

using EndScreens = AllegroTest;

TEST_F(EndScreens, MessagesAtEveryStep)
{
    Vegkepernyo v{};
    clear_to_color(vscreen, makecol(100, 100, 100));
    vegkepernyo_nyert_lepes(v);
    // The win message, near-black and three times enlarged, at (NYERT_X, VEG_UZENET_Y),
    // on the grey one step lighter.
    const int lighter = 100 + FAKULAS_LEPES;
    EXPECT_EQ(getpixel(vscreen, NYERT_X - 1, VEG_UZENET_Y + 10), makecol(lighter, lighter, lighter));
    int glyphs = 0;
    for (int py = VEG_UZENET_Y; py < VEG_UZENET_Y + 24; py++)
        for (int px = NYERT_X; px < NYERT_X + 21 * 24; px++)
            glyphs += getpixel(vscreen, px, py) == 1;
    EXPECT_GT(glyphs, 300);
    EXPECT_TRUE(same_pixels(vscreen, screen, 0, 0, 800, 600));

    clear_to_color(vscreen, makecol(100, 100, 100));
    vegkepernyo_vesztett_lepes(v);
    const OwnedBitmap want = new_bitmap(800, 600);
    const int darker = 100 - FAKULAS_LEPES;
    clear_to_color(want.get(), makecol(darker, darker, darker));
    textout_ex(want.get(), font, "Veszitettel.Nyomj ESC-et.", VESZTETT_X, VEG_UZENET_Y, makecol(255, 255, 255), -1);
    EXPECT_TRUE(same_pixels(vscreen, want.get(), 0, 0, 800, 600));
}

// One tick, one fade step: each turn of the loop works off one pending
// tick (a backlog takes as many turns), and a turn without a tick leaves
// the frame alone.
TEST_F(EndScreens, OneTickOneStep)
{
    struct Case {
        const char *label;
        void (*step)(Vegkepernyo &);
        int grey_step; // the grey level's change per step
    };
    const Case cases[] = {{"win", vegkepernyo_nyert_lepes, FAKULAS_LEPES}, {"loss", vegkepernyo_vesztett_lepes, -FAKULAS_LEPES}};
    for (const Case &c : cases) {
        clear_to_color(vscreen, makecol(100, 100, 100));
        counter = 2;
        Vegkepernyo v{};
        vegkepernyo_kezdes(v);
        for (int turn = 1; turn <= 3; turn++) {
            vegkepernyo_kor(v, c.step);
            const int steps = std::min(turn, 2);
            const int grey = 100 + steps * c.grey_step;
            EXPECT_EQ(counter, 2 - steps) << c.label << ", turn " << turn;
            EXPECT_EQ(getpixel(vscreen, 5, 5), makecol(grey, grey, grey)) << c.label << ", turn " << turn;
        }
    }
}

// The end screens fade the frame they are given, step by step: once a step
// leaves the frame as it was, the steps that follow show it again. Sixty
// steps of a screen must leave exactly what sixty fade steps give.
TEST_F(EndScreens, AFinishedFadeIsShownAgain)
{
    write_all_test_pictures();
    struct Case {
        const char *label;
        void (*step)(Vegkepernyo &);
        std::function<void(BITMAP *)> by_hand; // one step, done by hand
    };
    const Case cases[] = {
        {"win", vegkepernyo_nyert_lepes,
         [](BITMAP *b) {
             fakulas_feherre(b);
             textout_hack(b, font, NYERT_X, VEG_UZENET_Y, 3.0, "Nyertel.Nyomj ESC-et.", 0);
         }},
        {"loss", vegkepernyo_vesztett_lepes,
         [](BITMAP *b) {
             fakulas_feketere(b);
             textout_ex(b, font, "Veszitettel.Nyomj ESC-et.", VESZTETT_X, VEG_UZENET_Y, makecol(255, 255, 255), -1);
         }},
    };
    for (const Case &c : cases) {
        Vegkepernyo v{};
        vegkepernyo_kezdes(v);
        for (int y = 0; y < 600; y++)
            hline(vscreen, 0, y, 799, makecol(y % 256, (7 * y) % 256, 128));
        kocka_kirajzol();
        const OwnedBitmap want = copy_of(vscreen);
        // A channel reaches its end within 51 steps; the step after that
        // finds the frame unchanged. The mark goes only on the last five:
        // a mark makes the frame differ from the screen, so that step composes.
        int shown_again = 0;
        for (int n = 1; n <= 60; n++) {
            if (n > 55)
                putpixel(screen, MARK_X, MARK_Y, mark_colour());
            c.step(v);
            if (n > 55) {
                shown_again += getpixel(screen, MARK_X, MARK_Y) == mark_colour();
                putpixel(screen, MARK_X, MARK_Y, getpixel(vscreen, MARK_X, MARK_Y));
            }
            c.by_hand(want.get());
            ASSERT_TRUE(same_pixels(screen, want.get(), 0, 0, 800, 600)) << c.label << ", step " << n;
            ASSERT_TRUE(same_pixels(vscreen, want.get(), 0, 0, 800, 600)) << c.label << ", step " << n;
        }
        EXPECT_EQ(shown_again, 5) << c.label << ": the last steps show the faded frame again";
    }
}

// With --low-power a turn of an end screen sleeps until the game's tick.
TEST_F(EndScreens, LowPowerTurnSleepsUntilItsTick)
{
    Vegkepernyo v{};
    vegkepernyo_kezdes(v);
    expect_turn_sleeps_until_its_tick("end screen", [&] { vegkepernyo_kor(v, vegkepernyo_nyert_lepes); }, &counter);
}
