// A tick counted from a clock, over a clock the test moves by hand: the
// ticks fall where whole periods end, a late look counts every tick it
// missed, and no tick is counted twice.
#include "utem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

constexpr long MENU = 59650, JATEK = 95440, VILLAM = 119300; // 50, 80 and 100 ms of the library
constexpr long long MP = 1'000'000'000LL;

// Ticks of `periodus` that have passed `ns` after the start, worked out
// another way: in long double, which holds these products exactly.
long long passed(long periodus, long long ns)
{
    return static_cast<long long>(std::floor(static_cast<long double>(ns) * UTEM_EGYSEG /
                                             (static_cast<long double>(periodus) * MP)));
}

} // namespace

TEST(Utem, TicksFallWhereWholePeriodsEnd)
{
    struct Case {
        const char *label;
        long periodus;
        long long start_ns, look_ns;
    };
    // Each look is the first look of a fresh count.
    const Case cases[] = {
        {"before the first tick", MENU, 1000, 1000 + 49'000'000},
        {"a nanosecond before the first tick", MENU, 0, 49'992'415},
        {"at the first tick", MENU, 0, 49'992'416},
        {"a look before the start", JATEK, 5 * MP, 4 * MP},
        {"one second of game ticks", JATEK, 7, 7 + MP},
        {"one second of lightning ticks", VILLAM, 3 * MP + 11, 4 * MP + 11},
        {"a day of menu ticks", MENU, 123, 123 + 86'400 * MP},
        {"a year of game ticks", JATEK, 0, 365LL * 86'400 * MP},
    };
    for (const Case &c : cases) {
        Utem u;
        utem_indit(u, c.periodus, c.start_ns);
        const long long want = c.look_ns > c.start_ns ? passed(c.periodus, c.look_ns - c.start_ns) : 0;
        EXPECT_EQ(utem_lejart(u, c.look_ns), want) << c.label;
        EXPECT_EQ(utem_lejart(u, c.look_ns), 0) << c.label << ": counted twice";
    }
}

// The moment given for the next tick is the first nanosecond at which it
// counts, tick after tick, for every period the game uses.
TEST(Utem, TheNextTickComesAtTheMomentGiven)
{
    for (long periodus : {MENU, JATEK, VILLAM, 1L, static_cast<long>(UTEM_EGYSEG - 1)}) {
        Utem u;
        utem_indit(u, periodus, 42);
        for (int n = 1; n <= 500; n++) {
            const long long at = utem_kovetkezo_ns(u);
            ASSERT_EQ(utem_lejart(u, at - 1), 0) << "period " << periodus << ", tick " << n;
            ASSERT_EQ(utem_lejart(u, at), 1) << "period " << periodus << ", tick " << n;
            ASSERT_EQ(passed(periodus, at - 42), n) << "period " << periodus;
        }
    }
}

// Looks at random moments, some far apart (a long pass, a late wake-up),
// some close together, never lose or add a tick: their sum is the count of
// one look at the end.
TEST(Utem, LateLooksLoseNoTick)
{
    std::mt19937_64 random(20261219);
    for (long periodus : {MENU, JATEK, VILLAM}) {
        Utem u;
        utem_indit(u, periodus, 1'000);
        long long now = 1'000, sum = 0;
        for (int i = 0; i < 20'000; i++) {
            const std::uint64_t kind = random() % 4;
            now += kind == 0 ? static_cast<long long>(random() % (2 * MP)) // up to two seconds late
                             : static_cast<long long>(random() % 60'000'000);
            sum += utem_lejart(u, now);
        }
        EXPECT_EQ(sum, passed(periodus, now - 1'000)) << "period " << periodus;
    }
}

// A new period counts from the last counted tick, as the library's timer
// does when its callback is installed again; the same period changes nothing.
TEST(Utem, ANewPeriodStartsFromTheLastTick)
{
    Utem u;
    utem_indit(u, MENU, 0);
    EXPECT_EQ(utem_lejart(u, 120'000'000), 2); // ticks at 50 and 100 ms
    const Utem before = u;
    utem_periodus(u, MENU);
    EXPECT_EQ(u.kezdet_ns, before.kezdet_ns);
    EXPECT_EQ(u.szamolt, before.szamolt);
    const long long last = 99'984'831; // the second 50 ms tick of the library's clock
    ASSERT_EQ(passed(MENU, last), 2);
    ASSERT_EQ(passed(MENU, last - 1), 1);
    utem_periodus(u, VILLAM);
    const long long next = utem_kovetkezo_ns(u);
    EXPECT_EQ(passed(VILLAM, next - last), 1) << "one lightning period after it";
    EXPECT_EQ(passed(VILLAM, next - 1 - last), 0) << "one lightning period after it";
    EXPECT_EQ(utem_lejart(u, next - 1), 0);
    EXPECT_EQ(utem_lejart(u, next), 1);
}
