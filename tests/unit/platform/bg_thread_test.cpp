// The quiet input thread, driven through the library's table of background-
// manager functions as the library's X system drives it, without a display:
// a pipe stands in for the X connection where one is watched.
#include "bg_thread.h"

#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<int> hivasok{0};
std::atomic<int> rossz_argumentum{0};
void szamolo(int threaded)
{
    if (threaded != 1)
        rossz_argumentum++;
    hivasok++;
}
std::atomic<int> hivasok2{0};
void szamolo2(int) { hivasok2++; }

// Calls counted during a sleep of `ms`, and how long the count really ran
// (steady clock). A busy machine oversleeps: an upper bound on calls comes
// from `mert_ms`; a lower bound may use `ms`, which the sleep never undercuts.
struct Szamlalas {
    int n;
    double mert_ms;
};
Szamlalas mer(int ms, std::atomic<int> &c)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int elotte = c;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    const int n = c - elotte;
    return {n, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count()};
}
int kozben(int ms, std::atomic<int> &c) { return mer(ms, c).n; }

class Hatterszal : public ::testing::Test {
protected:
    void SetUp() override
    {
        hatterszal_csendes();
        ASSERT_EQ(_bg_man_pthreads.init(), 0);
    }
    void TearDown() override
    {
        _bg_man_pthreads.exit();
        hatterszal_kapcsolat(-1);
    }
};

// A pipe stands in for the X connection; its handler reads what is there,
// as the X system's handler reads the connection.
int cso[2] = {-1, -1};
std::atomic<int> olvasasok{0};
void kapcsolat_olvaso(int)
{
    char b[64];
    while (read(cso[0], b, sizeof b) > 0) {
    }
    olvasasok++;
}
std::atomic<int> nem_olvaso_hivasok{0};
void nem_olvaso(int) { nem_olvaso_hivasok++; }

class HatterszalKapcsolattal : public Hatterszal {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe2(cso, O_NONBLOCK), 0);
        hatterszal_kapcsolat(cso[0]);
        Hatterszal::SetUp();
    }
    void TearDown() override
    {
        Hatterszal::TearDown();
        close(cso[0]);
        close(cso[1]);
    }
    static void kuld() { ASSERT_EQ(write(cso[1], "x", 1), 1); }
};

} // namespace

