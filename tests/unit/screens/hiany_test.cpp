// The screen of a start without the game's files, pass by pass and turn by
// turn: its lines, what ends it, and the pacing every screen keeps.
#include "allegro_fixture.h"
#include "screen_passes.h"

#include "grafika.h"
#include "eger.h"
#include "hiany.h"
#include "szoveg.h"
#include "idozito.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

using MissingFilesScreen = AllegroTest;

const char *const TAIL[] = {"de ott nincs (vagy nem olvashato) ", "Inditsd a forrasbol a \"make run\" paranccsal,",
                            "telepitve az \"akasztofa\" paranccsal.", "", "Nyomj ESC-et."};

// The lines the screen must hold: the folder's lines, then what is missing and how to start.
std::vector<std::string> lines_with(const std::vector<std::string> &folder, const std::string &missing)
{
    std::vector<std::string> l{"A jatek ebben a mappaban keresi a fajljait:"};
    for (const std::string &f : folder)
        l.push_back("  " + f);
    l.push_back(TAIL[0] + missing + ".");
    l.insert(l.end(), std::begin(TAIL) + 1, std::end(TAIL));
    return l;
}

// The screen drawn by hand: the message ground and the lines in white.
OwnedBitmap drawn(const std::vector<std::string> &lines)
{
    OwnedBitmap b = new_bitmap(800, 600);
    clear_to_color(b.get(), makecol(TIPP_HATTER[0], TIPP_HATTER[1], TIPP_HATTER[2]));
    for (std::size_t i = 0; i < lines.size(); i++)
        textout_ex(b.get(), font, lines[i].c_str(), HIANY_X, HIANY_Y + TIPP_SOR * static_cast<int>(i),
                   makecol(255, 255, 255), -1);
    return b;
}

} // namespace

// What the line on standard error says, in the window: the folder, what is missing, how to start.
TEST_F(MissingFilesScreen, SaysWhatTheLineSays)
{
    const std::string long_name = "/" + std::string(200, 'a') + "/" + std::string(100, 'b');
    const std::string too_long = "/" + std::string(HIANY_SOR_HOSSZ * 8, 'c') + "/vege";
    const std::size_t w = HIANY_SOR_HOSSZ - 2;
    struct Case {
        const char *label;
        Hiany h;
        std::vector<std::string> folder;
        const char *missing;
    };
    const std::string kept = "..." + too_long.substr(too_long.size() - (w * HIANY_UT_SOROK - 3));
    std::vector<std::string> kept_lines;
    for (std::size_t i = 0; i < kept.size(); i += w)
        kept_lines.push_back(kept.substr(i, w));
    const Case cases[] = {
        {"no Data", {true, false, "/home/anna/jatek"}, {"/home/anna/jatek"}, "a Data mappa"},
        {"no szavak.txt", {false, true, "/tmp"}, {"/tmp"}, "a szavak.txt"},
        {"neither", {true, true, "/"}, {"/"}, "a Data mappa es a szavak.txt"},
        {"a folder without a name", {true, true, ""}, {"(ismeretlen mappa)"}, "a Data mappa es a szavak.txt"},
        // Accented letters and control bytes: the 8-pixel font draws plain ASCII only.
        {"not ASCII", {true, false, "/home/\xc3\xa1gi/\x1b[2J"}, {"/home/??gi/?[2J"}, "a Data mappa"},
        {"a long name on its lines", {false, true, long_name},
         {long_name.substr(0, w), long_name.substr(w, w), long_name.substr(2 * w, w), long_name.substr(3 * w)},
         "a szavak.txt"},
        {"a name too long keeps its end", {true, false, too_long}, kept_lines, "a Data mappa"},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> want = lines_with(c.folder, c.missing);
        EXPECT_EQ(hiany_sorok(c.h), want) << c.label;
        for (const std::string &l : want)
            EXPECT_LE(l.size(), static_cast<std::size_t>(HIANY_SOR_HOSSZ)) << c.label << ": " << l;
        HianyKepernyo k{};
        hiany_kezdes(k, c.h);
        mouse_x = mouse_y = 10;
        hiany_lepes(k);
        const OwnedBitmap b = drawn(want);
        EXPECT_TRUE(same_pixels(vscreen, b.get(), 0, 0, 800, 600)) << c.label;
        EXPECT_TRUE(same_pixels(screen, b.get(), 0, 0, 800, 600)) << c.label << ": not shown";
        EXPECT_EQ(k.kilep, 0) << c.label;
        hiany_vege(k);
    }
    // The longest screen still fits the window.
    EXPECT_LE(HIANY_Y + TIPP_SOR * static_cast<int>(lines_with(kept_lines, "x").size()), 600);
}

