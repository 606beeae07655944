// The tick counters with the library's real timer thread; needs an X display
// (the display-less system driver has no timers), so ctest runs it under xvfb-run.
#include "keyboard.h"
#include "screen_game.h"
#include "timers.h"
#include "word.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <type_traits>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Idozito : public ::testing::Test {
protected:
    // Once for the program: every suite of this file shares the library.
    static void SetUpTestSuite()
    {
        if (!system_driver) {
            ASSERT_EQ(install_allegro(SYSTEM_AUTODETECT, &errno, atexit), 0);
        }
    }
};

// Ticks of a counter during the library's rest() of `ms`, and how long the
// count really ran (steady clock). A busy machine oversleeps: upper bounds on
// ticks come from `mert_ms`; lower bounds may use `ms`, which rest() never undercuts.
struct Tikkek {
    int n;
    double mert_ms;
};
Tikkek pihenve(int ms, std::atomic<int> &c)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int elotte = c;
    rest(ms);
    const int n = c - elotte;
    return {n, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count()};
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
    const Tikkek t = pihenve(1000, counter);
    EXPECT_GE(t.n, 8);
    EXPECT_LE(t.n, t.mert_ms / 80 + 5.5) << "in " << t.mert_ms << " ms";
}

TEST_F(Idozito, MindenSzamlaloASajatTempojaban)
{
    idozito(menuf, MENU_PERIODUS);
    idozito(villam, VILLAM_PERIODUS);
    const int m0 = menu, v0 = vill;
    const auto t0 = std::chrono::steady_clock::now();
    rest(2000);
    const int m = menu - m0, v = vill - v0;
    const double mert_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // 20 and 10 a second: the menu counter runs about twice as fast as the lightning one.
    EXPECT_GE(m, 30);
    EXPECT_LE(m, mert_ms / 50 + 10) << "in " << mert_ms << " ms";
    EXPECT_GE(v, 15);
    EXPECT_LE(v, mert_ms / 100 + 5) << "in " << mert_ms << " ms";
    EXPECT_GT(m, v + v / 2);
}

// A game's set-up paces the game and the name entry that may follow it
// alike: 80 ms, about 12.5 ticks a second each.
TEST_F(Idozito, JatekKezdeseUtanJatekEsNevmegadasIs80ms)
{
    set_color_depth(32);
    screen = create_bitmap(800, 600);
    ASSERT_NE(screen, nullptr);
    install_timer();
    idozito_modul();
    Jatek j;
    jatek_kezdes(j); // no pictures or word list here: the counters are what counts
    const int c0 = counter, n0 = counter2;
    const auto t0 = std::chrono::steady_clock::now();
    rest(1000);
    const int c = counter - c0, n = counter2 - n0;
    const double mert_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(c, 8);
    EXPECT_LE(c, mert_ms / 80 + 5.5) << "in " << mert_ms << " ms";
    EXPECT_GE(n, 8);
    EXPECT_LE(n, mert_ms / 80 + 5.5) << "in " << mert_ms << " ms";
    remove_int(szamlalo);
    remove_int(szamlalo2);
    destroy_bitmap(screen);
    screen = nullptr;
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

namespace {

using Ora = std::chrono::steady_clock;

long eltelt_ms(Ora::time_point t0)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Ora::now() - t0).count();
}

// The wait with no timer installed, so that only what the test does can wake it.
class Varas : public Idozito {
protected:
    void SetUp() override
    {
        idozito_modul();
        for (void (*cb)() : {szamlalo, szamlalo2, menuf, villam})
            remove_int(cb);
        counter = counter2 = menu = vill = 0;
    }
    void TearDown() override { varakozas_beallit(Varakozas::PORGES); }
};

} // namespace

// Without --low-power the loops poll: the wait never blocks, tick or no tick.
TEST_F(Varas, AlapbolSosemAll)
{
    ASSERT_TRUE(varakozas_beallit(Varakozas::PORGES));
    EXPECT_FALSE(alacsony_fogyasztas());
    const auto t0 = Ora::now();
    for (int i = 0; i < 100; i++)
        tikkre_var({&counter});
    EXPECT_LT(eltelt_ms(t0), 100);
}

