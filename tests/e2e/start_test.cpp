// Starting the game: from a folder without its files (one line says where
// it looked and how to start it properly, and the window says the same), on a
// virtual display that has only just started, and on a display whose first
// connections are refused.
#include "game_view.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// ---- A folder without the game's files ------------------------------------

enum class Leave { Escape, Click, Close };

struct MissingCase {
    const char *label;
    bool data;           // Data/ left in the folder
    bool words;          // szavak.txt written
    const char *missing; // what the line names
    const char *shown;   // what the window names
    Leave leave;         // how the player ends the program
};

const MissingCase MISSING_CASES[] = {
    {"NoData", false, true, "the Data folder", "a Data mappa", Leave::Escape},
    {"NoWordList", true, false, "szavak.txt", "a szavak.txt", Leave::Click},
    {"Neither", false, false, "the Data folder and szavak.txt", "a Data mappa es a szavak.txt", Leave::Close},
};

void PrintTo(const MissingCase &c, std::ostream *os) { *os << c.label; }

// The window's account of a start in `folder` without `shown`: white lines of
// the built-in font from (40, 170), 20 pixels apart, on the message screens'
// dark red; the folder's name indented, 88 characters a line.
Picture expected_missing_screen(const std::string &folder, const std::string &shown)
{
    std::vector<std::string> lines{"A jatek ebben a mappaban keresi a fajljait:"};
    for (std::size_t i = 0; i < folder.size(); i += 88)
        lines.push_back("  " + folder.substr(i, 88));
    lines.push_back("de ott nincs (vagy nem olvashato) " + shown + ".");
    lines.push_back("Inditsd a forrasbol a \"make run\" paranccsal,");
    lines.push_back("telepitve az \"akasztofa\" paranccsal.");
    lines.push_back("");
    lines.push_back("Nyomj ESC-et.");
    Picture p = new_picture(WINDOW_W, WINDOW_H, 0x281414);
    for (std::size_t i = 0; i < lines.size(); i++)
        draw_text(p.get(), 40, 170 + 20 * static_cast<int>(i), WHITE, lines[i]);
    return p;
}

// Right after its window appears the game may not yet listen to the close
// request (its handler comes after the window): it is sent until the game ends.
class StartTest : public GameTest {
public:
    // The close request, again every half second until the game has ended.
    std::optional<int> close_until_gone()
    {
        for (int i = 0; i < 2 * wait_timeout_s_; i++) {
            close_window();
            if (const std::optional<int> st = wait_exit(0.5))
                return st;
        }
        return std::nullopt;
    }
};

class MissingFilesTest : public StartTest, public ::testing::WithParamInterface<MissingCase> {};

// One line on standard error, the same facts in the window until the player
// ends the program, and a failure status however it is ended.
TEST_P(MissingFilesTest, SaysWhereItLookedOnStandardErrorAndInTheWindow)
{
    const MissingCase &c = GetParam();
    if (!c.data)
        fs::remove_all(path("Data"));
    if (c.words)
        write_file("szavak.txt", ONE_WORD);
    start_game();
    const std::string err = game_stderr();
    const std::string folder = fs::canonical(work_).string();
    const std::string line = "akasztofa: the game looks for its files in the folder " + folder +
                             ", but cannot find or read " + c.missing +
                             " there; start it from the source with \"make run\", or once "
                             "installed with the \"akasztofa\" command\n";
    EXPECT_EQ(err.find(line), 0u) << "standard error: " << err;
    EXPECT_EQ(err.find(line, 1), std::string::npos) << "said twice: " << err;

    const Picture want = expected_missing_screen(folder, c.shown);
    const auto shows = [&](const BITMAP *s) { return region_diff(s, 0, 0, want.get(), "the missing files"); };
    wait_for("the missing files in the window", shows);
    // It stays until the player ends it.
    pause(0.5);
    wait_for("the missing files still in the window", shows, 1);
    std::optional<int> status;
    switch (c.leave) {
    case Leave::Escape:
        key_down("Escape");
        status = wait_exit(wait_timeout_s_);
        key_up("Escape");
        break;
    case Leave::Click:
        move(400, 300);
        button_down();
        status = wait_exit(wait_timeout_s_);
        button_up();
        break;
    case Leave::Close:
        status = close_until_gone();
        break;
    }
    EXPECT_EQ(status, std::optional<int>(1));
}

