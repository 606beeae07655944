// The main menu: how it is drawn, which pointer positions light a button up,
// and the exit button.
#include "game_view.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

#include <dirent.h>
#include <unistd.h>

namespace e2e {
namespace {

const char *const TOP_LIST = "ANNA 300\nBELA 200\nCILI 100\n";

class MenuTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        write_file("szavak.txt", ONE_WORD);
        write_file("top.top", TOP_LIST);
    }
};

TEST_F(MenuTest, ShowsBackgroundOverlayAndButtons)
{
    start_game();
    move(PARK.x, PARK.y);
    // The whole window: menuhatter.bmp, menuhatter2.bmp wherever it is not
    // magenta, and the three buttons in their normal pictures.
    Picture shot = wait_for("the main menu", [](const BITMAP *s) { return menu_diff(s); });
    for (Button b : {Button::Start, Button::Top, Button::Exit})
        EXPECT_EQ(button_diff(shot.get(), b, false), "");
}

struct Probe {
    int dx, dy; // from the button's top-left corner
    bool lit;
};

// A button's area is x0 < px <= x0 + 169, y0 < py <= y0 + 29.
const Probe PROBES[] = {
    {85, 15, true},   // middle
    {1, 1, true},     // first lit pixel
    {169, 29, true},  // last lit pixel
    {0, 15, false},   // left edge
    {170, 15, false}, // right of the area
    {85, 0, false},   // top edge
    {85, 30, false},  // below the area
};

class MenuButtonTest : public MenuTest, public ::testing::WithParamInterface<Button> {};

TEST_P(MenuButtonTest, LightsUpExactlyWhileThePointerIsInItsArea)
{
    const Button b = GetParam();
    const Point at = button(b).at;
    const Button *lit = &b;
    start_at_menu();
    for (const Probe &p : PROBES) {
        SCOPED_TRACE("pointer at +" + std::to_string(p.dx) + ",+" + std::to_string(p.dy));
        // Start from the opposite state, so that the awaited picture proves
        // the game has seen the new position.
        const Point c = centre(b);
        if (p.lit)
            move(PARK.x, PARK.y);
        else
            move(c.x, c.y);
        wait_for("the opposite state", [&](const BITMAP *s) {
            return menu_diff(s, p.lit ? nullptr : lit);
        });
        move(at.x + p.dx, at.y + p.dy);
        wait_for(p.lit ? "the button highlighted" : "the button normal again",
                 [&](const BITMAP *s) { return menu_diff(s, p.lit ? lit : nullptr); });
    }
}

INSTANTIATE_TEST_SUITE_P(EachButton, MenuButtonTest,
                         ::testing::Values(Button::Start, Button::Top, Button::Exit),
                         [](const ::testing::TestParamInfo<Button> &i) {
                             return std::string(i.param == Button::Start ? "Start"
                                                : i.param == Button::Top ? "TopList"
                                                                         : "Exit");
                         });

// What a dock or task bar matches to the desktop entry: the top-level
// window's class is the entry's StartupWMClass, and the window carries the
// game's own 48-pixel icon rather than the library's.
TEST_F(MenuTest, WindowCarriesTheGamesClassAndIcon)
{
    std::ifstream entry(game_dir() + "/../install/io.github.akasztofa.desktop");
    std::string wm_class;
    for (std::string line; std::getline(entry, line);)
        if (line.rfind("StartupWMClass=", 0) == 0)
            wm_class = line.substr(15);
    ASSERT_NE(wm_class, "") << "the desktop entry names no StartupWMClass";

    start_at_menu();
    Display *d = static_cast<Display *>(xdisplay());
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    ASSERT_TRUE(XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n));
    ASSERT_EQ(n, 1u) << "one top-level window";
    const Window w = children[0];
    XFree(children);

    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(d, w, &hint));
    EXPECT_STREQ(hint.res_name, "akasztofa");
    EXPECT_EQ(std::string(hint.res_class), wm_class);
    XFree(hint.res_name);
    XFree(hint.res_class);

    XWMHints *wm = XGetWMHints(d, w);
    ASSERT_NE(wm, nullptr);
    ASSERT_TRUE(wm->flags & IconPixmapHint);
    Window r;
    int x, y;
    unsigned iw = 0, ih = 0, border, depth;
    EXPECT_TRUE(XGetGeometry(d, wm->icon_pixmap, &r, &x, &y, &iw, &ih, &border, &depth));
    EXPECT_EQ(iw, 48u);
    EXPECT_EQ(ih, 48u);
    XFree(wm);
}

