// Whole games with a one-word list, so that the word is known: a won game
// with the name entry and the top-list update, a lost game, and leaving a
// game with Escape.
#include "game_view.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

const char *const TEN_TO_HUNDRED = "P1 100\nP2 90\nP3 80\nP4 70\nP5 60\n"
                                   "P6 50\nP7 40\nP8 30\nP9 20\nP10 10\n";

class PlayTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        write_file("szavak.txt", ONE_WORD);
    }

    // Wins the game and follows the win screen until it is white.
    void win_and_watch_the_fade()
    {
        int steps = -1;
        win_the_game(&steps);
        // The first screen seen after the click on u: the complete word with
        // "Pontszam:150", faded by `steps` steps. It must still tell 150 from 100.
        std::cout << "[ e2e ] win screen first seen after " << steps << " fade steps" << std::endl;
        GameView score_100 = KUTYA_WON;
        score_100.score = 100;
        EXPECT_TRUE(still_distinct(KUTYA_WON, score_100, Fade::White, steps, Rect{500, 10, 100, 8}))
            << "the score was only seen after " << steps << " fade steps";
        wait_for("the win screen to turn white", [&](const BITMAP *s) {
            return win_screen_diff(s, KUTYA_WON, nullptr, true);
        });
    }
};

// ---- A won game -------------------------------------------------------------

struct WinCase {
    const char *label;
    std::optional<std::string> top_before; // nothing: no top.top
    std::vector<std::string> keys;         // held in turn for the name
    std::string top_after;                 // '@' stands for the name as the file writes it
};

const WinCase WIN_CASES[] = {
    // 150 beats the best entry: entry 0 is overwritten, the rest stays.
    {"BeatsTheWholeList", TEN_TO_HUNDRED, {"a", "space", "b"},
     "@ 150\nP2 90\nP3 80\nP4 70\nP5 60\nP6 50\nP7 40\nP8 30\nP9 20\nP10 10\n"},
    // 150 between entries 3 (200) and 4 (100): entry 4 is overwritten.
    {"FallsBetweenTwoEntries",
     "A 500\nB 400\nC 300\nD 200\nE 100\nF 90\nG 80\nH 70\nI 60\nJ 50\n",
     {"k"},
     "A 500\nB 400\nC 300\nD 200\n@ 150\nF 90\nG 80\nH 70\nI 60\nJ 50\n"},
    // No file: ten empty entries with 0; the new one goes first, the empty
    // names are written as NEVTELEN.
    {"NoTopListYet", std::nullopt, {"z"},
     "@ 150\nNEVTELEN 0\nNEVTELEN 0\nNEVTELEN 0\nNEVTELEN 0\n"
     "NEVTELEN 0\nNEVTELEN 0\nNEVTELEN 0\nNEVTELEN 0\nNEVTELEN 0\n"},
    // Enter straight away: an empty name, written as NEVTELEN, over the last entry.
    {"EmptyNameInLastPlace",
     "A 1000\nB 900\nC 800\nD 700\nE 600\nF 500\nG 400\nH 300\nI 200\nJ 100\n",
     {},
     "A 1000\nB 900\nC 800\nD 700\nE 600\nF 500\nG 400\nH 300\nI 200\n@ 150\n"},
};

void PrintTo(const WinCase &c, std::ostream *os) { *os << c.label; }

class WonGameTest : public PlayTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WonGameTest, ShowsTheWinRecordsTheNameAndPlacesTheScore)
{
    const WinCase &c = GetParam();
    put_file("top.top", c.top_before);
    start_at_menu();
    win_and_watch_the_fade();
    leave_win_screen();
    const std::string name = type_name(c.keys);
    std::cout << "[ e2e ] typed the name \"" << name << "\"" << std::endl;
    press_key("Return", "the main menu", [](const BITMAP *s) { return menu_diff(s); });

    // The name as typed, ended by a line end, on standard output.
    EXPECT_EQ(game_stdout(), name + "\n");
    std::string in_file = name.empty() ? "NEVTELEN" : name;
    for (char &ch : in_file)
        if (ch == ' ')
            ch = '_';
    std::string expected = c.top_after;
    expected.replace(expected.find('@'), 1, in_file);
    EXPECT_EQ(read_file("top.top"), std::optional<std::string>(expected));
    leave_through_exit_button();
}

