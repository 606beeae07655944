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

std::atomic<int> calls{0};
std::atomic<int> wrong_argument{0};
void counting(int threaded)
{
    if (threaded != 1)
        wrong_argument++;
    calls++;
}
std::atomic<int> calls2{0};
void counting2(int) { calls2++; }

// Calls counted during a sleep of `ms`, and how long the count really ran
// (steady clock). A busy machine oversleeps: an upper bound on calls comes
// from `measured_ms`; a lower bound may use `ms`, which the sleep never undercuts.
struct Count {
    int n;
    double measured_ms;
};
Count measure(int ms, std::atomic<int> &c)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int before = c;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    const int n = c - before;
    return {n, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count()};
}
int during(int ms, std::atomic<int> &c) { return measure(ms, c).n; }

class BgThread : public ::testing::Test {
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
int pipe_fds[2] = {-1, -1};
std::atomic<int> reads{0};
void connection_reader(int)
{
    char b[64];
    while (read(pipe_fds[0], b, sizeof b) > 0) {
    }
    reads++;
}
std::atomic<int> non_reader_calls{0};
void non_reader(int) { non_reader_calls++; }

class BgThreadWithConnection : public BgThread {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe2(pipe_fds, O_NONBLOCK), 0);
        hatterszal_kapcsolat(pipe_fds[0]);
        BgThread::SetUp();
    }
    void TearDown() override
    {
        BgThread::TearDown();
        close(pipe_fds[0]);
        close(pipe_fds[1]);
    }
    static void send() { ASSERT_EQ(write(pipe_fds[1], "x", 1), 1); }
};

} // namespace

