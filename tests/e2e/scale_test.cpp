// The game at --scale 2: a 1600 x 1200 window whose every pixel block of
// 2 x 2 is one pixel of the picture the game shows at 1x, and clicks taken
// back to the picture's places. Each screenshot is halved (every second
// pixel of every second row, the harness's window_scale_) and compared
// with what the 1x tests compare with; every block must be of one colour.
#include "game_view.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {
namespace {

constexpr int SCALE = 2;

// "" when every SCALE x SCALE block of the window's part of `full` is one colour.
std::string blocks_diff(const BITMAP *full)
{
    if (!full)
        return "no full screenshot";
    for (int y = 0; y < WINDOW_H * SCALE; y++)
        for (int x = 0; x < WINDOW_W * SCALE; x++) {
            const int bx = x - x % SCALE, by = y - y % SCALE;
            if (rgb_at(full, x, y) != rgb_at(full, bx, by))
                return "the window's pixel (" + std::to_string(x) + "," + std::to_string(y) +
                       ") differs from its block's first, (" + std::to_string(bx) + "," +
                       std::to_string(by) + ")";
        }
    return "";
}

// The letters whose keys hold the picture's place p (their bounds inclusive, as the game's).
std::string keys_at(Point p)
{
    std::string s;
    for (char c = 'a'; c <= 'z'; c++) {
        const Point o = key_origin(c);
        if (o.x <= p.x && p.x <= o.x + 35 && o.y <= p.y && p.y <= o.y + 35)
            s += c;
    }
    return s;
}

class ScaleTest : public GameTest {
protected:
    ScaleTest()
    {
        x_screen_ = "1700x1300x24"; // room for the 1600 x 1200 window
        window_scale_ = SCALE;
    }
    void SetUp() override
    {
        GameTest::SetUp();
        game_args_.insert(game_args_.end(), {"--scale", std::to_string(SCALE)});
        write_file("szavak.txt", ONE_WORD);
    }

    // A check on the halved screenshot that also wants whole blocks.
    ScreenCheck blocks(const ScreenCheck &c)
    {
        return [this, c](const BITMAP *s) {
            const std::string d = c(s);
            return d.empty() ? blocks_diff(full_shot_.get()) : d;
        };
    }

    // A tap (press and release at once) at window place (wx, wy).
    void tap_window(int wx, int wy)
    {
        xdo({"mousemove", std::to_string(wx), std::to_string(wy), "mousedown", "1", "mouseup",
             "1"});
    }

    // The window read straight through the test's X connection, halved into
    // *half, faster than a screenshot through a program: a guess verdict stays
    // for only 300 ms. "" or what differs inside a block.
    std::string grab(Picture *half)
    {
        Display *d = static_cast<Display *>(xdisplay());
        XImage *im = XGetImage(d, DefaultRootWindow(d), 0, 0, WINDOW_W * SCALE, WINDOW_H * SCALE,
                               AllPlanes, ZPixmap);
        if (!im)
            throw std::runtime_error("XGetImage of the window failed");
        *half = new_picture(WINDOW_W, WINDOW_H, BLACK);
        std::string blocks;
        for (int y = 0; y < WINDOW_H * SCALE; y++)
            for (int x = 0; x < WINDOW_W * SCALE; x++) {
                const unsigned long p = XGetPixel(im, x, y) & 0xFFFFFF;
                const int bx = x - x % SCALE, by = y - y % SCALE;
                if (x == bx && y == by)
                    put_rgb(half->get(), x / SCALE, y / SCALE, static_cast<uint32_t>(p));
                else if (blocks.empty() && (XGetPixel(im, bx, by) & 0xFFFFFF) != p)
                    blocks = "the window's pixel (" + std::to_string(x) + "," +
                             std::to_string(y) + ") differs from its block's first";
            }
        XDestroyImage(im);
        return blocks;
    }

    // With the button held on key `letter` (its hover showing in frame
    // `before`): the verdict `msg` over that frame, enlarged twice at
    // (100, 300) in the near-black of the game's enlarged text, as one of
    // the grabs shows it within `timeout_s`. "" once seen.
    std::string verdict_over(const GameView &before, const std::string &msg, double timeout_s)
    {
        Picture frame = expected_game(before);
        Picture text = new_picture(8 * static_cast<int>(msg.size()), 8, BLACK);
        draw_text(text.get(), 0, 0, WHITE, msg);
        Picture want = copy_picture(frame.get(), 100, 300, text->w * 2, 16);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < text->w * 2; x++)
                if (rgb_at(text.get(), x / 2, y / 2) == WHITE)
                    put_rgb(want.get(), x, y, 0x000001);
        const auto t0 = std::chrono::steady_clock::now();
        std::string last = "no grab";
        while (std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() <
               timeout_s) {
            Picture half;
            const std::string b = grab(&half);
            std::string d = region_diff(half.get(), 100, 300, want.get(), "the verdict " + msg);
            if (d.empty()) {
                // The rest is the frame: the verdict's place put back, then as any frame.
                blit(frame.get(), half.get(), 100, 300, 100, 300, want->w, want->h);
                d = game_diff(half.get(), before);
            }
            if (d.empty() && b.empty())
                return "";
            last = d.empty() ? b : d;
        }
        return last;
    }
};

