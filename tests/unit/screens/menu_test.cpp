// The main menu, pass by pass.
#include "allegro_fixture.h"
#include "screen_passes.h"

#include "grafika.h"
#include "gomb.h"
#include "eger.h"
#include "menu.h"
#include "szoveg.h"
#include "idozito.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

using MainMenu = AllPicturesTest;

// The colour in the middle of a button: which of its pictures is drawn.
int button_colour(Gomb g) { return getpixel(vscreen, g.x + GOMB_W / 2, g.y + GOMB_H / 2); }

} // namespace

TEST_F(MainMenu, ButtonsFollowThePointer)
{
    struct Case {
        const char *label;
        int px, py;
        const char *start, *top, *exit;
        MenuValasz click; // what a held button asks for
    };
    const Case cases[] = {
        {"nowhere", 400, 500, "start1.bmp", "top101.bmp", "exit1.bmp", SEMMI},
        {"over start", 100, 160, "start2.bmp", "top101.bmp", "exit1.bmp", INDITAS},
        {"over the top list", 219, 239, "start1.bmp", "top102.bmp", "exit1.bmp", TOPLISTA},
        {"over exit", 51, 331, "start1.bmp", "top101.bmp", "exit2.bmp", KILEPES},
        {"just outside start's edge", 50, 160, "start1.bmp", "top101.bmp", "exit1.bmp", SEMMI},
    };
    Menu m{};
    menu_kezdes(m);
    for (const Case &e : cases) {
        mouse_x = e.px;
        mouse_y = e.py;
        mouse_b = 0;
        EXPECT_EQ(menu_lepes(m), SEMMI) << e.label;
        EXPECT_EQ(button_colour(START_GOMB), test_colour(e.start)) << e.label;
        EXPECT_EQ(button_colour(TOP_GOMB), test_colour(e.top)) << e.label;
        EXPECT_EQ(button_colour(EXIT_GOMB), test_colour(e.exit)) << e.label;
        // The background, the opaque band of the overlay, and the copy on the screen.
        EXPECT_EQ(getpixel(vscreen, 700, 500), test_colour("menuhatter.bmp"));
        EXPECT_EQ(getpixel(vscreen, 500, 50), test_colour("menuhatter2.bmp"));
        EXPECT_TRUE(same_pixels(vscreen, screen, 0, 0, 800, 600)) << e.label;
        EXPECT_EQ(m.kilep, 0);
        mouse_b = 1;
        EXPECT_EQ(menu_lepes(m), e.click) << e.label;
        EXPECT_EQ(m.kilep, e.click == KILEPES ? 1 : 0) << e.label;
        m.kilep = 0;
    }
    menu_vege(m);
}

TEST_F(MainMenu, ExitButtonAndMissingPictures)
{
    Menu m{};
    menu_kezdes(m);
    mouse_x = 100;
    mouse_y = 340;
    mouse_b = 1;
    menu = 0;
    menu_kor(m); // no tick pending: no pass
    EXPECT_EQ(m.kilep, 0);
    menu = 3;
    menu_kor(m);
    EXPECT_EQ(m.kilep, 1);
    EXPECT_EQ(menu, 2) << "one pass, one tick";
    menu_vege(m);

    // Without any picture the menu still runs and its buttons still work.
    ASSERT_TRUE(remove_tree("Data"));
    clear_to_color(vscreen, makecol(7, 7, 7));
    Menu bare{};
    menu_kezdes(bare);
    mouse_b = 0;
    menu_lepes(bare);
    EXPECT_EQ(getpixel(vscreen, 100, 160), makecol(7, 7, 7));
    mouse_b = 1;
    menu_lepes(bare);
    EXPECT_EQ(bare.kilep, 1);
    menu_vege(bare);
}