// With no connection to watch (no display here), every handler about every
// 10 ms, with the "threaded" argument the library's own thread gives; an
// unregistered one no more.
TEST_F(BgThread, HandlersEveryTenMilliseconds)
{
    ASSERT_EQ(_bg_man_pthreads.register_func(counting), 0);
    ASSERT_EQ(_bg_man_pthreads.register_func(counting2), 0);
    const Count m = measure(500, calls);
    EXPECT_GE(m.n, 35);
    EXPECT_LE(m.n, m.measured_ms / HATTERSZAL_PERIODUS_MS + 5) << "in " << m.measured_ms << " ms";
    EXPECT_GE(calls2, 35);
    EXPECT_EQ(wrong_argument, 0);
    ASSERT_EQ(_bg_man_pthreads.unregister_func(counting), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a turn under way ends
    EXPECT_EQ(during(100, calls), 0);
    EXPECT_GT(during(100, calls2), 0);
}

// Disabled "interrupts" hold the handlers back, nested as the library nests
// them; they run again once the last is enabled.
TEST_F(BgThread, NoRunsWhileDisabled)
{
    ASSERT_EQ(_bg_man_pthreads.register_func(counting), 0);
    EXPECT_EQ(_bg_man_pthreads.interrupts_disabled(), 0);
    _bg_man_pthreads.disable_interrupts();
    _bg_man_pthreads.disable_interrupts();
    EXPECT_NE(_bg_man_pthreads.interrupts_disabled(), 0);
    EXPECT_EQ(during(100, calls), 0);
    _bg_man_pthreads.enable_interrupts();
    EXPECT_EQ(during(100, calls), 0);
    _bg_man_pthreads.enable_interrupts();
    EXPECT_EQ(_bg_man_pthreads.interrupts_disabled(), 0);
    EXPECT_GT(during(100, calls), 0);
}

// A stopped thread calls nothing; the library starts it again on its next
// start, with no handlers until it registers them.
TEST_F(BgThread, StopsAtOnceAndStartsAgain)
{
    ASSERT_EQ(_bg_man_pthreads.register_func(counting), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    _bg_man_pthreads.exit();
    EXPECT_EQ(during(50, calls), 0);
    ASSERT_EQ(_bg_man_pthreads.init(), 0);
    EXPECT_EQ(during(50, calls), 0) << "a new start begins with no handlers";
    ASSERT_EQ(_bg_man_pthreads.register_func(counting), 0);
    EXPECT_GT(during(100, calls), 0);
}

// The table of handlers is full at sixteen (HATTERSZAL_HANDLER_MAX): the
// next one is refused, not written past its end.
TEST_F(BgThread, NoRoomAfterTheSixteenth)
{
    int accepted = 0;
    for (int i = 0; i < HATTERSZAL_HANDLER_MAX + 1; i++)
        accepted += _bg_man_pthreads.register_func(counting2) == 0;
    EXPECT_EQ(accepted, HATTERSZAL_HANDLER_MAX);
    EXPECT_EQ(_bg_man_pthreads.register_func(counting), -1);
    // And a full table still has its turns, every handler in it.
    EXPECT_GE(during(100, calls2), HATTERSZAL_HANDLER_MAX);
}

// Watching a connection, the thread sleeps while it is quiet (a turn only
// every HATTERSZAL_TARTALEK_MS) and runs the handler as soon as there is
// something to read.
TEST_F(BgThreadWithConnection, SleepsBesideAQuietConnection)
{
    ASSERT_EQ(_bg_man_pthreads.register_func(connection_reader), 0);
    // Past the turn that the registration gives, two and a half nets: the
    // net still gives its turns, and no more.
    std::this_thread::sleep_for(std::chrono::milliseconds(HATTERSZAL_TARTALEK_MS / 10));
    const Count m = measure(HATTERSZAL_TARTALEK_MS * 5 / 2, reads);
    EXPECT_GE(m.n, 1) << "the safety net gave no turn";
    EXPECT_LE(m.n, m.measured_ms / HATTERSZAL_TARTALEK_MS + 1) << "in " << m.measured_ms << " ms";
    // Nine sends at moments that do not follow the thread's turns; the
    // median delay, so that one late wake-up on a busy machine is not a
    // failure, while waiting for the safety net would be.
    std::vector<double> delays;
    for (int i = 0; i < 9; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(7 + 13 * i));
        const int before = reads;
        const auto start = std::chrono::steady_clock::now();
        send();
        while (reads == before &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(1))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        delays.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(delays.begin(), delays.end());
    EXPECT_LT(delays[delays.size() / 2], HATTERSZAL_TARTALEK_MS * 0.15)
        << "input waited for the safety net";
    EXPECT_LT(delays.back(), 1000.0) << "input never got a turn";
}

// A handler the connection does not serve polls: with one registered the
// thread keeps the library's 10 ms for all; once it is gone, it sleeps
// again. Without the connection's handler nothing is watched.
TEST_F(BgThreadWithConnection, AnotherHandlerKeepsTenMilliseconds)
{
    ASSERT_EQ(_bg_man_pthreads.register_func(connection_reader), 0);
    ASSERT_EQ(_bg_man_pthreads.register_func(non_reader), 0);
    EXPECT_GE(during(500, reads), 35);
    EXPECT_GE(during(500, non_reader_calls), 35);
    ASSERT_EQ(_bg_man_pthreads.unregister_func(non_reader), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const Count m = measure(500, reads);
    EXPECT_LE(m.n, m.measured_ms / HATTERSZAL_TARTALEK_MS + 1) << "in " << m.measured_ms << " ms";
    ASSERT_EQ(_bg_man_pthreads.unregister_func(connection_reader), 0);
    ASSERT_EQ(_bg_man_pthreads.register_func(non_reader), 0);
    send();
    EXPECT_GE(during(500, non_reader_calls), 35) << "the pipe is not the connection any more";
}

// A connection that stays readable (its handler does not drain it) does not
// spin the thread: turns are at least HATTERSZAL_LEGKISEBB_KOZ_NS (a
// millisecond) apart.
TEST_F(BgThreadWithConnection, AReadableConnectionDoesNotSpin)
{
    ASSERT_EQ(_bg_man_pthreads.register_func(non_reader), 0);
    send();
    const Count m = measure(200, non_reader_calls);
    EXPECT_GE(m.n, 50) << "readable input gets its turns";
    EXPECT_LE(m.n, m.measured_ms / (HATTERSZAL_LEGKISEBB_KOZ_NS / 1e6) + 5) << "in " << m.measured_ms << " ms";
}