// CPU time (user and system) the process has used so far, in seconds.
double cpu_seconds(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // utime and stime are the 12th and 13th fields after the command's ")".
    std::istringstream rest(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 1; i <= 13 && rest >> field; i++) {
        if (i == 12)
            utime = std::stoll(field);
        if (i == 13)
            stime = std::stoll(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The idle menu polls the clock by default and sleeps between ticks with
// --low-power: coarse bounds, far from either mode's real figure (about a
// whole core, and about one per cent).
TEST_F(MenuTest, PollsByDefaultAndSleepsWithLowPower)
{
    if (!wrapper_.empty())
        GTEST_SKIP() << "a wrapper's own CPU time would be measured";
    struct Case {
        const char *what;
        std::vector<std::string> args;
        double min_share, max_share; // of one core, over two seconds
    };
    const Case cases[] = {{"default", {}, 0.3, 2.01}, {"--low-power", {"--low-power"}, 0.0, 0.15}};
    for (const Case &c : cases) {
        fresh_x_server();
        game_args_ = c.args;
        start_at_menu();
        pause(0.5); // past the start-up's own work
        const double t0 = cpu_seconds(game_.pid());
        pause(2.0);
        const double share = (cpu_seconds(game_.pid()) - t0) / 2.0;
        EXPECT_GE(share, c.min_share) << c.what;
        EXPECT_LE(share, c.max_share) << c.what;
    }
}

// Voluntary context switches of the process's threads: how often each went
// to sleep and was woken. The main thread's, and the sum of the others'.
struct Wakeups {
    long main = 0, others = 0;
};
Wakeups wakeups_of(pid_t pid)
{
    Wakeups w;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR *d = opendir(tasks.c_str())) {
        while (const dirent *e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            std::ifstream f(tasks + "/" + e->d_name + "/status");
            for (std::string line; std::getline(f, line);)
                if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                    (std::to_string(pid) == e->d_name ? w.main : w.others) += std::stol(line.substr(24));
        }
        closedir(d);
    }
    return w;
}

// With --low-power the program wakes only for the ticks it waits for and
// for input. The library's input thread woke every millisecond (over a
// thousand wake-ups a second with its timer thread), a thread of ours that
// ran the handlers every 10 ms about 300, the timer that moves a software
// pointer 100 on its own, and then the library's timer thread about 40 (it
// never sleeps more than 27.5 ms) and the input thread's safety net 20.
// Now the main thread counts the ticks from the clock and sleeps until the
// menu's next one (20 a second); the input thread sleeps on the connection,
// with a safety net once a second (two wake-ups: a turn waits for the
// server's reply).
TEST_F(MenuTest, LowPowerLibraryThreadsWakeOnlyForTicksAndInput)
{
    if (!wrapper_.empty())
        GTEST_SKIP() << "a wrapper has threads of its own";
    game_args_ = {"--low-power"};
    start_at_menu();
    pause(0.5);
    // The upper bounds are per second measured (steady clock): a busy machine
    // oversleeps the pause; the lower one may use the 2 s asked for.
    const auto t0 = std::chrono::steady_clock::now();
    const Wakeups w0 = wakeups_of(game_.pid());
    pause(2.0);
    const Wakeups w1 = wakeups_of(game_.pid());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const long main = w1.main - w0.main, others = w1.others - w0.others;
    EXPECT_GE(main / 2, 15) << "the ticks must still come";
    EXPECT_LT(main / seconds, 30) << main << " in " << seconds << " s: woken for other ticks";
    EXPECT_LT(others / seconds, 6) << others << " in " << seconds << " s";
    // And input still arrives: the buttons light up under the pointer.
    const Point c = centre(Button::Exit);
    move(c.x, c.y);
    wait_for("the exit button to light up", [](const BITMAP *s) { return button_diff(s, Button::Exit, true); });
    leave_through_exit_button();
}

TEST_F(MenuTest, ExitButtonEndsTheProgramWithStatusZero)
{
    start_at_menu();
    leave_through_exit_button();
    expect_nothing_recorded(TOP_LIST);
}

} // namespace
} // namespace e2e
