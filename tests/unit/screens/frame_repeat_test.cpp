// Idle passes: a pass whose frame would be made of the same things as the
// frame the screen shows only shows that frame again. Whether it composes
// or not, the screen must end up holding exactly the frame that composing
// would give.
#include "allegro_fixture.h"

#include "button.h"
#include "fade.h"
#include "grafika.h"
#include "keyboard.h"
#include "leutes.h"
#include "screen_end.h"
#include "screen_game.h"
#include "screen_menu.h"
#include "screen_name.h"
#include "screen_toplist.h"
#include "text.h"
#include "timers.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace {

using Ismetles = AllPicturesTest;

// A pixel drawn on the screen behind the program's back (no
// kepernyo_erintve): a composing pass covers it, a pass that shows the same
// frame again leaves it.
constexpr int JEL_X = 700, JEL_Y = 590;
int jel() { return makecol(1, 2, 3); }

struct Eset {
    const char *nev;
    std::function<void()> valtozas; // what happens between the two passes
    bool komponal;                  // does the second pass compose its frame?
};

// For each case: a pass, the change, the hidden mark, a second pass. The
// mark tells whether the second pass composed; then a pass forced to
// compose (kepernyo_erintve) on the same state must give the same screen.
// `lepes` must not change the screen's state without input.
void ellenoriz_esetek(const std::function<void()> &kezd, const std::function<void()> &lepes,
                      const Eset *esetek, std::size_t db)
{
    for (std::size_t n = 0; n < db; n++) {
        const Eset &e = esetek[n];
        kepernyo_erintve();
        kezd();
        lepes();
        e.valtozas();
        putpixel(screen, JEL_X, JEL_Y, jel());
        lepes();
        EXPECT_EQ(getpixel(screen, JEL_X, JEL_Y) != jel(), e.komponal) << e.nev;
        const OwnedBitmap kapott = copy_of(screen);
        kepernyo_erintve();
        lepes();
        EXPECT_NE(getpixel(screen, JEL_X, JEL_Y), jel()) << e.nev << ": the forced pass composes";
        putpixel(kapott.get(), JEL_X, JEL_Y, getpixel(screen, JEL_X, JEL_Y));
        EXPECT_TRUE(same_pixels(kapott.get(), screen, 0, 0, 800, 600)) << e.nev;
        EXPECT_TRUE(same_pixels(vscreen, screen, 0, 0, 800, 600)) << e.nev << ": vscreen holds the frame";
    }
}

// Another screen's frame is shown in between.
void mas_kep_latszott()
{
    clear_to_color(vscreen, makecol(9, 9, 9));
    vscreen_kirajzol();
}

// Rewrites a picture in another colour, as an editor would; one pixel wider,
// so that the change shows even within one tick of the file clock.
void atfest(const char *fajl, int w, int h) { write_test_picture(fajl, w + 1, h, makecol(10, 200, 30)); }

} // namespace

TEST(Kepkocka, SzamaCsakMasKepreValtozik)
{
    ASSERT_NE(vscreen, nullptr);
    clear_to_color(vscreen, makecol(50, 60, 70));
    const unsigned long elso = vscreen_kirajzol();
    EXPECT_EQ(kepkocka(), elso);
    EXPECT_EQ(vscreen_kirajzol(), elso) << "the same pixels again";
    putpixel(vscreen, 799, 599, makecol(1, 1, 1));
    const unsigned long masodik = vscreen_kirajzol();
    EXPECT_NE(masodik, elso) << "one pixel of the last row";
    kepernyo_erintve();
    EXPECT_NE(kepkocka(), masodik);
    EXPECT_EQ(vscreen_kirajzol(), kepkocka()) << "a copy of the same pixels after a touch";
}