INSTANTIATE_TEST_SUITE_P(Placement, WonGameTest, ::testing::ValuesIn(WIN_CASES),
                         [](const ::testing::TestParamInfo<WinCase> &i) {
                             return std::string(i.param.label);
                         });

// ---- The name as typed ------------------------------------------------------

// One step of typing: `text` through xdotool type, or `keys` tapped, with
// `delay_ms` between keys (each held about a millisecond); or one key held
// for `hold_s`.
struct Typed {
    std::string text;
    std::vector<std::string> keys;
    int delay_ms;
    double hold_s;
};
Typed text(const std::string &t, int delay_ms) { return {t, {}, delay_ms, 0}; }
Typed taps(const std::vector<std::string> &k, int delay_ms) { return {"", k, delay_ms, 0}; }
Typed hold(const std::string &k, double s) { return {"", {k}, 0, s}; }

struct TypingCase {
    const char *label;
    std::vector<Typed> steps;
    std::string name;         // what the name entry must keep
};

const TypingCase TYPING_CASES[] = {
    {"FiveKeysASecond", {text("teszt elek 1", 200)}, "TESZT ELEK 1"},
    {"TenKeysASecond", {text("teszt elek 1", 100)}, "TESZT ELEK 1"},
    {"TwentyKeysASecond", {text("teszt elek 1", 50)}, "TESZT ELEK 1"},
    // Enter typed right after the last letter, before any pass has shown it.
    {"FiftyKeysASecondThenEnter",
     {taps({"a", "n", "n", "a", "space", "2", "0", "2", "6", "Return"}, 20)},
     "ANNA 2026"},
    // Held for longer than one 80 ms pass: each press counts once.
    {"HeldKeys",
     {hold("b", 0.1), hold("o", 0.1), hold("b", 0.1), hold("space", 0.06), hold("a", 0.06),
      hold("n", 0.06), hold("n", 0.06), hold("a", 0.06)},
     "BOB ANNA"},
    // Held past the start of the X server's key repeat (660 ms).
    {"HeldPastTheKeyRepeat", {hold("k", 1.2), hold("i", 0.2)}, "KI"},
    // Backspace removes one character per press, held or tapped.
    {"BackspaceByPresses",
     {text("abcde", 100), hold("BackSpace", 0.05), hold("BackSpace", 0.15),
      hold("BackSpace", 1.2), text("z", 100)},
     "ABZ"},
    // Beyond 20 characters nothing more is kept.
    {"TwentyCharactersAtMost", {text("abcdefghij0123456789klm", 50)}, "ABCDEFGHIJ0123456789"},
};

void PrintTo(const TypingCase &c, std::ostream *os) { *os << c.label; }

class NameTypingTest : public PlayTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(NameTypingTest, KeepsTheNameAsTyped)
{
    const TypingCase &c = GetParam();
    start_at_menu();
    win_the_game();
    leave_win_screen();
    bool entered = false;
    for (const Typed &t : c.steps) {
        if (!t.text.empty())
            type_text(t.text, t.delay_ms);
        else if (t.hold_s > 0)
            hold_key(t.keys[0], t.hold_s);
        else
            tap_keys(t.keys, t.delay_ms);
        entered = !t.keys.empty() && t.keys.back() == "Return";
    }
    const auto menu = [](const BITMAP *s) { return menu_diff(s); };
    if (entered) {
        wait_for("the main menu after the name", menu);
    } else {
        wait_for("the name \"" + c.name + "\"",
                 [&c](const BITMAP *s) { return name_entry_diff(s, c.name); });
        press_key("Return", "the main menu", menu);
    }
    EXPECT_EQ(game_stdout(), c.name + "\n");
    std::string in_file = c.name;
    for (char &ch : in_file)
        if (ch == ' ')
            ch = '_';
    const std::optional<std::string> top = read_file("top.top");
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->substr(0, top->find('\n')), in_file + " 150");
    leave_through_exit_button();
}

