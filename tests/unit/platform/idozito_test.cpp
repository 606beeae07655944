// The tick counters with the library's real timer thread; needs an X display
// (the display-less system driver has no timers), so ctest runs it under xvfb-run.
#include "betu.h"
#include "jatek.h"
#include "idozito.h"
#include "szo.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <tuple>
#include <type_traits>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Timers : public ::testing::Test {
protected:
    // Once for the program: every suite of this file shares the library.
    static void SetUpTestSuite()
    {
        if (!system_driver) {
            ASSERT_EQ(install_allegro(SYSTEM_AUTODETECT, &errno, atexit), 0);
        }
    }
};

// Ticks of a counter during the library's rest() of `ms`, and how long the
// count really ran (steady clock). A busy machine oversleeps: upper bounds on
// ticks come from `measured_ms`; lower bounds may use `ms`, which rest() never undercuts.
struct Ticks {
    int n;
    double measured_ms;
};
Ticks during_rest(int ms, std::atomic<int> &c)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int before = c;
    rest(ms);
    const int n = c - before;
    return {n, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count()};
}

} // namespace

// Entering a screen again installs its callback again: the rate must not double.
TEST_F(Timers, InstallingAgainOnlySetsThePeriod)
{
    idozito_modul();
    idozito(szamlalo, JATEK_PERIODUS);
    idozito(szamlalo, JATEK_PERIODUS);
    idozito(szamlalo, JATEK_PERIODUS);
    idozito_modul();
    idozito(szamlalo, JATEK_PERIODUS);
    // 80 ms gives 12.5 ticks a second; a doubled callback would give 25 or more.
    const Ticks t = during_rest(1000, counter);
    EXPECT_GE(t.n, 8);
    EXPECT_LE(t.n, t.measured_ms / 80 + 5.5) << "in " << t.measured_ms << " ms";
}

TEST_F(Timers, EveryCounterAtItsOwnPace)
{
    idozito(menuf, MENU_PERIODUS);
    idozito(villam, VILLAM_PERIODUS);
    const int m0 = menu, v0 = vill;
    const auto t0 = std::chrono::steady_clock::now();
    rest(2000);
    const int m = menu - m0, v = vill - v0;
    const double measured_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // 20 and 10 a second: the menu counter runs about twice as fast as the lightning one.
    EXPECT_GE(m, 30);
    EXPECT_LE(m, measured_ms / 50 + 10) << "in " << measured_ms << " ms";
    EXPECT_GE(v, 15);
    EXPECT_LE(v, measured_ms / 100 + 5) << "in " << measured_ms << " ms";
    EXPECT_GT(m, v + v / 2);
}

// A game's set-up paces the game and the name entry that may follow it
// alike: 80 ms, about 12.5 ticks a second each.
TEST_F(Timers, AfterAGamesSetUpBothGameAndNameEntryAt80ms)
{
    set_color_depth(32);
    screen = create_bitmap(800, 600);
    ASSERT_NE(screen, nullptr);
    install_timer();
    idozito_modul();
    Jatek j;
    jatek_kezdes(j); // no pictures or word list here: the counters are what counts
    const int c0 = counter, n0 = counter2;
    const auto t0 = std::chrono::steady_clock::now();
    rest(1000);
    const int c = counter - c0, n = counter2 - n0;
    const double measured_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(c, 8);
    EXPECT_LE(c, measured_ms / 80 + 5.5) << "in " << measured_ms << " ms";
    EXPECT_GE(n, 8);
    EXPECT_LE(n, measured_ms / 80 + 5.5) << "in " << measured_ms << " ms";
    remove_int(szamlalo);
    remove_int(szamlalo2);
    destroy_bitmap(screen);
    screen = nullptr;
}

// A found letter holds everything for 300 ms per occurrence; a missing one not at all.
TEST_F(Timers, SearchPausesOncePerFind)
{
    set_color_depth(32);
    screen = create_bitmap(800, 600);
    ASSERT_NE(screen, nullptr);
    install_timer();
    init_betuk(); // no pictures here: nothing is needed but the key states
    struct Case {
        const char *word;
        char letter;
        int at_least_ms, at_most_ms;
    };
    const Case cases[] = {{"kakas", 'a', 590, 2000}, {"alma", 'l', 290, 1500}, {"alma", 'z', 0, 250}};
    for (const Case &e : cases) {
        std::snprintf(szo, sizeof szo, "%s", e.word);
        initszo();
        const auto t0 = std::chrono::steady_clock::now();
        kereses(e.letter - 'a');
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - t0)
                            .count();
        EXPECT_GE(ms, e.at_least_ms) << e.word << " " << e.letter;
        EXPECT_LE(ms, e.at_most_ms) << e.word << " " << e.letter;
    }
    destroy_bitmap(screen);
    screen = nullptr;
}