TEST_F(Ismetles, Fomenu)
{
    Menu m{};
    const Eset esetek[] = {
        {"semmi", [] {}, false},
        {"a mutato mozog, gombon kivul", [] { mouse_x = 600; mouse_y = 300; }, false},
        {"a mutato a Start gombra", [] { mouse_x = 100; mouse_y = 160; }, true},
        {"a start1.bmp fajl atirva", [] { atfest("start1.bmp", 170, 30); }, true},
        {"az exit1.bmp eltunik", [] { std::remove("Data/exit1.bmp"); }, true},
        {"kozben mas kep latszott", mas_kep_latszott, true},
        {"a kepernyore rajzoltak", [] { tipp_uzenet("Rossz valasz."); }, true},
    };
    ellenoriz_esetek(
        [&] {
            menu_vege(m);
            write_all_test_pictures();
            mouse_x = mouse_y = 400;
            menu_kezdes(m);
        },
        [&] { menu_lepes(m); }, esetek, std::size(esetek));
    menu_vege(m);
}

TEST_F(Ismetles, Toplista)
{
    write_file("top.top", "ANNA 300\nBELA 250\n");
    Toplap t{};
    const Eset esetek[] = {
        {"semmi", [] {}, false},
        {"a mutato a Vissza gombra", [] { mouse_x = 400; mouse_y = 515; }, true},
        {"villam: ugyanaz a kocka (1)", [&] { topf_villam(t); }, false},
        {"villam: a kovetkezo kocka (2)", [&] {
             topf_villam(t);
             topf_villam(t);
         }, true},
        {"a villam1.bmp fajl atirva", [] { atfest("villam1.bmp", 800, 600); }, true},
        {"a kepernyore rajzoltak", [] { tipp_uzenet("Jo valasz."); }, true},
    };
    ellenoriz_esetek(
        [&] {
            topf_vege(t);
            write_all_test_pictures();
            mouse_x = mouse_y = 10;
            topf_kezdes(t);
        },
        [&] { topf_lepes(t); }, esetek, std::size(esetek));
    topf_vege(t);
}

TEST_F(Ismetles, Jatek)
{
    write_file("szavak.txt", "1\nkutya\n");
    Jatek j{};
    const auto kattint = [](char betu) {
        const int k = betu - 'a';
        mouse_x = x[k].x + 17;
        mouse_y = x[k].y + 17;
        mouse_b = 1;
    };
    const Eset esetek[] = {
        {"semmi", [] {}, false},
        {"a mutato egy betu fole", [] { mouse_x = x[2].x + 17; mouse_y = x[2].y + 17; }, true},
        {"jo betu: t", [&] { kattint('t'); }, true},
        {"rossz betu: b, uzenettel", [&] { kattint('b'); }, true},
        {"a 0.bmp fajl atirva", [] { atfest("0.bmp", 100, 175); }, true},
        {"kozben mas kep latszott", mas_kep_latszott, true},
    };
    ellenoriz_esetek(
        [&] {
            jatek_vege(j);
            write_all_test_pictures();
            mouse_x = mouse_y = 5;
            mouse_b = 0;
            jatek_kezdes(j);
            ASSERT_STREQ(szo, "kutya");
        },
        [&] { jatek_lepes(j); }, esetek, std::size(esetek));
    mouse_b = 0;
    jatek_vege(j);
}

TEST_F(Ismetles, Nevmegadas)
{
    Nev nev;
    const Eset esetek[] = {
        {"semmi", [] {}, false},
        {"egy betu", [] { leutes_rogzit(KEY_A); }, true},
        {"egy nem iro billentyu", [] { leutes_rogzit(KEY_F1); }, false},
        {"kozben mas kep latszott", mas_kep_latszott, true},
    };
    ellenoriz_esetek(
        [&] {
            leutes_alaphelyzet();
            nevmegadas_kezdes(nev);
        },
        [&] { nevmegadas_lepes(nev); }, esetek, std::size(esetek));
}