// The window is 1600 x 1200 at (0, 0) (start_game waits for it), and the
// menu halved is the menu; and it is what a run at 1x shows, pixel for pixel.
TEST_F(ScaleTest, TheMenuIsThe1xMenuEnlarged)
{
    start_game();
    move(PARK.x, PARK.y);
    Picture twice = wait_for("the main menu, in whole blocks",
                             blocks([](const BITMAP *s) { return menu_diff(s); }));
    game_.stop();
    window_scale_ = 1;
    game_args_.resize(game_args_.size() - 2); // without --scale
    start_at_menu();
    Picture once = screenshot();
    EXPECT_EQ(region_diff(once.get(), 0, 0, twice.get(), "the 1x menu against the 2x one halved"),
              "");
}

// A right and a wrong guess each show their verdict for its pause, enlarged
// with the rest of the frame; then the frames after them.
TEST_F(ScaleTest, GuessVerdictsShowEnlarged)
{
    start_at_menu();
    start_game_from_menu(KUTYA_FIRST);
    const struct {
        char letter;
        GameView before, after;
        const char *msg;
    } guesses[] = {
        {'t', {"k___a", "ak", 't', 0, 0}, KUTYA_T, "Jo valasz."},
        {'b', {"k_t_a", "akt", 'b', 0, 50}, {"k_t_a", "aktb", 0, 1, 50}, "Rossz valasz."},
    };
    for (const auto &g : guesses) {
        const Point c = key_centre(g.letter);
        move(c.x, c.y);
        wait_for(std::string("key ") + g.letter + " under the pointer",
                 blocks([&](const BITMAP *s) { return game_diff(s, g.before); }));
        button_down();
        const std::string seen = verdict_over(g.before, g.msg, 5);
        button_up();
        EXPECT_EQ(seen, "") << g.msg;
        move(PARK.x, PARK.y);
        wait_for(std::string("the frame after ") + g.letter,
                 blocks([&](const BITMAP *s) { return game_diff(s, g.after); }));
    }
}

// The win screen's fade, step after step, halved is the 1x fade.
TEST_F(ScaleTest, TheWinFadeIsThe1xFadeEnlarged)
{
    start_at_menu();
    int first = -1;
    win_the_game(&first);
    int later = -1;
    wait_for("the win screen faded further, in whole blocks", blocks([&](const BITMAP *s) {
                 const std::string d = win_screen_diff(s, KUTYA_WON, &later);
                 return d.empty() && later <= first ? "no further step yet" : d;
             }));
    EXPECT_GT(later, first);
    wait_for("the win screen at the fade's end",
             blocks([](const BITMAP *s) {
                 int steps = 0;
                 return win_screen_diff(s, KUTYA_WON, &steps, true);
             }),
             30);
}

// Taps at doubled places: the start button (the odd pixel of its block),
// two keys through their shared border, four through their shared corner,
// as those places guess at 1x; Escape; the top list and back from it.
TEST_F(ScaleTest, TapsAtDoubledPlacesActAsAt1x)
{
    std::vector<TopLine> shown;
    std::string top;
    for (int i = 0; i < 10; i++) {
        shown.push_back({std::string("PLAYER") + static_cast<char>('A' + i), 1000 - 50 * i});
        top += shown.back().name + " " + std::to_string(shown.back().score) + "\n";
    }
    write_file("top.top", top);

    start_at_menu();
    const Point s = centre(Button::Start);
    tap_window(SCALE * s.x + 1, SCALE * s.y + 1);
    wait_for("the first game frame", blocks([](const BITMAP *b) { return game_diff(b, KUTYA_FIRST); }));

    const Point border{120, 417}; // b | c
    const Point corner{190, 435}; // d, e above; u, v below
    ASSERT_EQ(keys_at(border), "bc");
    ASSERT_EQ(keys_at(corner), "deuv");
    tap_window(SCALE * border.x + 1, SCALE * border.y);
    const GameView after_border{"k___a", "akbc", 0, 2, 0};
    wait_for("b and c guessed", blocks([&](const BITMAP *b) { return game_diff(b, after_border); }));
    tap_window(SCALE * corner.x, SCALE * corner.y + 1);
    const GameView after_corner{"ku__a", "akbcdeuv", 0, 5, 50};
    wait_for("d, e, u and v guessed",
             blocks([&](const BITMAP *b) { return game_diff(b, after_corner); }));

    escape_to_menu();
    const Point t = centre(Button::Top);
    tap_window(SCALE * t.x, SCALE * t.y);
    wait_for("the top list", blocks([&](const BITMAP *b) { return toplist_diff(b, shown); }));
    const Point back = centre(Button::Back);
    tap_window(SCALE * back.x + 1, SCALE * back.y + 1);
    move(PARK.x, PARK.y);
    wait_for("the menu again", blocks([](const BITMAP *b) { return menu_diff(b); }));
    leave_through_exit_button();
}

} // namespace
} // namespace e2e
