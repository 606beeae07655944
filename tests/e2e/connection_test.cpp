// The --low-power input thread against a real X server: a frame reaches the
// server as it is drawn, and input reaches the program as it arrives, both
// well inside the thread's safety net (HATTERSZAL_TARTALEK_MS), which is all
// that would bring them if the flush or the watch on the connection were
// missing. The program's own platform layer runs in this process, so the
// moments can be taken on both sides.
#include "harness.h"

#include "hatterszal.h"
#include "grafika.h"
#include "kocka.h"
#include "idozito.h"

#include <xalleg.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <vector>

#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;
using e2e::XServer;

double ms_since(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

class Connection : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        x_ = new XServer;
        x_->start("/dev/null");
        setenv("DISPLAY", x_->display().c_str(), 1);
        ASSERT_TRUE(idozito_alacsony_fogyasztas_beallit(true));
        ASSERT_EQ(grafika_be(KEPERNYO_W, KEPERNYO_H), 0);
        other_ = XOpenDisplay(x_->display().c_str()); // the test's own connection
        ASSERT_NE(other_, nullptr);
    }
    static void TearDownTestSuite()
    {
        if (other_)
            XCloseDisplay(other_);
        grafika_ki();
        x_->stop();
        delete x_;
    }

    // The window's pixel as the server has it, 0xRRGGBB.
    static unsigned long server_pixel(int x, int y)
    {
        XImage *img = XGetImage(other_, _xwin.window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!img)
            return 0xFFFFFFFFul;
        const unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
        XDestroyImage(img);
        return p;
    }

    static XServer *x_;
    static Display *other_;
};

XServer *Connection::x_ = nullptr;
Display *Connection::other_ = nullptr;

// Seven one-row changes (a one-row copy is a small request, which Xlib keeps
// in its buffer until something flushes it), at moments that do not follow
// the thread's turns.
TEST_F(Connection, ADrawnFrameReachesTheServerAtOnce)
{
    const unsigned long colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                    0x00FFFF, 0xFF00FF, 0x808080};
    std::vector<double> delays;
    int shift = 0;
    for (unsigned long colour : colours) {
        std::this_thread::sleep_for(std::chrono::milliseconds(23 + 17 * shift++));
        hline(vscreen, 0, 300, KEPERNYO_W - 1,
              makecol((colour >> 16) & 255, (colour >> 8) & 255, colour & 255));
        const auto t0 = Clock::now();
        kocka_kirajzol();
        while (server_pixel(400, 300) != colour && ms_since(t0) < 1000)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        delays.push_back(ms_since(t0));
    }
    EXPECT_LT(median(delays), HATTERSZAL_TARTALEK_MS / 5.0) << "a frame waited for the safety net";
    EXPECT_LT(*std::max_element(delays.begin(), delays.end()), 1000.0) << "a frame never arrived";
}

// The pointer moved by another client: the program's pointer follows within
// a few milliseconds, not at the thread's next turn.
TEST_F(Connection, InputArrivesAtOnce)
{
    // The library drops the first motions after a warp of its own (it warps
    // the pointer as it starts): a few small moves first, until it follows.
    bool follows = false;
    for (int i = 0; i < 20 && !follows; i++) {
        XWarpPointer(other_, None, _xwin.window, 0, 0, 0, 0, 10 + i, 10);
        XFlush(other_);
        const auto t0 = Clock::now();
        while (!(follows = mouse_x == 10 + i && mouse_y == 10) && ms_since(t0) < 200)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(follows) << "the pointer never followed";
    std::vector<double> delays;
    for (int i = 0; i < 7; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(23 + 17 * i));
        const int x = 100 + 70 * i, y = 50 + 40 * i;
        const auto t0 = Clock::now();
        XWarpPointer(other_, None, _xwin.window, 0, 0, 0, 0, x, y);
        XFlush(other_);
        while ((mouse_x != x || mouse_y != y) && ms_since(t0) < 1000)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        delays.push_back(ms_since(t0));
        EXPECT_EQ(mouse_x, x);
        EXPECT_EQ(mouse_y, y);
    }
    EXPECT_LT(median(delays), HATTERSZAL_TARTALEK_MS / 5.0) << "input waited for the safety net";
}