// With no connection to watch (no display here), every handler about every
// 10 ms, with the "threaded" argument the library's own thread gives; an
// unregistered one no more.
TEST_F(Hatterszal, HandlerekTizMillisecundumonkent)
{
    ASSERT_EQ(_bg_man_pthreads.register_func(szamolo), 0);
    ASSERT_EQ(_bg_man_pthreads.register_func(szamolo2), 0);
    const Szamlalas m = mer(500, hivasok);
    EXPECT_GE(m.n, 35);
    EXPECT_LE(m.n, m.mert_ms / HATTERSZAL_PERIODUS_MS + 5) << "in " << m.mert_ms << " ms";
    EXPECT_GE(hivasok2, 35);
    EXPECT_EQ(rossz_argumentum, 0);
    ASSERT_EQ(_bg_man_pthreads.unregister_func(szamolo), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a turn under way ends
    EXPECT_EQ(kozben(100, hivasok), 0);
    EXPECT_GT(kozben(100, hivasok2), 0);
}

// Disabled "interrupts" hold the handlers back, nested as the library nests
// them; they run again once the last is enabled.
TEST_F(Hatterszal, TiltasAlattNemFutnak)
{
    ASSERT_EQ(_bg_man_pthreads.register_func(szamolo), 0);
    EXPECT_EQ(_bg_man_pthreads.interrupts_disabled(), 0);
    _bg_man_pthreads.disable_interrupts();
    _bg_man_pthreads.disable_interrupts();
    EXPECT_NE(_bg_man_pthreads.interrupts_disabled(), 0);
    EXPECT_EQ(kozben(100, hivasok), 0);
    _bg_man_pthreads.enable_interrupts();
    EXPECT_EQ(kozben(100, hivasok), 0);
    _bg_man_pthreads.enable_interrupts();
    EXPECT_EQ(_bg_man_pthreads.interrupts_disabled(), 0);
    EXPECT_GT(kozben(100, hivasok), 0);
}

// A stopped thread calls nothing; the library starts it again on its next
// start, with no handlers until it registers them.
TEST_F(Hatterszal, LeallitasAzonnalEsUjraindul)
{
    ASSERT_EQ(_bg_man_pthreads.register_func(szamolo), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    _bg_man_pthreads.exit();
    EXPECT_EQ(kozben(50, hivasok), 0);
    ASSERT_EQ(_bg_man_pthreads.init(), 0);
    EXPECT_EQ(kozben(50, hivasok), 0) << "a new start begins with no handlers";
    ASSERT_EQ(_bg_man_pthreads.register_func(szamolo), 0);
    EXPECT_GT(kozben(100, hivasok), 0);
}

// The table of handlers is full at sixteen: the next one is refused, not
// written past its end.
TEST_F(Hatterszal, TizenhatodikUtanNemFerBe)
{
    int elfogadott = 0;
    for (int i = 0; i < 17; i++)
        elfogadott += _bg_man_pthreads.register_func(szamolo2) == 0;
    EXPECT_EQ(elfogadott, 16);
    EXPECT_EQ(_bg_man_pthreads.register_func(szamolo), -1);
    // And a full table still has its turns, every handler in it.
    EXPECT_GE(kozben(100, hivasok2), 16);
}

// Watching a connection, the thread sleeps while it is quiet (a turn only
// every HATTERSZAL_TARTALEK_MS) and runs the handler as soon as there is
// something to read.
TEST_F(HatterszalKapcsolattal, CsendesKapcsolatMellettAlszik)
{
    ASSERT_EQ(_bg_man_pthreads.register_func(kapcsolat_olvaso), 0);
    const Szamlalas m = mer(1000, olvasasok);
    EXPECT_GE(m.n, 1000 / HATTERSZAL_TARTALEK_MS - 3);
    EXPECT_LE(m.n, m.mert_ms / HATTERSZAL_TARTALEK_MS + 1) << "in " << m.mert_ms << " ms";
    // Nine sends at moments that do not follow the thread's turns; the
    // median delay, so that one late wake-up on a busy machine is not a
    // failure, while waiting for the safety net would be.
    std::vector<double> kesesek;
    for (int i = 0; i < 9; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(7 + 13 * i));
        const int elotte = olvasasok;
        const auto kezdet = std::chrono::steady_clock::now();
        kuld();
        while (olvasasok == elotte &&
               std::chrono::steady_clock::now() - kezdet < std::chrono::seconds(1))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        kesesek.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kezdet)
                .count());
    }
    std::sort(kesesek.begin(), kesesek.end());
    EXPECT_LT(kesesek[kesesek.size() / 2], HATTERSZAL_TARTALEK_MS * 0.15)
        << "input waited for the safety net";
    EXPECT_LT(kesesek.back(), 1000.0) << "input never got a turn";
}

// A handler the connection does not serve polls: with one registered the
// thread keeps the library's 10 ms for all; once it is gone, it sleeps
// again. Without the connection's handler nothing is watched.
TEST_F(HatterszalKapcsolattal, MasikHandlerTizMillisecundumot)
{
    ASSERT_EQ(_bg_man_pthreads.register_func(kapcsolat_olvaso), 0);
    ASSERT_EQ(_bg_man_pthreads.register_func(nem_olvaso), 0);
    EXPECT_GE(kozben(500, olvasasok), 35);
    EXPECT_GE(kozben(500, nem_olvaso_hivasok), 35);
    ASSERT_EQ(_bg_man_pthreads.unregister_func(nem_olvaso), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const Szamlalas m = mer(500, olvasasok);
    EXPECT_LE(m.n, m.mert_ms / HATTERSZAL_TARTALEK_MS + 1) << "in " << m.mert_ms << " ms";
    ASSERT_EQ(_bg_man_pthreads.unregister_func(kapcsolat_olvaso), 0);
    ASSERT_EQ(_bg_man_pthreads.register_func(nem_olvaso), 0);
    kuld();
    EXPECT_GE(kozben(500, nem_olvaso_hivasok), 35) << "the pipe is not the connection any more";
}

// A connection that stays readable (its handler does not drain it) does not
// spin the thread: turns are at least a millisecond apart.
TEST_F(HatterszalKapcsolattal, OlvashatoKapcsolatNemPorog)
{
    ASSERT_EQ(_bg_man_pthreads.register_func(nem_olvaso), 0);
    kuld();
    const Szamlalas m = mer(200, nem_olvaso_hivasok);
    EXPECT_GE(m.n, 50) << "readable input gets its turns";
    EXPECT_LE(m.n, m.mert_ms + 5) << "in " << m.mert_ms << " ms";
}
