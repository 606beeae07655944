// Presses of the left button recorded as they happen: which X events are
// presses, order, the bound, forgetting, and what a pass acts on.
#include "allegro_fixture.h"

#include "eger.h"

#include <X11/X.h>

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

// The ring keeps EGER_HELY unread presses, the last ones of a burst (the
// ring itself is tested in gyuru_test); forgetting drops what is unread.
TEST_F(MousePresses, KeepsTheLastEGER_HELYAndForgets)
{
    std::vector<std::pair<int, int>> want;
    const int n = EGER_HELY + 3;
    for (int i = 0; i < n; i++) {
        eger_rogzit(i, 2 * i);
        if (i >= n - EGER_HELY)
            want.emplace_back(i, 2 * i);
    }
    EXPECT_EQ(all_unread(), want);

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

// After a pause in a pass the button counts as down only while it is still
// held, unless the pass acts on a recorded press, which counts for the pass.
TEST_F(MousePresses, StillDownAfterAPause)
{
    mouse_b = 1;
    const Eger held = eger_olvas();
    EXPECT_TRUE(eger_nyomva(held));
    mouse_b = 0;
    EXPECT_FALSE(eger_nyomva(held)) << "let go during the pause";
    eger_rogzit(5, 6);
    const Eger tap = eger_olvas();
    EXPECT_TRUE(eger_nyomva(tap)) << "a tap, let go before the pass";
}
