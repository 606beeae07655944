// A word list that gives no word: Start shows a message screen instead of a
// game, says why on standard error, and the menu comes back.
#include "game_view.h"

#include <optional>
#include <string>

namespace e2e {
namespace {

enum class Leave { Escape, Click };

struct NoWordCase {
    const char *label;
    std::optional<std::string> words; // nothing: no szavak.txt at all
    Leave leave;
};

const NoWordCase NO_WORD_CASES[] = {
    {"Missing", std::nullopt, Leave::Escape},
    {"NoCount", "kutya\nmacska\n", Leave::Click},
    {"ZeroCount", "0\n", Leave::Escape},
    {"NoUsableWord", "2\nKUTYA\nkut4a\n", Leave::Click},
};

void PrintTo(const NoWordCase &c, std::ostream *os) { *os << c.label; }

class NoWordTest : public GameTest, public ::testing::WithParamInterface<NoWordCase> {};

TEST_P(NoWordTest, ShowsAMessageAndReturnsToTheMenu)
{
    const NoWordCase &c = GetParam();
    // The list the game started with is read again at Start: changed after
    // the start, it is what the game finds. (A start without any list
    // shows the missing files instead: start_test.cpp.)
    write_file("szavak.txt", ONE_WORD);
    const std::string top = "ANNA 300\nBELA 200\n";
    write_file("top.top", top);
    start_at_menu();
    put_file("szavak.txt", c.words);

    click(Button::Start, "a message screen", message_screen_diff);
    EXPECT_NE(game_stderr().find("szavak.txt"), std::string::npos)
        << "standard error: " << game_stderr();

    if (c.leave == Leave::Escape) {
        escape_to_menu();
    } else {
        // Only a new click counts: the game must first see the button up,
        // which shows nowhere on the screen.
        move(PARK.x, PARK.y);
        pause(0.4);
        wait_for("the message screen still there", message_screen_diff);
        button_down();
        wait_for("the main menu", [](const BITMAP *s) { return menu_diff(s); });
        button_up();
    }

    // The list is read at every start: with a word in it, a game begins.
    write_file("szavak.txt", ONE_WORD);
    start_game_from_menu(KUTYA_FIRST);
    escape_to_menu();

    leave_through_exit_button();
    EXPECT_EQ(read_file("top.top"), std::optional<std::string>(top));
}

INSTANTIATE_TEST_SUITE_P(WordList, NoWordTest, ::testing::ValuesIn(NO_WORD_CASES),
                         [](const ::testing::TestParamInfo<NoWordCase> &i) {
                             return std::string(i.param.label);
                         });

} // namespace
} // namespace e2e