// The end screens fade the frame they are given, step by step: once a step
// leaves the frame as it was, the steps that follow show it again. Sixty
// steps of a screen must leave exactly what sixty fade steps give.
TEST_F(Ismetles, VegkepernyokAFakulasVegen)
{
    struct Vegeset {
        const char *nev;
        void (*lepes)();
        std::function<void(BITMAP *)> kezzel; // one step, done by hand
    };
    const Vegeset esetek[] = {
        {"nyeres", nyertes_lepes,
         [](BITMAP *b) {
             feherites(b);
             textout_hack(b, font, 100, 250, 3.0, "Nyertel.Nyomj ESC-et.", 0);
         }},
        {"vesztes", vesztes_lepes,
         [](BITMAP *b) {
             sotetites(b);
             textout_ex(b, font, "Veszitettel.Nyomj ESC-et.", 200, 250, makecol(255, 255, 255), -1);
         }},
    };
    for (const Vegeset &e : esetek) {
        for (int y = 0; y < 600; y++)
            hline(vscreen, 0, y, 799, makecol(y % 256, (7 * y) % 256, 128));
        vscreen_kirajzol();
        const OwnedBitmap vart = copy_of(vscreen);
        // A channel reaches its end within 51 steps; the step after that
        // finds the frame unchanged. The mark goes only on the last five:
        // a mark makes the frame differ from the screen, so that step composes.
        int ujra = 0;
        for (int n = 1; n <= 60; n++) {
            if (n > 55)
                putpixel(screen, JEL_X, JEL_Y, jel());
            e.lepes();
            if (n > 55) {
                ujra += getpixel(screen, JEL_X, JEL_Y) == jel();
                putpixel(screen, JEL_X, JEL_Y, getpixel(vscreen, JEL_X, JEL_Y));
            }
            e.kezzel(vart.get());
            ASSERT_TRUE(same_pixels(screen, vart.get(), 0, 0, 800, 600)) << e.nev << ", step " << n;
            ASSERT_TRUE(same_pixels(vscreen, vart.get(), 0, 0, 800, 600)) << e.nev << ", step " << n;
        }
        EXPECT_EQ(ujra, 5) << e.nev << ": the last steps show the faded frame again";
    }
}

// With --low-power every screen's pass ends by sleeping until a tick of its
// own counter: it returns only after that tick has come, never at once.
// (The end of the wait is the tick's doing, whatever the machine's speed.)
TEST_F(Ismetles, LowPowerPassesSleepUntilTheirTick)
{
    write_file("szavak.txt", "1\nkutya\n");
    write_all_test_pictures();
    Menu m{};
    Toplap t{};
    Jatek j{};
    Nev nev;
    struct Eset {
        const char *nev;
        std::function<void()> kor;   // one pass, every counter at 0
        std::atomic<int> *tikk;      // the counter whose tick ends the wait
    };
    const Eset esetek[] = {
        {"fomenu", [&] { menu_kor(m); }, &menu},
        {"toplista", [&] { t.lo = 0; topf_kor(t); }, &menu},
        {"toplista, villam ablak", [&] { t.lo = VILLAM_KEZDET + 1; topf_kor(t); }, &vill},
        {"jatek", [&] { jatek_kor(j); }, &counter},
        {"nevmegadas", [&] { nevmegadas_kor(nev); }, &counter2},
        {"vegkepernyo", [] { vegkepernyo_kor(nyertes_lepes); }, &counter},
    };
    menu_kezdes(m);
    topf_kezdes(t);
    jatek_kezdes(j);
    leutes_alaphelyzet();
    nevmegadas_kezdes(nev);
    ASSERT_TRUE(alacsony_fogyasztas_be());
    for (const Eset &e : esetek) {
        counter = counter2 = menu = vill = 0;
        std::atomic<bool> jott{false};
        std::thread tikkelo([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            jott = true;
            ++*e.tikk;
            ebreszt();
        });
        e.kor();
        EXPECT_TRUE(jott) << e.nev << ": the pass returned before its tick";
        tikkelo.join();
    }
    ASSERT_TRUE(varakozas_beallit(Varakozas::PORGES));
    counter = counter2 = menu = vill = 0;
    nevmegadas_vege(nev);
    jatek_vege(j);
    topf_vege(t);
    menu_vege(m);
}
