// Key presses recorded as they happen: order, the library's key repeat,
// releases and the bound.
#include "allegro_fixture.h"

#include "leutes.h"

#include <vector>

using KeyPresses = AllegroTest;

namespace {

constexpr int UP = LEUTES_ELENGEDES; // a release: the scancode with its top bit set

// Every unread press, oldest first.
std::vector<int> all_unread()
{
    std::vector<int> v;
    for (int k; leutes_kovetkezo(&k);)
        v.push_back(k);
    return v;
}

} // namespace

TEST_F(KeyPresses, PressesInOrder)
{
    struct Case {
        const char *label;
        std::vector<int> events;
        std::vector<int> presses;
    };
    const Case cases[] = {
        {"order", {KEY_C, KEY_C | UP, KEY_A, KEY_B, KEY_A | UP, KEY_B | UP},
         {KEY_C, KEY_A, KEY_B}},
        {"key repeat is no new press", {KEY_B, KEY_B, KEY_B, KEY_B | UP}, {KEY_B}},
        {"again after a release", {KEY_B, KEY_B | UP, KEY_B, KEY_B | UP}, {KEY_B, KEY_B}},
        // A release the library never saw (let go outside the window): a
        // later press after any other event still counts.
        {"a lost release", {KEY_B, KEY_A, KEY_A | UP, KEY_B}, {KEY_B, KEY_A, KEY_B}},
        {"releases only", {KEY_A | UP, KEY_B | UP}, {}},
    };
    for (const Case &c : cases) {
        leutes_alaphelyzet();
        for (int k : c.events)
            leutes_rogzit(k);
        EXPECT_EQ(all_unread(), c.presses) << c.label;
    }
}

TEST_F(KeyPresses, FirstWaitingAndForget)
{
    int k = -1;
    EXPECT_FALSE(leutes_elso(&k));
    EXPECT_FALSE(leutes_kovetkezo(&k));
    leutes_rogzit(KEY_A);
    leutes_rogzit(KEY_ENTER);
    EXPECT_TRUE(leutes_elso(&k));
    EXPECT_EQ(k, KEY_A);
    EXPECT_TRUE(leutes_varakozik(KEY_ENTER));
    EXPECT_FALSE(leutes_varakozik(KEY_B));
    EXPECT_TRUE(leutes_kovetkezo(&k));
    EXPECT_EQ(k, KEY_A);
    leutes_torol();
    EXPECT_FALSE(leutes_varakozik(KEY_ENTER));
    EXPECT_FALSE(leutes_elso(&k));
    leutes_rogzit(KEY_Z);
    EXPECT_EQ(all_unread(), std::vector<int>{KEY_Z});
}

// The ring keeps LEUTES_HELY unread presses, the last ones of a burst (the
// ring itself is tested in gyuru_test).
TEST_F(KeyPresses, KeepsTheLastLEUTES_HELY)
{
    std::vector<int> want;
    const int n = LEUTES_HELY + 5;
    for (int i = 0; i < n; i++) {
        const int k = KEY_A + i % 26;
        leutes_rogzit(k);
        leutes_rogzit(k | UP);
        if (i >= n - LEUTES_HELY)
            want.push_back(k);
    }
    EXPECT_EQ(all_unread(), want);
}
