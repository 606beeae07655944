// Screenshots of the main screens for the documentation, taken by playing a
// game through the end-to-end harness: every picture is saved only once the
// screen is verified to show what its name says. Run by tools/screenshots.sh
// with AKASZTOFA_SCREENSHOT_DIR naming the folder for the PNG files.
#include "game_view.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace e2e {
namespace {

class Screenshots : public GameTest {
protected:
    void save_png(const BITMAP *shot, const std::string &name)
    {
        Picture window = copy_picture(shot, 0, 0, WINDOW_W, WINDOW_H);
        const std::string bmp = scratch_ + "/" + name + ".bmp";
        if (save_bitmap(bmp.c_str(), window.get(), nullptr) != 0)
            throw std::runtime_error("cannot write " + bmp);
        const std::string png = dir_ + "/" + name + ".png";
        if (run_command({"convert", bmp, "PNG24:" + png}, {}, 30) != 0)
            throw std::runtime_error("convert could not write " + png);
        std::cout << "[ e2e ] wrote " << png << std::endl;
    }

    std::string dir_;
};

TEST_F(Screenshots, MainScreens)
{
    const char *dir = std::getenv("AKASZTOFA_SCREENSHOT_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "AKASZTOFA_SCREENSHOT_DIR is not set";
    dir_ = dir;

    write_file("szavak.txt", ONE_WORD);
    write_file("top.top", "ANNA 900\nBELA 800\nCILI 700\nDENES 600\nEVA 500\nFERI 400\n"
                          "GIZI 300\nHUGO 200\nIMRE 100\nJUCI 50\n");
    start_at_menu();
    save_png(wait_for("the main menu", [](const BITMAP *s) { return menu_diff(s); }).get(),
             "menu");

    // A game in progress: two letters found, one wrong guess.
    play_up_to_t();
    const GameView b{"k_t_a", "aktb", 0, 1, 50};
    click_key('b', "stage 1", [&](const BITMAP *s) { return game_diff(s, b); });
    const GameView y{"k_tya", "aktby", 0, 1, 100};
    click_key('y', "y revealed", [&](const BITMAP *s) { return game_diff(s, y); });
    move(PARK.x, PARK.y);
    save_png(wait_for("the game", [&](const BITMAP *s) { return game_diff(s, y); }).get(), "game");

    // The win screen half-way to white, with the word still to be seen.
    const GameView won{"kutya", "aktbyu", 0, 1, 150};
    click_key('u', "the win screen", [&](const BITMAP *s) { return win_screen_diff(s, won, nullptr); });
    save_png(wait_for("the win screen half faded",
                      [&](const BITMAP *s) {
                          int n = -1;
                          const std::string d = win_screen_diff(s, won, &n);
                          if (!d.empty())
                              return d;
                          return n >= 20 ? "" : "only " + std::to_string(n) + " fade steps";
                      })
                 .get(),
             "win");

    leave_win_screen();
    const std::string name = type_name({"k", "space", "p"});
    press_key("Return", "the main menu", [](const BITMAP *s) { return menu_diff(s); });

    // The top list: 150 falls between HUGO's 200 and IMRE's 100 and takes IMRE's place.
    std::string in_file = name;
    for (char &c : in_file)
        if (c == ' ')
            c = '_';
    const std::vector<TopLine> lines{{"ANNA", 900}, {"BELA", 800}, {"CILI", 700},
                                     {"DENES", 600}, {"EVA", 500},  {"FERI", 400},
                                     {"GIZI", 300},  {"HUGO", 200}, {in_file, 150},
                                     {"JUCI", 50}};
    click(Button::Top, "the top list", [&](const BITMAP *s) { return toplist_diff(s, lines); });
    move(PARK.x, PARK.y);
    save_png(wait_for("the top list", [&](const BITMAP *s) { return toplist_diff(s, lines); })
                 .get(),
             "toplist");
}

} // namespace
} // namespace e2e
