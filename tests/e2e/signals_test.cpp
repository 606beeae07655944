// Signals and standard output: a closed standard output never costs a
// result, a signal ignored when the game starts (as in a background job)
// stays ignored on every screen, and one that ends the program ends all of
// it at once.
#include "game_view.h"

#include <csignal>
#include <cstring>
#include <string>

namespace e2e {
namespace {

const char *const TOP = "ANNA 300\nBELA 200\nCILI 100\n";
const char *const TOP_WON = "ANNA 300\nBELA 200\nNEVTELEN 150\n";

// The game started the way a shell script starts a job with '&'.
const std::vector<std::string> SIGINT_IGNORED = {"sh", "-c", "trap '' INT; exec \"$@\"", "sh"};

class SignalTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        write_file("szavak.txt", ONE_WORD);
        write_file("top.top", TOP);
    }
    void interrupt() { kill(game_.pid(), SIGINT); }
};

TEST_F(SignalTest, AClosedStandardOutputDoesNotCostTheResult)
{
    stdout_closed_pipe_ = true;
    start_at_menu();
    win_the_game();
    leave_win_screen();
    const std::string name = type_name({"b"}); // a name, so that there is something to print
    press_key("Return", "the main menu after the name", [](const BITMAP *s) { return menu_diff(s); });
    leave_through_exit_button();
    const std::string won = "ANNA 300\nBELA 200\n" + name + " 150\n";
    EXPECT_EQ(read_file("top.top").value_or("").substr(0, won.size()), won);
}

// Each screen gets its SIGINT and must go on to the next one.
TEST_F(SignalTest, SigintIgnoredAtStartStaysIgnoredOnEveryScreen)
{
    wrapper_.insert(wrapper_.begin(), SIGINT_IGNORED.begin(), SIGINT_IGNORED.end());
    start_at_menu();
    interrupt();
    click(Button::Top, "the top list", [](const BITMAP *s) {
        return toplist_diff(s, {{"ANNA", 300}, {"BELA", 200}, {"CILI", 100}, {"", 0}, {"", 0},
                                {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}});
    });
    interrupt();
    click(Button::Back, "the main menu", [](const BITMAP *s) { return menu_diff(s); });
    play_up_to_t();
    interrupt();
    click_key('y', "y revealed", [](const BITMAP *s) { return game_diff(s, KUTYA_TY); });
    click_key('u', "the win screen", [](const BITMAP *s) { return win_screen_diff(s, KUTYA_WON, nullptr); });
    interrupt();
    leave_win_screen();
    interrupt();
    press_key("Return", "the main menu after the name", [](const BITMAP *s) { return menu_diff(s); });
    leave_through_exit_button();
    EXPECT_EQ(read_file("top.top").value_or("").substr(0, std::strlen(TOP_WON)), TOP_WON);
    EXPECT_EQ(game_stderr(), "");
}

struct Ending {
    const char *label;
    int signal;
};

void PrintTo(const Ending &e, std::ostream *os) { *os << e.label; }

class EndingSignalTest : public SignalTest, public ::testing::WithParamInterface<Ending> {};

// In the middle of a game: the program ends by the signal itself, at once,
// window and all, and nothing is written.
TEST_P(EndingSignalTest, EndsTheWholeProgramAtOnce)
{
    start_at_menu();
    play_up_to_t();
    kill(game_.pid(), GetParam().signal);
    const std::optional<int> status = wait_exit(5);
    ASSERT_TRUE(status.has_value()) << "still running 5 s after the signal";
    EXPECT_EQ(*status, 128 + GetParam().signal);
    EXPECT_EQ(read_file("top.top"), std::optional<std::string>(TOP));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(Ending{"Term", SIGTERM}, Ending{"Int", SIGINT},
                                           Ending{"Hangup", SIGHUP}),
                         [](const ::testing::TestParamInfo<Ending> &i) { return std::string(i.param.label); });

} // namespace
} // namespace e2e
