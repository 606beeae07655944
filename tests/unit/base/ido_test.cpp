// Time on the monotonic clock: spans between two moments and spans as the
// system calls take them.
#include "ido.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

long long ns_of(const timespec &t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }

} // namespace

TEST(MonotonicTime, SpanBetweenTwoMoments)
{
    struct Case {
        const char *label;
        timespec a, b;
        long long want; // b - a
    };
    const Case cases[] = {
        {"within a second", {1, 0}, {1, 500}, 500},
        {"across a second", {1, 900'000'000}, {2, 100'000'000}, 200'000'000},
        {"one nanosecond across a second", {0, 999'999'999}, {1, 0}, 1},
        {"backwards", {5, 0}, {3, 0}, -2'000'000'000LL},
        {"a day and more, past 32 bits", {0, 0}, {100'000, 7}, 100'000'000'000'007LL},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ido_kozott_ns(c.a, c.b), c.want) << c.label;
}

TEST(MonotonicTime, SpanAsTheSystemCallsTakeIt)
{
    struct Case {
        long long ns;
        time_t sec;
        long nsec;
    };
    const Case cases[] = {
        {0, 0, 0},
        {999'999'999, 0, 999'999'999},
        {1'000'000'000, 1, 0},
        {1'500'000'000, 1, 500'000'000},
        {10'000'000'001LL, 10, 1},
    };
    for (const Case &c : cases) {
        const timespec t = ido_hossz(c.ns);
        EXPECT_EQ(t.tv_sec, c.sec) << c.ns;
        EXPECT_EQ(t.tv_nsec, c.nsec) << c.ns;
        EXPECT_EQ(ido_kozott_ns(timespec{0, 0}, t), c.ns) << c.ns << ": there and back";
    }
}

// Now is the monotonic clock's now (taken between two readings of it), and
// a sleep shows in full.
TEST(MonotonicTime, NowIsTheMonotonicClock)
{
    timespec before, after;
    clock_gettime(CLOCK_MONOTONIC, &before);
    const timespec now = ido_most();
    clock_gettime(CLOCK_MONOTONIC, &after);
    EXPECT_LE(ns_of(before), ns_of(now));
    EXPECT_LE(ns_of(now), ns_of(after));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(ido_kozott_ns(now, ido_most()), 20'000'000LL);
}
