// The top-list screen, pass by pass and turn by turn.
#include "allegro_fixture.h"
#include "screen_passes.h"

#include "grafika.h"
#include "gomb.h"
#include "eger.h"
#include "topf.h"
#include "szoveg.h"
#include "idozito.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using TopListScreen = AllPicturesTest;

// The colour in the middle of a button: which of its pictures is drawn.
int button_colour(Gomb g) { return getpixel(vscreen, g.x + GOMB_W / 2, g.y + GOMB_H / 2); }

} // namespace

TEST_F(TopListScreen, TenLinesInTheirPlace)
{
    // A space typed in a name is kept as '_' in the file and shown as a space.
    write_file("top.top", "ANNA 300\nBELA 250\nKIS_CILI 200\n");
    Toplap t{};
    topf_kezdes(t);
    mouse_x = 10;
    mouse_y = 10;
    topf_lepes(t);
    const OwnedBitmap want = new_bitmap(800, 600);
    clear_to_color(want.get(), test_colour("villam1.bmp"));
    blit(t.back, want.get(), 0, 0, BACK_GOMB.x, BACK_GOMB.y, GOMB_W, GOMB_H);
    const int white = makecol(255, 255, 255);
    const std::vector<std::string> lines = {"1.ANNA  300", "2.BELA  250", "3.KIS CILI  200", "4.  0",
                                            "5.  0",       "6.  0",       "7.  0",       "8.  0",
                                            "9.  0",       "10.  0"};
    for (int n = 0; n < 10; n++)
        textout_ex(want.get(), font, lines[n].c_str(), LISTA_X, LISTA_Y + LISTA_SOR * n, white, -1);
    EXPECT_TRUE(same_pixels(vscreen, want.get(), 0, 0, 800, 600));
    EXPECT_TRUE(same_pixels(screen, want.get(), 0, 0, 800, 600));
    topf_vege(t);

    // Reopening reads the file again.
    write_file("top.top", "ZOLI 999\n");
    topf_kezdes(t);
    EXPECT_STREQ(t.lista.nevek[0], "ZOLI");
    EXPECT_EQ(t.lista.pontok[0], 999);
    topf_vege(t);
}

TEST_F(TopListScreen, BackButton)
{
    Toplap t{};
    topf_kezdes(t);
    struct Case {
        int px, py, button;
        const char *picture;
        int leaves;
    };
    const Case cases[] = {{315, 510, 1, "back1.bmp", 0},
                           {400, 500, 1, "back1.bmp", 0},
                           {484, 529, 0, "back2.bmp", 0},
                           {316, 501, 1, "back2.bmp", 1}};
    for (const Case &e : cases) {
        mouse_x = e.px;
        mouse_y = e.py;
        mouse_b = e.button;
        topf_lepes(t);
        EXPECT_EQ(button_colour(BACK_GOMB), test_colour(e.picture)) << e.px << "," << e.py;
        EXPECT_EQ(t.kilepo, e.leaves) << e.px << "," << e.py;
    }
    topf_vege(t);
}

// A press on the back button counts though it was let go before the pass;
// the press that opened the list (read by the menu, or not) does not.
TEST_F(TopListScreen, BackButtonTakesARecordedPress)
{
    Toplap t{};
    eger_rogzit(400, 515);
    topf_kezdes(t);
    mouse_x = 10;
    mouse_y = 10;
    mouse_b = 0;
    topf_lepes(t);
    EXPECT_EQ(t.kilepo, 0) << "a press from before the screen";
    eger_rogzit(300, 515); // beside the button
    eger_rogzit(400, 515);
    topf_lepes(t);
    EXPECT_EQ(t.kilepo, 0);
    topf_lepes(t);
    EXPECT_EQ(t.kilepo, 1);
    // A press left unread when the screen ends is not the menu's.
    eger_rogzit(100, 160);
    topf_vege(t);
    Kattintas k;
    EXPECT_FALSE(eger_kovetkezo(&k));
}

// The lightning cycle, turn by turn through the screen's own spin: a menu
// tick before every second turn's first spin, a lightning tick after every
// second menu tick, and spins in between while pending lightning ticks are
// worked off inside the flash window.
TEST_F(TopListScreen, LightningCycle)
{
    auto frame_number = [](BITMAP *b) {
        for (int d = 1; d <= 7; d++)
            if (b && getpixel(b, 5, 5) == test_colour("villam" + std::to_string(d) + ".bmp"))
                return d;
        return 0;
    };
    Toplap t{};
    topf_kezdes(t);
    vill = 0;
    std::vector<int> shown; // the frame each pass shows
    for (int pass = 0; pass < 130; pass++) {
        menu = 1;
        topf_kor(t);
        ASSERT_EQ(menu, 0);
        shown.push_back(frame_number(vscreen));
        if (pass % 2 == 1)
            vill += 1;
        while (vill > 0 && t.lo > 50)
            topf_kor(t);
    }
    std::vector<int> want(130, 1);
    // After pass 50 the window opens on a backlog of 25 ticks, loaded back to
    // back: 1, 2 ... 7, 2 ... 7, ... ending on 7. Then one frame per lightning tick.
    const std::vector<int> flash = {7, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 2};
    std::copy(flash.begin(), flash.end(), want.begin() + 51);
    // Pass 64 wraps the cycle (65 ticks): frame 1 again from pass 65 on; the
    // second window opens after pass 115 on a backlog of 26 ticks, ending on 2.
    want[116] = 2;
    shown.resize(117);
    want.resize(117);
    EXPECT_EQ(shown, want);
    EXPECT_EQ(t.lo, 0);
    topf_vege(t);

    // The digit order without a backlog: 1, 2 ... 7, then 2 ... 7 again, each
    // frame shown by the pass after its lightning tick.
    Toplap u{};
    topf_kezdes(u);
    u.lo = 51;
    std::vector<int> order;
    for (int k = 0; k < 9; k++) {
        menu = 0;
        vill = 1;
        topf_kor(u);
        EXPECT_EQ(vill, 0);
        menu = 1;
        topf_kor(u);
        order.push_back(frame_number(vscreen));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 2, 3}));
    topf_vege(u);
}

