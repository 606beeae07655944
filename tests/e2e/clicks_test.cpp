// Every press of the left button counts once, however short: a touchpad's tap
// sends the press and the release together, and a quick click can start and
// end between two passes. Each row plays through the screens that read the
// mouse with presses of one length, with no wait for a button or key to light
// up first; in both modes, and once more with the machine kept busy.
#include "game_view.h"

#include <string>
#include <vector>

namespace e2e {
namespace {

struct Hold {
    const char *label;
    int ms; // from press to release
};
const Hold HOLDS[] = {{"tap", 0}, {"5ms", 5}, {"20ms", 20}, {"80ms", 80}};
// Between the two taps of a double click.
constexpr int DOUBLE_GAP_MS = 30;

struct Mode {
    const char *label;
    std::vector<std::string> args;
    bool busy; // two processes spinning on the machine's cores for the whole row
};

void PrintTo(const Mode &m, std::ostream *os) { *os << m.label; }

std::string sec(int ms) { return std::to_string(ms / 1000.0); }

class ClickTest : public GameTest, public ::testing::WithParamInterface<Mode> {
protected:
    // Presses button `b` at each point in turn, each let go after `hold_ms`,
    // `gap_ms` from a release to the next move: one xdotool run, so that no
    // process start falls between press and release.
    void taps(const std::vector<Point> &at, int hold_ms, int gap_ms = 0, int b = 1)
    {
        std::vector<std::string> args;
        for (std::size_t i = 0; i < at.size(); i++) {
            if (i > 0 && gap_ms > 0)
                args.insert(args.end(), {"sleep", sec(gap_ms)});
            args.insert(args.end(), {"mousemove", std::to_string(at[i].x), std::to_string(at[i].y)});
            press(args, hold_ms, b);
        }
        xdo(args);
    }
    void SetUp() override
    {
        GameTest::SetUp();
        if (GetParam().busy && !wrapper_.empty())
            GTEST_SKIP() << "a wrapper is slow enough on its own";
        game_args_ = GetParam().args;
        if (GetParam().busy)
            for (Process &p : spinners_)
                p.start({{"yes"}, "", {}, "/dev/null"});
    }
    void TearDown() override
    {
        for (Process &p : spinners_)
            p.stop();
        GameTest::TearDown();
    }

private:
    static void press(std::vector<std::string> &args, int hold_ms, int b)
    {
        args.insert(args.end(), {"mousedown", std::to_string(b)});
        if (hold_ms > 0)
            args.insert(args.end(), {"sleep", sec(hold_ms)});
        args.insert(args.end(), {"mouseup", std::to_string(b)});
    }

    Process spinners_[2];
};

// Runs one row; a row that fails is reported and the next one still runs,
// so that one run tells which lengths of press are lost.
template <typename F> void row(const Hold &h, F f)
{
    SCOPED_TRACE(std::string("presses: ") + h.label);
    try {
        f();
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
}

GameView with_stage(GameView v, int stage, const std::string &used)
{
    v.stage = stage;
    v.used = used;
    return v;
}

// The menu, the top list, the letter keys: one game run per length of press.
// The first press is the first input after the window opens: one move onto
// the button, which the library drops (it has just warped the pointer to the
// window's middle itself), then the press.
TEST_P(ClickTest, EveryPressCountsOnceOnEveryScreen)
{
    write_file("szavak.txt", ONE_WORD);
    write_file("top.top", "ANNA 300\n");
    const std::vector<TopLine> list = {{"ANNA", 300}, {"", 0}, {"", 0}, {"", 0}, {"", 0},
                                       {"", 0},       {"", 0}, {"", 0}, {"", 0}, {"", 0}};
    for (const Hold &h : HOLDS) row(h, [&] {
        fresh_x_server();
        start_game();
        wait_for("the main menu", [](const BITMAP *s) { return menu_diff(s); });
        taps({centre(Button::Top)}, h.ms);
        wait_for("the top list", [&](const BITMAP *s) { return toplist_diff(s, list); });
        taps({centre(Button::Back)}, h.ms);
        wait_for("the main menu", [](const BITMAP *s) { return menu_diff(s); });
        taps({centre(Button::Start)}, h.ms);
        wait_for("a new game", [](const BITMAP *s) { return game_diff(s, KUTYA_FIRST); });
        // The right and the middle button guess nothing; a wrong key, once, is one stage.
        taps({key_centre('c')}, h.ms, 0, 3);
        taps({key_centre('d')}, h.ms, 0, 2);
        taps({key_centre('b')}, h.ms);
        wait_for("b wrong, once", [](const BITMAP *s) {
            return game_diff(s, with_stage(KUTYA_FIRST, 1, "abk"));
        });
        taps({key_centre('t')}, h.ms);
        wait_for("t found", [](const BITMAP *s) {
            return game_diff(s, with_stage(KUTYA_T, 1, "abkt"));
        });
        // A double click across two keys guesses both.
        taps({key_centre('y'), key_centre('u')}, h.ms, DOUBLE_GAP_MS);
        wait_for("the win screen", [](const BITMAP *s) {
            int steps = 0;
            return win_screen_diff(s, with_stage(KUTYA_WON, 1, "abktyu"), &steps);
        });
    });
}

// The screen shown instead of a game when the list has no word: the press
// that started the game does not end it, a new one does.
using NoWordClickTest = ClickTest;
TEST_P(NoWordClickTest, NoWordScreenEndsOnTheNextPress)
{
    write_file("szavak.txt", "1\nx1\n");
    for (const Hold &h : HOLDS) row(h, [&] {
        fresh_x_server();
        start_at_menu();
        taps({centre(Button::Start)}, h.ms);
        wait_for("the no-word screen", message_screen_diff);
        // Still there a few passes later: the starting press was not read twice.
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(message_screen_diff(screenshot().get()), "") << "look " << i;
        taps({PARK}, h.ms);
        wait_for("the main menu", [](const BITMAP *s) { return menu_diff(s); });
    });
}

std::string mode_name(const ::testing::TestParamInfo<Mode> &i) { return i.param.label; }

const Mode DEFAULT{"default", {}, false}, LOW_POWER{"low_power", {"--low-power"}, false};
INSTANTIATE_TEST_SUITE_P(Modes, ClickTest,
                         ::testing::Values(DEFAULT, LOW_POWER, Mode{"default_busy", {}, true},
                                           Mode{"low_power_busy", {"--low-power"}, true}),
                         mode_name);
INSTANTIATE_TEST_SUITE_P(Modes, NoWordClickTest, ::testing::Values(DEFAULT, LOW_POWER), mode_name);

} // namespace
} // namespace e2e
