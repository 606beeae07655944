// Presses of the left button recorded as they happen: which X events are
// presses, order, the bound, forgetting, and what a pass acts on.
#include "allegro_fixture.h"

#include "eger.h"

#include <X11/X.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

using MousePresses = AllegroTest;

namespace {

// Every unread press, oldest first.
std::vector<std::pair<int, int>> all_unread()
{
    std::vector<std::pair<int, int>> v;
    for (Kattintas k; eger_kovetkezo(&k);)
        v.emplace_back(k.x, k.y);
    return v;
}

} // namespace

TEST_F(MousePresses, OnlyLeftButtonPressesAreRecordedInOrderAtTheirPlace)
{
    struct Event {
        int type;
        unsigned button;
        int x, y;
    };
    const Event events[] = {
        {ButtonPress, Button1, 10, 20},   {ButtonRelease, Button1, 11, 21},
        {ButtonPress, Button3, 30, 40},   {ButtonPress, Button2, 50, 60},
        {ButtonPress, Button4, 70, 80},   {MotionNotify, 0, 90, 100},
        {ButtonPress, Button1, 799, 599}, {ButtonPress, Button1, 10, 20},
    };
    for (const Event &e : events)
        eger_x_esemeny(e.type, e.button, e.x, e.y);
    const std::vector<std::pair<int, int>> want = {{10, 20}, {799, 599}, {10, 20}};
    EXPECT_EQ(all_unread(), want);
}

// Unread presses are kept up to the bound, the oldest first; a press on a
// full ring gives up the oldest, so that the press after any burst is read.
// Forgetting drops what is unread.
TEST_F(MousePresses, BoundAndForget)
{
    for (const int extra : {0, 1, 3, EGER_HELY, 3000}) {
        std::vector<std::pair<int, int>> want;
        const int n = EGER_HELY + extra;
        for (int i = 0; i < n; i++) {
            eger_rogzit(i, 2 * i);
            if (i >= n - EGER_HELY)
                want.emplace_back(i, 2 * i);
        }
        EXPECT_EQ(all_unread(), want) << extra << " past the bound";
        eger_rogzit(5, 5);
        EXPECT_EQ(all_unread(), (std::vector<std::pair<int, int>>{{5, 5}})) << extra << " past the bound";
    }

    eger_rogzit(1, 1);
    eger_rogzit(2, 2);
    eger_torol();
    EXPECT_EQ(all_unread(), (std::vector<std::pair<int, int>>{}));
    eger_rogzit(3, 3);
    EXPECT_EQ(all_unread(), (std::vector<std::pair<int, int>>{{3, 3}}));
}

// A pass acts on the oldest press at its own place; with none waiting, on the
// pointer and the button of this moment. Each press is read by one pass only.
TEST_F(MousePresses, APassReadsOnePressElseTheButtonNow)
{
    mouse_x = 300;
    mouse_y = 400;
    mouse_b = 0;
    eger_rogzit(10, 20);
    eger_rogzit(30, 40);
    struct Want {
        int x, y;
        bool down, press;
    };
    const Want passes[] = {{10, 20, true, true}, {30, 40, true, true}, {300, 400, false, false}};
    for (const Want &w : passes) {
        const Eger e = eger_olvas();
        EXPECT_EQ(e.x, w.x);
        EXPECT_EQ(e.y, w.y);
        EXPECT_EQ(e.le, w.down);
        EXPECT_EQ(e.nyomas, w.press);
    }
    // Held, with no press waiting (it was read by an earlier pass): down, as it always was.
    mouse_b = 1;
    const Eger held = eger_olvas();
    EXPECT_TRUE(held.le);
    EXPECT_FALSE(held.nyomas);
    // Only the left button counts.
    mouse_b = 2;
    EXPECT_FALSE(eger_olvas().le);
}

// A burst far past the bound from the thread that reads the connection while
// the main thread reads presses: each press read is whole (its x and y of one
// press), in order, at most once, and the press after the burst is read.
TEST_F(MousePresses, BurstFromAnotherThreadEndsWithItsLastPress)
{
    constexpr int COUNT = 200000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < COUNT; i++)
            eger_rogzit(i, -i);
        eger_rogzit(COUNT, -COUNT);
        done = true;
    });
    int torn = 0, out_of_order = 0, previous = -1, last = -1;
    for (;;) {
        const bool finished = done.load();
        for (Kattintas k; eger_kovetkezo(&k);) {
            torn += k.y != -k.x;
            out_of_order += k.x <= previous;
            previous = last = k.x;
        }
        if (finished)
            break;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(out_of_order, 0);
    EXPECT_EQ(last, COUNT);
}