// Presses made and let go between two passes: each acts once, at the place
// it was made, whatever the pointer and the button are at the pass. A press
// made before the menu started is not the menu's.
TEST_F(MainMenu, RecordedPressesActOnceAtTheirPlace)
{
    eger_rogzit(100, 340); // on the exit button, before the menu starts
    Menu m{};
    menu_kezdes(m);
    mouse_x = 400; // on no button
    mouse_y = 500;
    mouse_b = 0;
    EXPECT_EQ(menu_lepes(m), SEMMI) << "a press from before the menu";
    eger_rogzit(100, 160); // start
    eger_rogzit(219, 239); // top list
    eger_rogzit(50, 160);  // just outside start
    EXPECT_EQ(menu_lepes(m), INDITAS);
    EXPECT_EQ(button_colour(START_GOMB), test_colour("start2.bmp")) << "lit where the press was";
    EXPECT_EQ(menu_lepes(m), TOPLISTA);
    EXPECT_EQ(button_colour(START_GOMB), test_colour("start1.bmp"));
    EXPECT_EQ(button_colour(TOP_GOMB), test_colour("top102.bmp"));
    EXPECT_EQ(menu_lepes(m), SEMMI);
    EXPECT_EQ(button_colour(TOP_GOMB), test_colour("top101.bmp")) << "then the pointer's place again";
    EXPECT_EQ(menu_lepes(m), SEMMI) << "each press is read once";
    // The press's place wins over the pointer of the moment, held or not.
    mouse_x = 100;
    mouse_y = 160;
    mouse_b = 1;
    eger_rogzit(219, 239);
    EXPECT_EQ(menu_lepes(m), TOPLISTA);
    EXPECT_EQ(menu_lepes(m), INDITAS) << "then the held button, as ever";
    EXPECT_EQ(m.kilep, 0);
    menu_vege(m);
}

// A button's picture edited while the menu shows it (same size, same file)
// shows at the next pass, the pointer resting where it was.
TEST_F(MainMenu, EditedButtonPictureShowsAtTheNextPass)
{
    struct Case {
        const char *file;
        Gomb g;
        int px, py; // the pointer, resting: on the button for its lit picture
    };
    const Case cases[] = {{"start1.bmp", START_GOMB, 400, 500}, {"start2.bmp", START_GOMB, 100, 160},
                          {"top101.bmp", TOP_GOMB, 400, 500},   {"exit2.bmp", EXIT_GOMB, 51, 331}};
    for (const Case &c : cases) {
        Menu m{};
        menu_kezdes(m);
        mouse_x = c.px;
        mouse_y = c.py;
        menu_lepes(m);
        ASSERT_EQ(button_colour(c.g), test_colour(c.file)) << c.file;
        const int edited = makecol(1, 2, 3);
        write_test_picture(c.file, GOMB_W, GOMB_H, edited);
        menu_lepes(m);
        EXPECT_EQ(button_colour(c.g), edited) << c.file;
        EXPECT_TRUE(same_pixels(vscreen, screen, 0, 0, 800, 600)) << c.file;
        menu_vege(m);
        write_test_picture(c.file, GOMB_W, GOMB_H);
    }
    // All three at once: one pass refreshes each, whatever the others did.
    Menu m{};
    menu_kezdes(m);
    mouse_x = 400;
    mouse_y = 500;
    menu_lepes(m);
    write_test_picture("start1.bmp", GOMB_W, GOMB_H, makecol(1, 0, 0));
    write_test_picture("top101.bmp", GOMB_W, GOMB_H, makecol(2, 0, 0));
    write_test_picture("exit1.bmp", GOMB_W, GOMB_H, makecol(3, 0, 0));
    menu_lepes(m);
    EXPECT_EQ(button_colour(START_GOMB), makecol(1, 0, 0));
    EXPECT_EQ(button_colour(TOP_GOMB), makecol(2, 0, 0));
    EXPECT_EQ(button_colour(EXIT_GOMB), makecol(3, 0, 0));
    menu_vege(m);
}

// A pass with nothing new to show shows the frame again; the pointer over a
// button, an edited or missing picture, another screen's frame in between
// and a drawing on the screen each make it compose.
TEST_F(MainMenu, IdlePassesShowTheFrameAgain)
{
    Menu m{};
    const IdleCase cases[] = {
        {"nothing", [] {}, false},
        {"the pointer moves, off the buttons", [] { mouse_x = 600; mouse_y = 300; }, false},
        {"the pointer onto the Start button", [] { mouse_x = 100; mouse_y = 160; }, true},
        {"start1.bmp rewritten", [] { repaint("start1.bmp", GOMB_W, GOMB_H); }, true},
        {"exit1.bmp gone", [] { std::remove("Data/exit1.bmp"); }, true},
        {"another frame shown meanwhile", other_frame_shown, true},
        {"something drawn on the screen", [] { szoveg_tipp("Rossz valasz."); }, true},
    };
    check_idle_passes(
        [&] {
            menu_vege(m);
            write_all_test_pictures();
            mouse_x = mouse_y = 400;
            menu_kezdes(m);
        },
        [&] { menu_lepes(m); }, cases, std::size(cases));
    menu_vege(m);
}

// With --low-power a turn of the menu sleeps until the menu's tick.
TEST_F(MainMenu, LowPowerTurnSleepsUntilItsTick)
{
    Menu m{};
    menu_kezdes(m);
    expect_turn_sleeps_until_its_tick("main menu", [&] { menu_kor(m); }, &menu);
    menu_vege(m);
}