// Each lightning frame is decoded once a visit, at set-up, and kept: a mark
// drawn into every kept frame behind the program's back survives two whole
// cycles of passes (a decode would have wiped it) and shows with each frame.
// A frame whose file is edited is decoded again and shows as edited.
TEST_F(TopListScreen, EachLightningFrameIsDecodedOnceAVisit)
{
    constexpr int MARK_AT_X = 700, MARK_AT_Y = 20; // away from the list and the button
    Toplap t{};
    topf_kezdes(t);
    for (BITMAP *k : t.villamkepek) {
        ASSERT_NE(k, nullptr) << "a frame was not decoded at set-up";
        putpixel(k, MARK_AT_X, MARK_AT_Y, mark_colour());
    }
    vill = 0;
    int shown_marked = 0, passes = 0;
    for (int pass = 0; pass < 130; pass++) {
        menu = 1;
        topf_kor(t);
        passes++;
        shown_marked += getpixel(vscreen, MARK_AT_X, MARK_AT_Y) == mark_colour();
        if (pass % 2 == 1)
            vill += 1;
        while (vill > 0 && t.lo > VILLAM_KEZDET)
            topf_kor(t);
    }
    for (int k = 0; k < VILLAMKEP_DB; k++)
        EXPECT_EQ(getpixel(t.villamkepek[k], MARK_AT_X, MARK_AT_Y), mark_colour()) << "frame " << k + 1 << " decoded again";
    EXPECT_EQ(shown_marked, passes) << "a pass showed a frame that is not the kept one";

    repaint("villam1.bmp", 800, 600); // frame 1 is on show again after the wrap
    menu = 1;
    topf_kor(t);
    EXPECT_NE(getpixel(vscreen, MARK_AT_X, MARK_AT_Y), mark_colour()) << "the edited frame did not show";
    EXPECT_EQ(getpixel(vscreen, 5, 5), getpixel(t.villamkepek[0], 5, 5));
    EXPECT_NE(getpixel(t.villamkepek[0], 5, 5), test_colour("villam1.bmp"));
    topf_vege(t);
    for (BITMAP *k : t.villamkepek)
        EXPECT_EQ(k, nullptr) << "a frame was kept after the screen";
}

// Through the spin, from a menu backlog: one pass per turn, each using up one
// tick; the flash waits for a pending lightning tick until lo is above 50.
TEST_F(TopListScreen, TurnUsesOneMenuTickAndTheLightningWindowOpens)
{
    Toplap t{};
    topf_kezdes(t);
    t.lo = 49;
    menu = 3;
    vill = 1;
    topf_kor(t);
    EXPECT_EQ(menu, 2);
    EXPECT_EQ(t.lo, 50);
    EXPECT_EQ(vill, 1) << "lo 50: no flash yet";
    EXPECT_EQ(t.i, '1');
    topf_kor(t);
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(t.lo, 51);
    EXPECT_EQ(vill, 0);
    EXPECT_EQ(t.i, '2') << "frame 1 loaded, 2 next";
    topf_vege(t);
}

// A pass with nothing new to show shows the frame again: also a lightning
// tick that loads the frame already shown. The pointer over the back button,
// the next lightning frame, an edited picture and a drawing on the screen
// each make it compose.
TEST_F(TopListScreen, IdlePassesShowTheFrameAgain)
{
    write_file("top.top", "ANNA 300\nBELA 250\n");
    Toplap t{};
    const IdleCase cases[] = {
        {"nothing", [] {}, false},
        {"the pointer onto the Back button", [] { mouse_x = 400; mouse_y = 515; }, true},
        {"lightning: the same frame (1)", [&] { topf_villam(t); }, false},
        {"lightning: the next frame (2)", [&] {
             topf_villam(t);
             topf_villam(t);
         }, true},
        {"villam1.bmp rewritten", [] { repaint("villam1.bmp", 800, 600); }, true},
        {"something drawn on the screen", [] { szoveg_tipp("Jo valasz."); }, true},
    };
    check_idle_passes(
        [&] {
            topf_vege(t);
            write_all_test_pictures();
            mouse_x = mouse_y = 10;
            topf_kezdes(t);
        },
        [&] { topf_lepes(t); }, cases, std::size(cases));
    topf_vege(t);
}

// With --low-power a turn sleeps until the menu's tick (a lightning tick
// left pending outside the flash window does not end it), and inside the
// window until the lightning's.
TEST_F(TopListScreen, LowPowerTurnSleepsUntilItsTick)
{
    Toplap t{};
    topf_kezdes(t);
    expect_turn_sleeps_until_its_tick("top list", [&] { t.lo = 0; topf_kor(t); }, &menu);
    expect_turn_sleeps_until_its_tick("top list, lightning window", [&] { t.lo = VILLAM_KEZDET + 1; topf_kor(t); },
                                      &vill, {&menu, &vill});
    topf_vege(t);
}
