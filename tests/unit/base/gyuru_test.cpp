// The ring of presses that one thread writes and another reads: order, the
// bound with the oldest given up, peeking, searching, forgetting, and a writer
// on another thread. The key and mouse presses each keep theirs in one.
#include "gyuru.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr unsigned HELY = 16;
using Ring = Gyuru<HELY, 2>;

// Every unread press, oldest first.
std::vector<Nyomas<2>> all_unread(Ring &g)
{
    std::vector<Nyomas<2>> v;
    for (Nyomas<2> p; gyuru_kovetkezo(g, &p);)
        v.push_back(p);
    return v;
}

} // namespace

// Unread presses are kept up to the bound, the oldest first; a press on a
// full ring gives up the oldest, so that the last ones of any burst are read.
TEST(PressRing, KeepsTheLastPressesOfABurstInOrder)
{
    Ring g;
    for (const unsigned extra : {0u, 1u, 5u, HELY, 5000u}) {
        std::vector<Nyomas<2>> want;
        const int n = static_cast<int>(HELY + extra);
        for (int i = 0; i < n; i++) {
            gyuru_ir(g, {i, 2 * i});
            if (i >= n - static_cast<int>(HELY))
                want.push_back({i, 2 * i});
        }
        EXPECT_EQ(all_unread(g), want) << extra << " past the bound";
        gyuru_ir(g, {5, 5});
        EXPECT_EQ(all_unread(g), (std::vector<Nyomas<2>>{{5, 5}})) << extra << " past the bound";
    }
}

TEST(PressRing, PeekSearchAndForget)
{
    Gyuru<4> g;
    Nyomas<1> p{-1};
    EXPECT_FALSE(gyuru_elso(g, &p));
    EXPECT_FALSE(gyuru_kovetkezo(g, &p));
    gyuru_ir(g, {7});
    gyuru_ir(g, {8});
    EXPECT_TRUE(gyuru_elso(g, &p));
    EXPECT_EQ(p[0], 7);
    EXPECT_TRUE(gyuru_elso(g, &p)) << "a peek takes nothing";
    EXPECT_EQ(p[0], 7);
    EXPECT_TRUE(gyuru_van(g, {8}));
    EXPECT_FALSE(gyuru_van(g, {9}));
    EXPECT_TRUE(gyuru_kovetkezo(g, &p));
    EXPECT_EQ(p[0], 7);
    EXPECT_FALSE(gyuru_van(g, {7})) << "a press taken is no longer waiting";
    gyuru_torol(g);
    EXPECT_FALSE(gyuru_van(g, {8}));
    EXPECT_FALSE(gyuru_elso(g, &p));
    // Past the bound, the oldest given up is neither seen nor found.
    for (int i = 0; i < 6; i++)
        gyuru_ir(g, {i});
    EXPECT_FALSE(gyuru_van(g, {1}));
    EXPECT_TRUE(gyuru_van(g, {2}));
    EXPECT_TRUE(gyuru_elso(g, &p));
    EXPECT_EQ(p[0], 2);
}

// A burst far past the bound from another thread while this one reads: each
// press read is whole (both numbers of one press), in order, at most once,
// and the press after the burst is read.
TEST(PressRing, BurstFromAnotherThreadEndsWithItsLastPress)
{
    constexpr int COUNT = 200000;
    Ring g;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < COUNT; i++)
            gyuru_ir(g, {i, -i});
        gyuru_ir(g, {COUNT, -COUNT});
        done = true;
    });
    int torn = 0, out_of_order = 0, previous = -1, last = -1;
    for (;;) {
        const bool finished = done.load();
        for (Nyomas<2> p; gyuru_kovetkezo(g, &p);) {
            torn += p[1] != -p[0];
            out_of_order += p[0] <= previous;
            previous = last = p[0];
        }
        if (finished)
            break;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(out_of_order, 0);
    EXPECT_EQ(last, COUNT);
}

// A writer that never outruns the reader: every press arrives once, in
// order, across many turns of the ring, whether peeked at first or not.
TEST(PressRing, EveryPressOnceFromAnotherThread)
{
    constexpr int COUNT = 20000;
    Gyuru<HELY> g;
    std::atomic<int> done{0};
    std::thread writer([&] {
        for (int i = 0; i < COUNT; i++) {
            while (i - done.load() >= static_cast<int>(HELY))
                std::this_thread::yield();
            gyuru_ir(g, {i});
        }
    });
    int wrong = 0;
    for (int i = 0; i < COUNT;) {
        Nyomas<1> peeked{-1}, p;
        const bool seen = gyuru_elso(g, &peeked);
        if (!gyuru_kovetkezo(g, &p)) {
            std::this_thread::yield();
            continue;
        }
        wrong += p[0] != i || (seen && peeked[0] != i);
        done = ++i;
    }
    writer.join();
    EXPECT_EQ(wrong, 0);
    Nyomas<1> p;
    EXPECT_FALSE(gyuru_kovetkezo(g, &p));
}