// More events at once than the library handles in one turn of its input
// handler (pointer motions by the hundred from another client): Xlib has read
// them all off the connection, so nothing there wakes the thread again; the
// rest still arrives at once, not one turn per safety net.
TEST_F(Connection, ABurstLongerThanATurnArrivesAtOnce)
{
    constexpr int MOVES = 400;
    std::vector<double> delays;
    for (int round = 0; round < 5; round++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(31 + 13 * round));
        for (int i = 0; i < MOVES; i++)
            XWarpPointer(other_, None, _xwin.window, 0, 0, 0, 0, 1 + (i + round * 7) % 700, 1 + i % 500);
        const int x = 1 + (MOVES - 1 + round * 7) % 700, y = 1 + (MOVES - 1) % 500;
        XSync(other_, False);
        const auto t0 = Clock::now();
        while ((mouse_x != x || mouse_y != y) && ms_since(t0) < 5 * HATTERSZAL_TARTALEK_MS)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        delays.push_back(ms_since(t0));
        EXPECT_EQ(mouse_x, x);
        EXPECT_EQ(mouse_y, y);
    }
    std::cout << "a burst of " << MOVES << " motions arrived in (ms):";
    for (double d : delays)
        std::cout << " " << d;
    std::cout << "\n";
    EXPECT_LT(median(delays), HATTERSZAL_TARTALEK_MS / 2.0) << "the rest of a burst waited for the safety net";
}

// The same thread made blind to the server: it watches a pipe that never
// has anything to read in place of the connection. Input then reaches the
// program only through another thread's X call that reads it into Xlib's
// queue, and that thread's notice that it did so (or the safety net).
class ForeignRead : public Connection {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(pipe(pipe_fds_), 0);
        hatterszal_kapcsolat(pipe_fds_[0]);
        Connection::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        Connection::TearDownTestSuite();
        hatterszal_kapcsolat(-1);
        close(pipe_fds_[0]);
        close(pipe_fds_[1]);
    }
    static int pipe_fds_[2];
};

int ForeignRead::pipe_fds_[2] = {-1, -1};

// The pointer moved by another client, its event read into Xlib's queue by
// this thread, then a frame drawn: the input thread takes its turn at once,
// not at the safety net. Each move starts just after a turn, so that a
// missing notice costs nearly the whole net every time.
TEST_F(ForeignRead, InputAnotherThreadQueuedArrivesAtOnce)
{
    // Moves the pointer to (x, y), reads the event into the queue as a
    // drawing thread's X call would, draws, and waits for the program's
    // pointer. The time from the draw, in ms, or -1 when the move never
    // reached the queue.
    auto move = [](int x, int y) {
        XWarpPointer(other_, None, _xwin.window, 0, 0, 0, 0, x, y);
        XSync(other_, False);
        const auto sent = Clock::now();
        bool queued = false;
        while (!queued && ms_since(sent) < 1000) {
            XLOCK();
            queued = XEventsQueued(_xwin.display, QueuedAfterReading) > 0;
            XUNLOCK();
        }
        if (!queued)
            return -1.0;
        const auto t0 = Clock::now();
        kocka_kirajzol();
        while ((mouse_x != x || mouse_y != y) && ms_since(t0) < 1000)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return ms_since(t0);
    };
    // The library drops the first motions after a warp of its own.
    bool follows = false;
    for (int i = 0; i < 20 && !follows; i++)
        follows = move(10 + i, 10) >= 0 && mouse_x == 10 + i && mouse_y == 10;
    ASSERT_TRUE(follows) << "the pointer never followed";
    std::vector<double> delays;
    for (int i = 0; i < 7; i++) {
        const int x = 100 + 70 * i, y = 50 + 40 * i;
        const double ms = move(x, y);
        ASSERT_GE(ms, 0) << "the move never reached the program's connection";
        delays.push_back(ms);
        EXPECT_EQ(mouse_x, x);
        EXPECT_EQ(mouse_y, y);
    }
    EXPECT_LT(median(delays), HATTERSZAL_TARTALEK_MS / 5.0)
        << "input another thread had queued waited for the safety net";
}

} // namespace
