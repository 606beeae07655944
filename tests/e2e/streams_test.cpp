// The program started without its standard output or error (`>&-`, `2>&-`)
// still answers after it writes a line there, and a press made after a burst
// of thousands is taken: the real program, driven through the X server.
#include "game_view.h"

#include <string>
#include <vector>

namespace e2e {
namespace {

// The game run by a shell that closes descriptor `fd` first.
std::vector<std::string> closing(int fd)
{
    return {"sh", "-c", "exec \"$@\" " + std::to_string(fd) + ">&-", "sh"};
}

class ClosedStreamTest : public GameTest {};

// With standard output closed the winner's name is written after the name
// entry: the top list and the exit button still answer.
TEST_F(ClosedStreamTest, WinWithStandardOutputClosed)
{
    if (!wrapper_.empty())
        GTEST_SKIP() << "the game runs under a wrapper, which keeps its own standard output";
    wrapper_ = closing(1);
    write_file("szavak.txt", ONE_WORD);
    write_file("top.top", "ANNA 300\n");
    start_at_menu();
    win_the_game();
    leave_win_screen();
    EXPECT_EQ(type_name({"z", "o", "l", "i"}), "ZOLI");
    press_key("Return", "the main menu after the name", [](const BITMAP *s) { return menu_diff(s); });
    std::vector<TopLine> list = {{"ANNA", 300}, {"ZOLI", 150}};
    list.resize(10, TopLine{"NEVTELEN", 0});
    click(Button::Top, "the top list with the win", [&](const BITMAP *s) { return toplist_diff(s, list); });
    click(Button::Back, "the main menu", [](const BITMAP *s) { return menu_diff(s); });
    leave_through_exit_button();
}

// With standard error closed, a word list of one unusable word makes Start
// write its lines: the message screen comes, and the menu after it.
TEST_F(ClosedStreamTest, UnusableWordWithStandardErrorClosed)
{
    if (!wrapper_.empty())
        GTEST_SKIP() << "the game runs under a wrapper, which keeps its own standard error";
    wrapper_ = closing(2);
    write_file("szavak.txt", "1\nkut-ya\n");
    start_at_menu();
    click(Button::Start, "a message screen", message_screen_diff);
    escape_to_menu();
    click(Button::Top, "the top list", [](const BITMAP *s) {
        return toplist_diff(s, std::vector<TopLine>(10, TopLine{"", 0}));
    });
    click(Button::Back, "the main menu", [](const BITMAP *s) { return menu_diff(s); });
    leave_through_exit_button();
}

// Thousands of presses in one burst, then one more at once where it counts:
// that last one is taken (the oldest unread ones give way to it).
class BurstTest : public GameTest {
protected:
    // `n` presses of the left button at (x, y) with no pause, then a press at
    // `then`, in one xdotool run.
    void burst(Point at, int n, Point then)
    {
        xdo({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "--repeat", std::to_string(n),
             "--delay", "0", "1", "mousemove", std::to_string(then.x), std::to_string(then.y), "click", "1"});
    }
};

TEST_F(BurstTest, APressAfterABurstOnTheMenuIsTaken)
{
    write_file("top.top", "ANNA 300\n");
    write_file("szavak.txt", ONE_WORD); // without a word list the start shows what is missing
    start_at_menu();
    burst(PARK, 3000, centre(Button::Top));
    std::vector<TopLine> list = {{"ANNA", 300}};
    list.resize(10, TopLine{"", 0});
    wait_for("the top list", [&](const BITMAP *s) { return toplist_diff(s, list); });
    click(Button::Back, "the main menu", [](const BITMAP *s) { return menu_diff(s); });
    leave_through_exit_button();
}

TEST_F(BurstTest, AKeyPressedAfterABurstOnAUsedKeyIsGuessed)
{
    write_file("szavak.txt", ONE_WORD);
    start_at_menu();
    start_game_from_menu(KUTYA_FIRST);
    GameView b_wrong = KUTYA_FIRST;
    b_wrong.stage = 1;
    b_wrong.used = "abk";
    click_key('b', "b wrong", [&](const BITMAP *s) { return game_diff(s, b_wrong); });
    const Point b = key_centre('b'), c = key_centre('c');
    burst(b, 5000, c);
    GameView c_wrong = b_wrong;
    c_wrong.stage = 2;
    c_wrong.used = "abck";
    c_wrong.hover = 0;
    wait_for("c guessed after the burst on b", [&](const BITMAP *s) { return game_diff(s, c_wrong); });
    escape_to_menu();
    leave_through_exit_button();
}

} // namespace
} // namespace e2e