// A press made on the screen ends it, even one let go at once; a button held
// since before the screen appeared ends it only once it has been let go and
// pressed again.
TEST_F(MissingFilesScreen, ANewPressEndsIt)
{
    const Hiany h{true, true, "/tmp"};
    struct Step {
        bool held;
        bool press; // a press recorded before the pass
        int kilep;  // after the pass
    };
    struct Case {
        const char *label;
        bool press_before; // a press made before the set-up
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a tap", false, {{false, false, 0}, {false, true, 1}}},
        {"a press still held", false, {{false, false, 0}, {true, true, 1}}},
        {"held from before, then let go and pressed", false,
         {{true, false, 0}, {true, false, 0}, {false, false, 0}, {true, false, 1}}},
        {"a press made before the screen", true, {{false, false, 0}, {false, false, 0}}},
    };
    for (const Case &c : cases) {
        eger_torol();
        if (c.press_before)
            eger_rogzit(400, 300);
        HianyKepernyo k{};
        hiany_kezdes(k, h);
        int n = 0;
        for (const Step &s : c.steps) {
            mouse_b = s.held ? 1 : 0;
            if (s.press)
                eger_rogzit(400, 300);
            menu = 1;
            hiany_kor(k);
            EXPECT_EQ(k.kilep, s.kilep) << c.label << ", pass " << n;
            EXPECT_EQ(menu.load(), 0) << c.label << ", pass " << n << ": the tick is used";
            n++;
        }
        hiany_vege(k);
        Kattintas left;
        EXPECT_FALSE(eger_kovetkezo(&left)) << c.label << ": a press left for the next screen";
    }
    mouse_b = 0;
}

// The runner ends at once on Escape or a closed window, without a pass.
TEST_F(MissingFilesScreen, EscapeAndTheCloseButtonEndIt)
{
    const Hiany h{true, false, "/tmp"};
    for (const bool escape : {true, false}) {
        key[KEY_ESC] = escape ? 1 : 0;
        grafika_bezaras = !escape;
        menu = 1;
        hiany_kepernyo(h);
        EXPECT_EQ(menu.load(), 1) << (escape ? "Escape" : "the close button") << ": no pass ran";
    }
    key[KEY_ESC] = 0;
    grafika_bezaras = false;
}

// A pass with nothing new shows the frame again; another screen's frame in between makes it compose.
TEST_F(MissingFilesScreen, IdlePassesShowTheFrameAgain)
{
    HianyKepernyo k{};
    const IdleCase cases[] = {
        {"nothing", [] {}, false},
        {"the pointer moved", [] { mouse_x = 300; mouse_y = 200; }, false},
        {"another frame shown meanwhile", other_frame_shown, true},
    };
    check_idle_passes(
        [&] {
            hiany_vege(k);
            mouse_x = mouse_y = 5;
            mouse_b = 0;
            hiany_kezdes(k, Hiany{true, true, "/tmp"});
        },
        [&] { hiany_lepes(k); }, cases, std::size(cases));
    hiany_vege(k);
}

// With --low-power a turn sleeps until the screen's tick.
TEST_F(MissingFilesScreen, LowPowerTurnSleepsUntilItsTick)
{
    HianyKepernyo k{};
    hiany_kezdes(k, Hiany{true, true, "/tmp"});
    expect_turn_sleeps_until_its_tick("missing files", [&] { hiany_kor(k); }, &menu);
    hiany_vege(k);
}