TEST_F(StartTest, AFolderWithItsFilesGetsNoLine)
{
    write_file("szavak.txt", ONE_WORD);
    start_at_menu();
    leave_through_window_close();
    EXPECT_EQ(game_stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Start, MissingFilesTest, ::testing::ValuesIn(MISSING_CASES),
                         [](const ::testing::TestParamInfo<MissingCase> &i) {
                             return std::string(i.param.label);
                         });

// ---- Fresh virtual displays -------------------------------------------------

// Each start right after a new X server has told its display number, as the
// end-to-end tests start: every one must open its window.
TEST_F(StartTest, OpensOnEveryJustStartedDisplay)
{
    int starts = 30;
    if (const char *n = std::getenv("AKASZTOFA_E2E_FRESH_STARTS"); n && *n)
        starts = std::atoi(n);
    write_file("szavak.txt", ONE_WORD);
    int failed = 0;
    for (int i = 0; i < starts; i++) {
        fresh_x_server();
        try {
            start_game();
            const std::optional<int> st = close_until_gone();
            if (st != 0)
                throw std::runtime_error("status " + std::to_string(st.value_or(-1)));
        } catch (const std::exception &e) {
            failed++;
            ADD_FAILURE() << "start " << i + 1 << " of " << starts << ": " << e.what();
        }
    }
    EXPECT_EQ(failed, 0) << "of " << starts << " starts";
}

// ---- A display that refuses the first connections ---------------------------

// The shim (xopen_refuse) refuses some of the program's connections to the
// X server: "first" only the very first, "odd" every odd-numbered one, so
// that the library never starts while the display always opens in between,
// "all" every one.
class RefusedStartTest : public StartTest {
protected:
    void refuse(const std::string &which)
    {
        wrapper_ = {"env", "LD_PRELOAD=" AKASZTOFA_XOPEN_REFUSE, "AKASZTOFA_REFUSE=" + which,
                    "AKASZTOFA_REFUSE_LOG=" + log()};
    }
    std::string log() const { return scratch_ + "/xopen.log"; }
    // How many connections the shim refused.
    int refusals() const
    {
        std::ifstream in(log());
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line == "refused";
        return n;
    }
};

TEST_F(RefusedStartTest, AFirstRefusalIsTriedAgain)
{
    write_file("szavak.txt", ONE_WORD);
    refuse("first");
    start_at_menu();
    leave_through_window_close();
    EXPECT_EQ(game_stderr(), "");
    EXPECT_EQ(refusals(), 1);
}

TEST_F(RefusedStartTest, ARefusalThatLastsGivesUpWithOneLine)
{
    write_file("szavak.txt", ONE_WORD);
    refuse("odd");
    EXPECT_THROW(start_game(), std::runtime_error);
    EXPECT_EQ(game_.status(), std::optional<int>(1));
    EXPECT_EQ(game_stderr(), "akasztofa: Allegro did not start: the X display \"" + x_.display() +
                                 "\" opens now, but Allegro's X system did not start on it "
                                 "(it did not say why)\n");
    EXPECT_EQ(game_stdout(), "");
    // Tried a few times before giving up, not once.
    EXPECT_GE(refusals(), 3);
}

// A display that never opens is named in one line, from what the last try
// saw: the program opens it once after the library's try, not again to say why.
TEST_F(RefusedStartTest, ADisplayThatNeverOpensIsNamedWithoutOpeningItAgain)
{
    write_file("szavak.txt", ONE_WORD);
    refuse("all");
    EXPECT_THROW(start_game(), std::runtime_error);
    EXPECT_EQ(game_.status(), std::optional<int>(1));
    const std::string line = "akasztofa: Allegro did not start: the X display \"" + x_.display() + "\" does not open";
    const std::string err = game_stderr();
    EXPECT_EQ(err.compare(0, line.size(), line), 0) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(refusals(), 2) << "the library's try, and one look at the display";
}

} // namespace
} // namespace e2e
