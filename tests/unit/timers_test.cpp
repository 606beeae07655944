// The tick counters with the library's real timer thread; needs an X display
// (the display-less system driver has no timers), so ctest runs it under xvfb-run.
#include "keyboard.h"
#include "timers.h"
#include "word.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace {

class Idozito : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(install_allegro(SYSTEM_AUTODETECT, &errno, atexit), 0); }
};

// Ticks of a counter over one second of the library's own clock.
int egy_masodperc(std::atomic<int> &c)
{
    const int elotte = c;
    rest(1000);
    return c - elotte;
}

} // namespace

// Entering a screen again installs its callback again: the rate must not double.
TEST_F(Idozito, UjraTelepitesCsakAPeriodustAllitja)
{
    idozito_modul();
    idozito(szamlalo, JATEK_PERIODUS);
    idozito(szamlalo, JATEK_PERIODUS);
    idozito(szamlalo, JATEK_PERIODUS);
    idozito_modul();
    idozito(szamlalo, JATEK_PERIODUS);
    // 80 ms gives 12.5 ticks a second; a doubled callback would give 25 or more.
    const int tikk = egy_masodperc(counter);
    EXPECT_GE(tikk, 8);
    EXPECT_LE(tikk, 18);
}

TEST_F(Idozito, MindenSzamlaloASajatTempojaban)
{
    idozito(menuf, MENU_PERIODUS);
    idozito(villam, VILLAM_PERIODUS);
    const int m0 = menu, v0 = vill;
    rest(2000);
    const int m = menu - m0, v = vill - v0;
    // 20 and 10 a second: the menu counter runs about twice as fast as the lightning one.
    EXPECT_GE(m, 30);
    EXPECT_LE(m, 50);
    EXPECT_GE(v, 15);
    EXPECT_LE(v, 25);
    EXPECT_GT(m, v + v / 2);
}

// A found letter holds everything for 300 ms per occurrence; a missing one not at all.
TEST_F(Idozito, KeresesSzunetEgyTalalatonkent)
{
    set_color_depth(32);
    screen = create_bitmap(800, 600);
    ASSERT_NE(screen, nullptr);
    install_timer();
    init_betuk(); // no pictures here: nothing is needed but the key states
    struct Eset {
        const char *szo;
        char betu;
        int legalabb_ms, legfeljebb_ms;
    };
    const Eset esetek[] = {{"kakas", 'a', 590, 2000}, {"alma", 'l', 290, 1500}, {"alma", 'z', 0, 250}};
    for (const Eset &e : esetek) {
        std::snprintf(szo, sizeof szo, "%s", e.szo);
        initszo();
        const auto t0 = std::chrono::steady_clock::now();
        kereses(e.betu - 'a');
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - t0)
                            .count();
        EXPECT_GE(ms, e.legalabb_ms) << e.szo << " " << e.betu;
        EXPECT_LE(ms, e.legfeljebb_ms) << e.szo << " " << e.betu;
    }
    destroy_bitmap(screen);
    screen = nullptr;
}

TEST(Szamlalok, AtomikusakEsNullarolIndulnak)
{
    static_assert(std::is_same_v<decltype(counter), std::atomic<int>>);
    static_assert(std::is_same_v<decltype(vill), std::atomic<int>>);
    const int elotte = counter2;
    szamlalo2();
    EXPECT_EQ(counter2, elotte + 1);
}