TEST_F(Varas, AlacsonyFogyasztassal)
{
    ASSERT_TRUE(alacsony_fogyasztas_be());
    EXPECT_TRUE(alacsony_fogyasztas());
    struct Eset {
        const char *mi;
        std::atomic<int> *fuggo;      // set to 1 before the wait (or none)
        bool elotte_ebreszt;          // a wake-up before the call
        int ebreszt_ms;               // a wake-up from another thread after this long (or -1)
        long legalabb_ms, legfeljebb_ms;
    };
    // The wait's own limit is 1000 ms: "at most 500" means something woke it.
    const Eset esetek[] = {
        {"a sajat szamlalo fuggo tikkje: azonnal", &counter, false, -1, 0, 100},
        {"az elozo ebresztes nem veszik el", nullptr, true, -1, 0, 100},
        {"mas szamlalo tikkje nem ebreszt", &vill, false, 200, 150, 500},
        {"egy ebresztesig alszik", nullptr, false, 200, 150, 500},
    };
    for (const Eset &e : esetek) {
        counter = vill = 0;
        if (e.fuggo)
            *e.fuggo = 1;
        if (e.elotte_ebreszt)
            ebreszt();
        std::thread masik;
        Ora::time_point ebresztve{};
        if (e.ebreszt_ms >= 0)
            masik = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(e.ebreszt_ms));
                ebresztve = Ora::now();
                ebreszt();
            });
        const auto t0 = Ora::now();
        tikkre_var({&counter, &menu});
        const long ms = eltelt_ms(t0);
        long legfeljebb_ms = e.legfeljebb_ms;
        if (masik.joinable()) {
            masik.join();
            // A wake-up that came late on a busy machine moves the bound with it.
            const long keses = std::chrono::duration_cast<std::chrono::milliseconds>(ebresztve - t0).count() -
                               e.ebreszt_ms;
            legfeljebb_ms += std::max(0L, keses);
        }
        EXPECT_GE(ms, e.legalabb_ms) << e.mi;
        EXPECT_LE(ms, legfeljebb_ms) << e.mi;
        EXPECT_EQ(counter, e.fuggo == &counter ? 1 : 0) << e.mi << ": the wait uses up no tick";
    }
}

// The real timer wakes a sleeping loop: a turn that waits after every spin
// sees each tick of its counter, no faster and no slower than polling does.
TEST_F(Varas, AValodiIdozitoEbreszti)
{
    ASSERT_TRUE(alacsony_fogyasztas_be());
    idozito(menuf, MENU_PERIODUS);
    int menetek = 0, fordulok = 0;
    const auto t0 = Ora::now();
    long mert_ms = 0;
    while ((mert_ms = eltelt_ms(t0)) < 1000) {
        if (menu > 0) {
            menetek++;
            menu -= 1;
        }
        fordulok++;
        tikkre_var({&menu});
    }
    remove_int(menuf);
    // 20 ticks a second; a wait that slept through ticks would give fewer
    // passes, one that did not sleep hundreds of thousands of turns.
    EXPECT_GE(menetek, 15);
    EXPECT_LE(menetek, mert_ms / 50 + 5) << "in " << mert_ms << " ms";
    EXPECT_LE(fordulok, 3 * menetek + 5);
}

// A fresh copy of the program starts its counters at zero. Started with
// standard input closed, it makes its wake-up channel on descriptor 0. Switching the mode off and on again keeps that channel:
// nothing more is opened, and a wake-up still ends the wait. Run in a fresh
// copy of this program (the channel is made once per process), started
// with descriptor 0 closed.
TEST(Varas0, ChannelOnDescriptorZeroIsKept)
{
    const auto leirok = [] {
        int n = 0;
        for (int fd = 0; fd < 1024; fd++)
            n += fcntl(fd, F_GETFD) != -1;
        return n;
    };
    if (std::getenv("AKASZTOFA_TESZT_LEIRO0")) {
        // A fresh program's counters start at zero: its first pass waits for a tick.
        EXPECT_EQ(counter, 0);
        EXPECT_EQ(counter2, 0);
        EXPECT_EQ(menu, 0);
        EXPECT_EQ(vill, 0);
        ASSERT_EQ(fcntl(0, F_GETFD), -1) << "started with descriptor 0 open";
        ASSERT_TRUE(alacsony_fogyasztas_be());
        ASSERT_NE(fcntl(0, F_GETFD), -1) << "the channel is not on descriptor 0";
        const int elotte = leirok();
        ASSERT_TRUE(varakozas_beallit(Varakozas::PORGES));
        ASSERT_TRUE(alacsony_fogyasztas_be());
        EXPECT_EQ(leirok(), elotte) << "a second channel was made";
        counter = 0;
        ebreszt();
        const auto t0 = Ora::now();
        tikkre_var({&counter});
        EXPECT_LT(eltelt_ms(t0), 500) << "the wake-up did not end the wait";
        return;
    }
    std::fflush(stdout);
    const pid_t p = fork();
    ASSERT_GE(p, 0);
    if (p == 0) {
        close(0);
        setenv("AKASZTOFA_TESZT_LEIRO0", "1", 1);
        execl("/proc/self/exe", "timer_tests", "--gtest_filter=Varas0.ChannelOnDescriptorZeroIsKept",
              "--gtest_brief=1", static_cast<char *>(nullptr));
        _exit(127);
    }
    int allapot = 0;
    ASSERT_EQ(waitpid(p, &allapot, 0), p);
    ASSERT_TRUE(WIFEXITED(allapot));
    EXPECT_EQ(WEXITSTATUS(allapot), 0);
}
