// The quiet input thread, driven through the library's table of background-
// manager functions as the library's X system drives it, without a display.
#include "bg_thread.h"

#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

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

int kozben(int ms, std::atomic<int> &c)
{
    const int elotte = c;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return c - elotte;
}

class Hatterszal : public ::testing::Test {
protected:
    void SetUp() override
    {
        hatterszal_csendes();
        ASSERT_EQ(_bg_man_pthreads.init(), 0);
    }
    void TearDown() override { _bg_man_pthreads.exit(); }
};

} // namespace

// Every handler, about every 10 ms, with the "threaded" argument the
// library's own thread gives; an unregistered one no more.
TEST_F(Hatterszal, HandlerekTizMillisecundumonkent)
{
    ASSERT_EQ(_bg_man_pthreads.register_func(szamolo), 0);
    ASSERT_EQ(_bg_man_pthreads.register_func(szamolo2), 0);
    const int n = kozben(500, hivasok);
    EXPECT_GE(n, 35);
    EXPECT_LE(n, 55);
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
}
