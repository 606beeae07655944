// The window's close button (what a window manager sends for it:
// WM_DELETE_WINDOW) ends the program with status 0 from every screen,
// writing nothing. The name entry's case is with the won games.
#include "game_view.h"

#include <optional>
#include <string>

namespace e2e {
namespace {

enum class Where { Menu, Game, TopList, Message };

const char *const TOP = "ANNA 300\nBELA 200\nCILI 100\n";

class WindowCloseTest : public GameTest, public ::testing::WithParamInterface<Where> {};

TEST_P(WindowCloseTest, EndsTheProgramWithStatusZero)
{
    const Where where = GetParam();
    write_file("szavak.txt", ONE_WORD);
    write_file("top.top", TOP);
    start_at_menu();
    if (where == Where::Message)
        remove_file("szavak.txt"); // gone after the start: Start finds no word
    switch (where) {
    case Where::Menu:
        break;
    case Where::Game:
        play_up_to_t();
        break;
    case Where::TopList:
        click(Button::Top, "the top list", [](const BITMAP *s) {
            return toplist_diff(s, {{"ANNA", 300}, {"BELA", 200}, {"CILI", 100}, {"", 0},
                                    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}});
        });
        break;
    case Where::Message:
        click(Button::Start, "a message screen", message_screen_diff);
        break;
    }
    leave_through_window_close();
    expect_nothing_recorded(TOP);
}

const char *const WHERE_NAMES[] = {"Menu", "Game", "TopList", "MessageScreen"};

void PrintTo(Where w, std::ostream *os) { *os << WHERE_NAMES[static_cast<int>(w)]; }

std::string where_name(const ::testing::TestParamInfo<Where> &i)
{
    return WHERE_NAMES[static_cast<int>(i.param)];
}

INSTANTIATE_TEST_SUITE_P(From, WindowCloseTest,
                         ::testing::Values(Where::Menu, Where::Game, Where::TopList,
                                           Where::Message),
                         where_name);

} // namespace
} // namespace e2e