TEST(Counters, AtomicAndOneATick)
{
    static_assert(std::is_same_v<decltype(counter), std::atomic<int>>);
    static_assert(std::is_same_v<decltype(vill), std::atomic<int>>);
    const int elotte = counter2;
    szamlalo2();
    EXPECT_EQ(counter2, elotte + 1);
}

namespace {

using Clock = std::chrono::steady_clock;

long ms_since(Clock::time_point t0)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// The wait with no timer installed, so that only what the test does can wake it.
class Wait : public Timers {
protected:
    void SetUp() override
    {
        idozito_modul();
        for (void (*cb)() : {szamlalo, szamlalo2, menuf, villam})
            remove_int(cb);
        counter = counter2 = menu = vill = 0;
    }
    void TearDown() override { idozito_alacsony_fogyasztas_beallit(false); }
};

} // namespace

// Without --low-power the loops poll: the wait never blocks, tick or no tick.
TEST_F(Wait, NeverStopsByDefault)
{
    ASSERT_TRUE(idozito_alacsony_fogyasztas_beallit(false));
    EXPECT_FALSE(idozito_alacsony_fogyasztas());
    const auto t0 = Clock::now();
    for (int i = 0; i < 100; i++)
        idozito_var({&counter});
    EXPECT_LT(ms_since(t0), 100);
}

TEST_F(Wait, WithLowPower)
{
    ASSERT_TRUE(idozito_alacsony_fogyasztas_beallit(true));
    EXPECT_TRUE(idozito_alacsony_fogyasztas());
    struct Case {
        const char *label;
        std::atomic<int> *pending;    // set to 1 before the wait (or none)
        bool wake_before;             // a wake-up before the call
        int wake_ms;                  // a wake-up from another thread after this long (or -1)
        long at_least_ms, at_most_ms;
    };
    // The wait's own limit is LEGHOSSZABB_VARAS_MS: a bound below it means something woke it.
    const Case cases[] = {
        {"a pending tick of its own counter: at once", &counter, false, -1, 0, 100},
        {"an earlier wake-up is not lost", nullptr, true, -1, 0, 100},
        {"another counter's tick does not wake it", &vill, false, 200, 150, 500},
        {"sleeps until a wake-up", nullptr, false, 200, 150, 500},
    };
    for (const Case &e : cases) {
        ASSERT_LT(e.at_most_ms, LEGHOSSZABB_VARAS_MS) << e.label;
        counter = vill = 0;
        if (e.pending)
            *e.pending = 1;
        if (e.wake_before)
            idozito_ebreszt();
        std::thread other;
        Clock::time_point woken{};
        if (e.wake_ms >= 0)
            other = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(e.wake_ms));
                woken = Clock::now();
                idozito_ebreszt();
            });
        const auto t0 = Clock::now();
        idozito_var({&counter, &menu});
        const long ms = ms_since(t0);
        long at_most_ms = e.at_most_ms;
        if (other.joinable()) {
            other.join();
            // A wake-up that came late on a busy machine moves the bound with it.
            const long late = std::chrono::duration_cast<std::chrono::milliseconds>(woken - t0).count() -
                              e.wake_ms;
            at_most_ms += std::max(0L, late);
        }
        EXPECT_GE(ms, e.at_least_ms) << e.label;
        EXPECT_LE(ms, at_most_ms) << e.label;
        EXPECT_EQ(counter, e.pending == &counter ? 1 : 0) << e.label << ": the wait uses up no tick";
    }
}

// The real timer wakes a sleeping loop: a turn that waits after every spin
// sees each tick of its counter, no faster and no slower than polling does.
TEST_F(Wait, TheRealTimerWakesIt)
{
    ASSERT_TRUE(idozito_alacsony_fogyasztas_beallit(true));
    idozito(menuf, MENU_PERIODUS);
    int passes = 0, turns = 0;
    const auto t0 = Clock::now();
    long measured_ms = 0;
    while ((measured_ms = ms_since(t0)) < 1000) {
        if (menu > 0) {
            passes++;
            menu -= 1;
        }
        turns++;
        idozito_var({&menu});
    }
    remove_int(menuf);
    // 20 ticks a second; a wait that slept through ticks would give fewer
    // passes, one that did not sleep hundreds of thousands of turns.
    EXPECT_GE(passes, 15);
    EXPECT_LE(passes, measured_ms / 50 + 5) << "in " << measured_ms << " ms";
    EXPECT_LE(turns, 3 * passes + 5);
}

