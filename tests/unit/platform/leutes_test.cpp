// Key presses recorded as they happen: order, the library's key repeat,
// releases, the bound, and a writer on another thread.
#include "allegro_fixture.h"

#include "leutes.h"

#include <atomic>
#include <thread>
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

// Unread presses are kept up to the bound, the oldest first; a press on a
// full ring gives up the oldest, so that the last ones of any burst are read.
TEST_F(KeyPresses, Bound)
{
    for (const int extra : {0, 1, 5, LEUTES_HELY, 5000}) {
        leutes_alaphelyzet();
        std::vector<int> want;
        const int n = LEUTES_HELY + extra;
        for (int i = 0; i < n; i++) {
            const int k = KEY_A + i % 26;
            leutes_rogzit(k);
            leutes_rogzit(k | UP);
            if (i >= n - LEUTES_HELY)
                want.push_back(k);
        }
        EXPECT_EQ(all_unread(), want) << extra << " past the bound";
        leutes_rogzit(KEY_Q);
        EXPECT_EQ(all_unread(), std::vector<int>{KEY_Q}) << extra << " past the bound";
    }
}

// A burst far past the bound from the input thread while the main thread
// reads: each press is read at most once, and the last one is always read.
TEST_F(KeyPresses, BurstFromAnotherThreadEndsWithItsLastPress)
{
    constexpr int COUNT = 200000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < COUNT; i++) {
            leutes_rogzit(KEY_A + i % 26);
            leutes_rogzit((KEY_A + i % 26) | UP);
        }
        leutes_rogzit(KEY_ENTER);
        done = true;
    });
    int read = 0, last = -1;
    for (;;) {
        const bool finished = done.load();
        for (int k; leutes_kovetkezo(&k); read++)
            last = k;
        if (finished)
            break;
    }
    writer.join();
    EXPECT_LE(read, COUNT + 1) << "a press read twice";
    EXPECT_EQ(last, KEY_ENTER);
}

// The library's input thread writes while the main thread reads: every
// press arrives once, in order, across many turns of the ring.
TEST_F(KeyPresses, FromAnotherThread)
{
    constexpr int COUNT = 20000;
    std::atomic<int> done{0};
    std::thread writer([&] {
        for (int i = 0; i < COUNT; i++) {
            const int k = KEY_A + i % 26;
            // Waits for room, as a player never types faster than a pass reads.
            while (i - done.load() >= LEUTES_HELY)
                std::this_thread::yield();
            leutes_rogzit(k);
            leutes_rogzit(k | UP);
        }
    });
    int wrong = 0;
    for (int i = 0; i < COUNT;) {
        int k;
        if (!leutes_kovetkezo(&k)) {
            std::this_thread::yield();
            continue;
        }
        wrong += k != KEY_A + i % 26;
        done = ++i;
    }
    writer.join();
    EXPECT_EQ(wrong, 0);
    int k;
    EXPECT_FALSE(leutes_kovetkezo(&k));
}
