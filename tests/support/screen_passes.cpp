/*
 * Checks for screen loops, driven through the start, pass and turn functions a test hands in.
 * check_idle_passes tells a composed frame from a repeated one by a marked pixel, then compares
 * the result with a forced frame. expect_turn_sleeps_until_its_tick runs a turn against a second
 * thread that gives the tick. Both work on global state (screen, vscreen, the counters), so calls
 * must not overlap.
 */
#include "screen_passes.h"

#include "allegro_fixture.h"

#include "grafika.h"
#include "kocka.h"
#include "idozito.h"

#include <algorithm>
#include <chrono>
#include <thread>

// A function and not a constant, as makecol depends on the colour depth in use.
int mark_colour() { return makecol(1, 2, 3); }

void check_idle_passes(const std::function<void()> &start, const std::function<void()> &pass,
                       const IdleCase *cases, std::size_t count)
{
    for (std::size_t n = 0; n < count; n++) {
        const IdleCase &c = cases[n];
        // The first pass must compose whatever the case before left behind.
        kocka_erintve();
        start();
        pass();
        c.change();
        // Drawn after the change, so that a change that shows another frame cannot cover it.
        putpixel(screen, MARK_X, MARK_Y, mark_colour());
        pass();
        EXPECT_EQ(getpixel(screen, MARK_X, MARK_Y) != mark_colour(), c.composes) << c.label;
        const OwnedBitmap got = copy_of(screen);
        kocka_erintve();
        pass();
        EXPECT_NE(getpixel(screen, MARK_X, MARK_Y), mark_colour()) << c.label << ": the forced pass composes";
        // A repeated frame still has the mark, so that one pixel is taken from the forced frame
        // before comparing.
        putpixel(got.get(), MARK_X, MARK_Y, getpixel(screen, MARK_X, MARK_Y));
        EXPECT_TRUE(same_pixels(got.get(), screen, 0, 0, 800, 600)) << c.label;
        EXPECT_TRUE(same_pixels(vscreen, screen, 0, 0, 800, 600)) << c.label << ": vscreen holds the frame";
    }
}

void other_frame_shown()
{
    clear_to_color(vscreen, makecol(9, 9, 9));
    kocka_kirajzol();
}

void repaint(const char *file, int w, int h) { write_test_picture(file, w + 1, h, makecol(10, 200, 30)); }

void expect_turn_sleeps_until_its_tick(const char *label, const std::function<void()> &turn,
                                       std::atomic<int> *tick, std::vector<std::atomic<int> *> own)
{
    ASSERT_TRUE(idozito_alacsony_fogyasztas_beallit(true));
    // Input recorded by earlier tests left wake-ups behind: one more, then a
    // wait that takes them all, starts the turn with none pending.
    idozito_ebreszt();
    idozito_var({});
    if (own.empty())
        own.push_back(tick); // not `own = {tick}`: GCC 14 takes that for an overrun (-Warray-bounds)
    // With counter as the only own one, counter starts at 0 and counter2, menu and vill at 1.
    for (std::atomic<int> *c : {&counter, &counter2, &menu, &vill})
        *c = std::find(own.begin(), own.end(), c) == own.end() ? 1 : 0;
    std::atomic<bool> came{false};
    std::thread ticker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // Set before the tick, so a turn that ends because of the tick finds it true. The wake-up
        // comes last, when the counter has already moved.
        came = true;
        ++*tick;
        idozito_ebreszt();
    });
    turn();
    EXPECT_TRUE(came) << label << ": the pass returned before its tick";
    // Joined before the ASSERT below can return: the thread uses locals of this function, and
    // destroying an unjoined std::thread ends the program.
    ticker.join();
    ASSERT_TRUE(idozito_alacsony_fogyasztas_beallit(false));
    counter = counter2 = menu = vill = 0;
}