// A fresh copy of the program starts its counters at zero. Started with
// standard input closed, it makes its wake-up channel on descriptor 0. Switching the mode off and on again keeps that channel:
// nothing more is opened, and a wake-up still ends the wait. Run in a fresh
// copy of this program (the channel is made once per process), started
// with descriptor 0 closed.
TEST(WaitFd0, ChannelOnDescriptorZeroIsKept)
{
    const auto descriptors = [] {
        int n = 0;
        for (int fd = 0; fd < 1024; fd++)
            n += fcntl(fd, F_GETFD) != -1;
        return n;
    };
    if (std::getenv("AKASZTOFA_TEST_FD0")) {
        // A fresh program's counters start at zero: its first pass waits for a tick.
        EXPECT_EQ(counter, 0);
        EXPECT_EQ(counter2, 0);
        EXPECT_EQ(menu, 0);
        EXPECT_EQ(vill, 0);
        ASSERT_EQ(fcntl(0, F_GETFD), -1) << "started with descriptor 0 open";
        ASSERT_TRUE(idozito_alacsony_fogyasztas_beallit(true));
        ASSERT_NE(fcntl(0, F_GETFD), -1) << "the channel is not on descriptor 0";
        const int before = descriptors();
        ASSERT_TRUE(idozito_alacsony_fogyasztas_beallit(false));
        ASSERT_TRUE(idozito_alacsony_fogyasztas_beallit(true));
        EXPECT_EQ(descriptors(), before) << "a second channel was made";
        counter = 0;
        idozito_ebreszt();
        const auto t0 = Clock::now();
        idozito_var({&counter});
        EXPECT_LT(ms_since(t0), 500) << "the wake-up did not end the wait";
        return;
    }
    std::fflush(stdout);
    const pid_t p = fork();
    ASSERT_GE(p, 0);
    if (p == 0) {
        close(0);
        setenv("AKASZTOFA_TEST_FD0", "1", 1);
        execl("/proc/self/exe", "timer_tests", "--gtest_filter=WaitFd0.ChannelOnDescriptorZeroIsKept",
              "--gtest_brief=1", static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(p, &status, 0), p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

namespace {

// Voluntary and involuntary context switches of the calling thread: each is
// a time it slept or was put aside and then ran again.
long own_wakeups()
{
    std::FILE *f = std::fopen("/proc/thread-self/status", "r");
    if (!f)
        return -1;
    long sum = 0;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        long n;
        if (std::sscanf(line, "voluntary_ctxt_switches: %ld", &n) == 1 ||
            std::sscanf(line, "nonvoluntary_ctxt_switches: %ld", &n) == 1)
            sum += n;
    }
    std::fclose(f);
    return sum;
}

double ms_between(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The library's periods in milliseconds, as its timer counts them (1193181 units a second).
constexpr double period_ms(long periodus) { return periodus * 1000.0 / 1193181; }

// With --low-power the ticks are counted from the clock: no library timer
// runs (its thread is stopped for these tests, as the game never starts it).
class ClockTicks : public Timers {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(idozito_alacsony_fogyasztas_beallit(true));
        remove_timer();
        idozito_modul();
        for (void (*cb)() : {szamlalo, szamlalo2, menuf, villam})
            idozito_le(cb);
        counter = counter2 = menu = vill = 0;
    }
    void TearDown() override
    {
        for (void (*cb)() : {szamlalo, szamlalo2, menuf, villam})
            idozito_le(cb);
        idozito_alacsony_fogyasztas_beallit(false);
        idozito_modul(); // the library's timer again, for the other tests
        counter = counter2 = menu = vill = 0;
    }
};

} // namespace

TEST_F(ClockTicks, NoLibraryTimerRuns)
{
    idozito(menuf, MENU_PERIODUS);
    idozito(szamlalo, JATEK_PERIODUS);
    EXPECT_EQ(timer_driver, nullptr) << "the library's timer thread was started";
}

// After a game every screen's tick is installed, as it is never removed. A
// loop that waits for the menu's tick alone is woken for that tick alone:
// about 20 times a second, not 55; the others count on all the same (their
// backlogs), by the periods passed.
TEST_F(ClockTicks, OnlyTheAwaitedTickWakesTheLoop)
{
    const auto t0 = Clock::now();
    idozito(menuf, MENU_PERIODUS);
    idozito(szamlalo, JATEK_PERIODUS);
    idozito(szamlalo2, JATEK_PERIODUS);
    idozito(villam, VILLAM_PERIODUS);
    const auto t1 = Clock::now();
    const long w0 = own_wakeups();
    ASSERT_GE(w0, 0) << "no /proc/thread-self/status";
    int passes = 0;
    while (ms_between(t0, Clock::now()) < 1500) {
        if (menu > 0) {
            passes++;
            menu -= 1;
        }
        idozito_var({&menu});
    }
    const long wakeups = own_wakeups() - w0;
    const auto t2 = Clock::now();
    // Counted at the last wait, which ended at or before t2, at a menu tick
    // (at most one menu period before its end) or later.
    const double longest = ms_between(t0, t2), shortest = ms_between(t1, t2) - period_ms(MENU_PERIODUS) - 1;
    EXPECT_GE(passes + menu, static_cast<int>(shortest / period_ms(MENU_PERIODUS)));
    EXPECT_LE(passes + menu, static_cast<int>(longest / period_ms(MENU_PERIODUS)));
    for (const auto &[c, periodus, label] :
         {std::tuple{&counter, JATEK_PERIODUS, "game"}, std::tuple{&counter2, JATEK_PERIODUS, "name entry"},
          std::tuple{&vill, VILLAM_PERIODUS, "lightning"}}) {
        EXPECT_GE(*c, static_cast<int>(shortest / period_ms(periodus))) << label << ": its backlog";
        EXPECT_LE(*c, static_cast<int>(longest / period_ms(periodus))) << label << ": its backlog";
    }
    // One wake-up per pass, and a few for the machine's own reasons; a loop
    // woken by every tick would have about 55 a second.
    EXPECT_LE(wakeups, passes + passes / 4 + 3) << passes << " passes";
}

// A loop that comes back late (a long pass, a busy machine) finds every
// tick that came meanwhile, counted by the periods passed, and its wait
// returns at once.
TEST_F(ClockTicks, ALateLookFindsEveryTick)
{
    const auto t0 = Clock::now();
    idozito(szamlalo, JATEK_PERIODUS);
    const auto t1 = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const auto t2 = Clock::now();
    idozito_var({&counter});
    const auto t3 = Clock::now();
    EXPECT_GE(counter, static_cast<int>(ms_between(t1, t2) / period_ms(JATEK_PERIODUS)));
    EXPECT_LE(counter, static_cast<int>(ms_between(t0, t3) / period_ms(JATEK_PERIODUS)));
    EXPECT_LT(ms_between(t2, t3), 50) << "the wait slept with ticks pending";
}

// The wait ends at its counter's next tick, never before it, and another
// counter's tick does not end it: only a wake-up (a key) does.
TEST_F(ClockTicks, TheWaitEndsAtItsOwnTick)
{
    const auto t0 = Clock::now();
    idozito(menuf, MENU_PERIODUS);
    idozito_var({&menu});
    const auto t1 = Clock::now();
    EXPECT_EQ(menu, 1);
    EXPECT_GE(ms_between(t0, t1), period_ms(MENU_PERIODUS) - 0.01);
    EXPECT_LE(ms_between(t0, t1), 500) << "the wait slept through its tick";

    idozito(villam, VILLAM_PERIODUS);
    std::thread key([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        idozito_ebreszt();
    });
    const auto t2 = Clock::now();
    idozito_var({&counter2}); // nothing counts into it
    const auto t3 = Clock::now();
    key.join();
    EXPECT_GE(ms_between(t2, t3), 340) << "another counter's tick ended the wait";
    EXPECT_LT(ms_between(t2, t3), LEGHOSSZABB_VARAS_MS) << "the wake-up did not end it";
    EXPECT_GE(vill, 2) << "the lightning ticks were not counted";
    EXPECT_EQ(counter2, 0);
}

// The guess verdict's pause holds the game without the library's timer too.
TEST_F(ClockTicks, ThePauseStillWaits)
{
    const auto t0 = Clock::now();
    idozito_szunet(300);
    const double ms = ms_between(t0, Clock::now());
    EXPECT_GE(ms, 300);
    EXPECT_LT(ms, 3000);
    EXPECT_EQ(timer_driver, nullptr);
}