INSTANTIATE_TEST_SUITE_P(Typing, NameTypingTest, ::testing::ValuesIn(TYPING_CASES),
                         [](const ::testing::TestParamInfo<TypingCase> &i) {
                             return std::string(i.param.label);
                         });

// ---- A lost game ------------------------------------------------------------

TEST_F(PlayTest, EightWrongLettersShowEveryStageThenTheLossScreen)
{
    write_file("top.top", TEN_TO_HUNDRED);
    start_at_menu();
    start_game_from_menu(KUTYA_FIRST);
    GameView v = KUTYA_FIRST;
    const std::string wrong = WRONG_LETTERS;
    for (std::size_t i = 0; i + 1 < wrong.size(); i++) {
        v.used += wrong[i];
        v.stage = static_cast<int>(i) + 1;
        click_key(wrong[i], "stage " + std::to_string(v.stage),
                  [&](const BITMAP *s) { return game_diff(s, v); });
    }
    // The eighth: stage 8 is at once the frame that the loss screen darkens.
    v.used += wrong.back();
    v.stage = 8;
    int steps = -1;
    click_key(wrong.back(), "the loss screen",
              [&](const BITMAP *s) { return loss_screen_diff(s, v, &steps); });
    std::cout << "[ e2e ] loss screen first seen after " << steps << " fade steps" << std::endl;
    GameView stage_7 = v;
    stage_7.stage = 7;
    EXPECT_TRUE(still_distinct(v, stage_7, Fade::Black, steps, Rect{573, 97, 100, 175}))
        << "stage 8 was only seen after " << steps << " fade steps";
    Picture shot = wait_for("the loss screen to turn dark", [&](const BITMAP *s) {
        return loss_screen_diff(s, v, nullptr, true);
    });
    // Fully dark: only the white message stands out.
    long light = 0;
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++)
            light += rgb_at(shot.get(), x, y) != WHITE && (rgb_at(shot.get(), x, y) & 0xF8F8F8);
    EXPECT_EQ(light, 0) << "pixels brighter than 7 besides the white text";

    press_key("Escape", "the main menu", [](const BITMAP *s) { return menu_diff(s); });
    expect_nothing_recorded(TEN_TO_HUNDRED);
    leave_through_exit_button();
}

// ---- An edited picture ------------------------------------------------------

// The stage picture, edited in place during a game, is what the next frames show.
TEST_F(PlayTest, AnEditedStagePictureShowsAtTheNextFrame)
{
    start_at_menu();
    start_game_from_menu(KUTYA_FIRST);
    const Picture stage = inverted_picture("0.bmp");
    edit_picture_in_place("0.bmp", stage.get());
    wait_for("the edited stage picture",
             [&](const BITMAP *s) { return region_diff(s, 573, 97, stage.get(), "stage 0"); });
    escape_to_menu();
    leave_through_exit_button();
}

// ---- Escape during a game ---------------------------------------------------

TEST_F(PlayTest, EscapeLeavesTheGameForTheMenuAndANewGameStartsAfresh)
{
    write_file("top.top", TEN_TO_HUNDRED);
    start_at_menu();
    play_up_to_t();
    const GameView after_b{"k_t_a", "aktb", 0, 1, 50};
    click_key('b', "stage 1", [&](const BITMAP *s) { return game_diff(s, after_b); });

    escape_to_menu();
    expect_nothing_recorded(TEN_TO_HUNDRED);

    // Nothing of the left game carries over.
    start_game_from_menu(KUTYA_FIRST);
    escape_to_menu();
    leave_through_exit_button();
    EXPECT_EQ(read_file("top.top"), std::optional<std::string>(TEN_TO_HUNDRED));
}

// ---- The window closed during the name entry --------------------------------

TEST_F(PlayTest, ClosingTheWindowDuringTheNameEntryRecordsNothing)
{
    write_file("top.top", TEN_TO_HUNDRED);
    start_at_menu();
    win_and_watch_the_fade();
    leave_win_screen();
    leave_through_window_close();
    expect_nothing_recorded(TEN_TO_HUNDRED);
}

} // namespace
} // namespace e2e
