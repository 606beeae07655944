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
    if (where != Where::Message)
        write_file("szavak.txt", "1\nkutya\n");
    write_file("top.top", TOP);
    start_at_menu();
    switch (where) {
    case Where::Menu:
        break;
    case Where::Game: {
        start_game_from_menu(GameView{"k___a", "ak", 0, 0, 0});
        const GameView after_t{"k_t_a", "akt", 0, 0, 50};
        click_key('t', "t revealed", [&](const BITMAP *s) { return game_diff(s, after_t); });
        break;
    }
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
    close_window();
    const std::optional<int> status = wait_exit(10);
    ASSERT_TRUE(status.has_value()) << "still running 10 s after the close request";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(game_stdout(), "");
    EXPECT_EQ(read_file("top.top"), std::optional<std::string>(TOP));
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
