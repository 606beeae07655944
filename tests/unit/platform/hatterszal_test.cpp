// The quiet input thread, driven through the library's table of background-
// manager functions as the library's X system drives it, without a display:
// a pipe stands in for the X connection where one is watched.
#include "hatterszal.h"

#include <allegro.h>
#include <allegro/platform/aintunix.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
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
// from `measured_ms`. A busy machine also wakes the thread late, turn after
// turn, so a lower bound compares with `control`: the turns that a thread of
// the test's own, sleeping `control_ms` at a time as the thread under test
// does, made in the same span on the same machine.
struct Count {
    int n;
    double measured_ms;
    int control;
};
Count measure(int ms, std::atomic<int> &c, double control_ms = HATTERSZAL_PERIODUS_MS)
{
    std::atomic<bool> stop{false};
    std::atomic<int> turns{0};
    std::thread control([&] {
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(control_ms));
            turns++;
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(2)); // the control thread under way
    const auto t0 = std::chrono::steady_clock::now();
    const int before = c, control_before = turns;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    const int n = c - before, k = turns - control_before;
    const double measured_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    stop = true;
    control.join();
    return {n, measured_ms, k};
}
int during(int ms, std::atomic<int> &c) { return measure(ms, c).n; }

// The thread under test kept about the pace of the control thread, at
// least `share` of its turns (less two for the span's two ends), in one of
// three spans: a busy machine may hold one thread back for a while in one
// span, hardly in three; a thread that sleeps twice as long as it should
// falls to about half in every one. The last span's count.
Count kept_pace(std::atomic<int> &c, const char *what, int ms = 500, double control_ms = HATTERSZAL_PERIODUS_MS,
                double share = 0.75)
{
    Count m{};
    std::string spans;
    for (int i = 0; i < 3; i++) {
        m = measure(ms, c, control_ms);
        if (m.n >= share * m.control - 2)
            return m;
        spans += " " + std::to_string(m.n) + " beside " + std::to_string(m.control) + " in " +
                 std::to_string(static_cast<int>(m.measured_ms)) + " ms;";
    }
    ADD_FAILURE() << what << ": fewer than " << share << " of the control thread's turns in three spans:" << spans;
    return m;
}

// Waits until `c` has grown by `by`, at most `timeout_s` (a generous
// bound: only a thread that never turns reaches it); whether it did.
bool grows_by(std::atomic<int> &c, int by, double timeout_s = 5)
{
    const int target = c + by;
    const auto t0 = std::chrono::steady_clock::now();
    while (c < target) {
        if (std::chrono::steady_clock::now() - t0 > std::chrono::duration<double>(timeout_s))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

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
    const int calls_before = calls, calls2_before = calls2;
    ASSERT_EQ(_bg_man_pthreads.register_func(counting), 0);
    ASSERT_EQ(_bg_man_pthreads.register_func(counting2), 0);
    const Count m = kept_pace(calls, "the handler");
    EXPECT_LE(m.n, m.measured_ms / HATTERSZAL_PERIODUS_MS + 5) << "in " << m.measured_ms << " ms";
    EXPECT_NEAR(calls2 - calls2_before, calls - calls_before, 2) << "both handlers at every turn";
    EXPECT_EQ(wrong_argument, 0);
    ASSERT_EQ(_bg_man_pthreads.unregister_func(counting), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a turn under way ends
    EXPECT_EQ(during(100, calls), 0);
    EXPECT_TRUE(grows_by(calls2, 1));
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
    EXPECT_TRUE(grows_by(calls, 1));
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
    EXPECT_TRUE(grows_by(calls, 1));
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
    EXPECT_TRUE(grows_by(calls2, HATTERSZAL_HANDLER_MAX));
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
    const Count m = measure(HATTERSZAL_TARTALEK_MS * 5 / 2, reads, HATTERSZAL_TARTALEK_MS);
    EXPECT_GE(m.n, 1) << "the safety net gave no turn; the control slept " << m.control << " nets in "
                      << m.measured_ms << " ms";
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
    kept_pace(reads, "the connection's handler");
    kept_pace(non_reader_calls, "the other handler");
    ASSERT_EQ(_bg_man_pthreads.unregister_func(non_reader), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const Count m = measure(500, reads);
    EXPECT_LE(m.n, m.measured_ms / HATTERSZAL_TARTALEK_MS + 1) << "in " << m.measured_ms << " ms";
    ASSERT_EQ(_bg_man_pthreads.unregister_func(connection_reader), 0);
    ASSERT_EQ(_bg_man_pthreads.register_func(non_reader), 0);
    send();
    kept_pace(non_reader_calls, "the pipe is not the connection any more");
}

// A connection that stays readable (its handler does not drain it) does not
// spin the thread: turns are at least HATTERSZAL_LEGKISEBB_KOZ_NS (a
// millisecond) apart.
TEST_F(BgThreadWithConnection, AReadableConnectionDoesNotSpin)
{
    ASSERT_EQ(_bg_man_pthreads.register_func(non_reader), 0);
    send();
    const Count m = kept_pace(non_reader_calls, "readable input gets its turns", 200, HATTERSZAL_LEGKISEBB_KOZ_NS / 1e6, 0.5);
    EXPECT_LE(m.n, m.measured_ms / (HATTERSZAL_LEGKISEBB_KOZ_NS / 1e6) + 5) << "in " << m.measured_ms << " ms";
}
