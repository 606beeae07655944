// The game screen, driven turn by turn through its spin: frames, clicks,
// score, stage picture, the end of the game and the record of a win.
#include "allegro_fixture.h"

#include "screen_game.h"
#include "grafika.h"
#include "kattintas.h"
#include "keyboard.h"
#include "timers.h"
#include "word.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <random>
#include <string>
#include <vector>

namespace {

// Ten lines below any score a game can reach, so that any result takes entry 0.
const char *const MELY_LISTA = "A -10\nB -20\nC -30\nD -40\nE -50\nF -60\nG -70\nH -80\nI -90\nJ -100\n";

class Jatekmenet : public AllPicturesTest {
protected:
    Jatek j{};
    void SetUp() override
    {
        AllPicturesTest::SetUp();
        write_file("top.top", MELY_LISTA);
        // Escape held: an end screen that starts returns before its first step;
        // Enter held: a name entry that starts ends at once with an empty name.
        key[KEY_ESC] = 1;
        key[KEY_ENTER] = 1;
    }
    void TearDown() override
    {
        jatek_vege(j);
        AllegroTest::TearDown();
    }
    void kezd(const char *w)
    {
        write_file("szavak.txt", std::string("1\n") + w + "\n");
        jatek_vege(j);
        jatek_kezdes(j);
        ASSERT_STREQ(szo, w);
    }
    // One frame with the pointer at (px, py), the button held or not.
    void keret(int px, int py, bool gomb = true)
    {
        mouse_x = px;
        mouse_y = py;
        mouse_b = gomb ? 1 : 0;
        counter = 1;
        jatek_kor(j);
    }
};

// The middle of key k ('a' + k for the plain keys).
int kx(int k) { return x[k].x + 17; }
int ky(int k) { return x[k].y + 17; }

// Which stage picture the frame shows.
int stadium_szin() { return getpixel(vscreen, 573 + 50, 97 + 80); }

} // namespace

TEST_F(Jatekmenet, HelyesBetuOtvenPontAkarhanyszorIsSzerepel)
{
    struct Eset {
        const char *szo;
        char betu;
        int pont, elet;
    };
    const Eset esetek[] = {{"kakas", 'a', 50, 0}, {"kutya", 't', 50, 0}, {"banana", 'n', 50, 0},
                           {"kutya", 'b', 0, 1}};
    for (const Eset &e : esetek) {
        kezd(e.szo);
        keret(kx(e.betu - 'a'), ky(e.betu - 'a'));
        EXPECT_EQ(j.pontszam, e.pont) << e.szo << " " << e.betu;
        EXPECT_EQ(j.elet, e.elet) << e.szo << " " << e.betu;
        EXPECT_EQ(x[e.betu - 'a'].allapot, HASZNALT);
        // Held on the same, now used key: nothing more happens.
        keret(kx(e.betu - 'a'), ky(e.betu - 'a'));
        EXPECT_EQ(j.pontszam, e.pont);
        EXPECT_EQ(j.elet, e.elet);
    }
}

TEST_F(Jatekmenet, SarokKattintasNegyBetutTippel)
{
    // b and c are in the word, s and t are not; the four keys meet at (120, 435).
    kezd("xbcbx");
    keret(120, 435);
    for (int k : {1, 2, 18, 19})
        EXPECT_EQ(x[k].allapot, HASZNALT) << k;
    EXPECT_EQ(j.pontszam, 100);
    EXPECT_EQ(j.elet, 2);
    EXPECT_EQ(stadium_szin(), test_colour("2.bmp")) << "the stage follows in the same frame";
    EXPECT_TRUE(j.nyert);
    // The released button guesses nothing.
    kezd("xbcbx");
    keret(120, 435, false);
    EXPECT_EQ(x[1].allapot, SZABAD);
    EXPECT_EQ(j.elet, 0);
    EXPECT_EQ(stadium_szin(), test_colour("0.bmp"));
}

TEST_F(Jatekmenet, NyolcadikRosszTippVeszitAkkorIsHaTulugorja)
{
    struct Eset {
        const char *nev;
        int elet_elotte;
        int px, py; // wrong keys only: "kalap" has none of b, c, s, t
        int elet_utana;
    };
    const Eset esetek[] = {
        {"egy rossz 7-rol", 7, 102, 417, 8},
        {"ket rossz 6-rol", 6, 120, 417, 8},
        {"ket rossz 7-rol", 7, 120, 417, 9},
        {"negy rossz 5-rol", 5, 120, 435, 9},
        {"negy rossz 7-rol", 7, 120, 435, 11},
        {"egy rossz 6-rol", 6, 102, 417, 7},
    };
    for (const Eset &e : esetek) {
        kezd("kalap");
        j.elet = e.elet_elotte;
        keret(e.px, e.py);
        EXPECT_EQ(j.elet, e.elet_utana) << e.nev;
        const bool vesztett = e.elet_utana >= 8;
        EXPECT_EQ(j.kilep, vesztett ? 1 : 0) << e.nev;
        EXPECT_FALSE(j.nyert) << e.nev;
        EXPECT_EQ(stadium_szin(), test_colour(std::to_string(std::min(e.elet_utana, 8)) + ".bmp"))
            << e.nev;
    }
}

TEST_F(Jatekmenet, NyeresEsNyolcadikRosszEgyKeretbenNyeres)
{
    kezd("xbcbx");
    j.elet = 6;
    keret(120, 435); // b, c complete the word; s, t bring the eighth wrong guess
    EXPECT_EQ(j.elet, 8);
    EXPECT_TRUE(j.nyert);
    EXPECT_EQ(j.kilep, 1);
}

TEST_F(Jatekmenet, ExtraMaganhangzoSemmiLathatotNemValtoztat)
{
    kezd("kutya");
    keret(370, 450, false);
    const OwnedBitmap elotte = new_bitmap(800, 600);
    blit(vscreen, elotte.get(), 0, 0, 0, 0, 800, 600);

    kezd("kutya");
    keret(370, 450, true);
    EXPECT_EQ(x[26].allapot, HASZNALT);
    EXPECT_EQ(j.pontszam, 0);
    EXPECT_EQ(j.elet, 0);
    EXPECT_EQ(j.kilep, 0);
    EXPECT_TRUE(same_pixels(vscreen, elotte.get(), 0, 0, 800, 600));
    EXPECT_TRUE(same_pixels(screen, elotte.get(), 0, 0, 800, 600));

    // After a wrong guess, an extra vowel still changes nothing (no stale verdict).
    kezd("kutya");
    keret(kx(1), ky(1));
    keret(370, 450);
    EXPECT_EQ(j.elet, 1);
    EXPECT_EQ(j.pontszam, 0);
}

TEST_F(Jatekmenet, KeretTartalmaPontszamKerdesSzosor)
{
    kezd("kutya");
    keret(kx('t' - 'a'), ky('t' - 'a'));
    // The background under everything, the word row with k, t and a shown.
    EXPECT_EQ(getpixel(vscreen, 790, 590), test_colour("hatter.bmp"));
    EXPECT_EQ(getpixel(vscreen, 50 + 17, 100), test_colour("k2.bmp"));
    EXPECT_EQ(getpixel(vscreen, 50 + 35 * 2 + 17, 100), test_colour("t2.bmp"));
    EXPECT_EQ(getpixel(vscreen, 50 + 35 * 4 + 17, 100), test_colour("a2.bmp"));
    EXPECT_EQ(getpixel(vscreen, 50 + 35, 85), makecol(255, 0, 0));
    // "Pontszam:50" in black at (500, 10): compare with the text drawn by hand.
    const OwnedBitmap vart = new_bitmap(800, 600);
    blit(vscreen, vart.get(), 0, 0, 0, 0, 800, 600);
    rectfill(vart.get(), 500, 10, 600, 17, test_colour("hatter.bmp"));
    textprintf_ex(vart.get(), font, 500, 10, makecol(0, 0, 0), -1, "Pontszam:%d", 50);
    EXPECT_TRUE(same_pixels(vscreen, vart.get(), 490, 5, 120, 20));
    // The prompt, enlarged and near-black, at (100, 250).
    int kerdes = 0;
    for (int py = 250; py < 266; py++)
        for (int px = 100; px < 100 + 18 * 16; px++)
            kerdes += getpixel(vscreen, px, py) == 1;
    EXPECT_GT(kerdes, 200);
    EXPECT_TRUE(same_pixels(vscreen, screen, 0, 0, 800, 600)) << "the frame is shown";
}

// The hover pass comes after the plain drawing of the keys, so the frame
// shows the key under the pointer highlighted.
TEST_F(Jatekmenet, KeretAMutatoAlattiBetutKiemelve)
{
    kezd("kutya");
    keret(kx('b' - 'a'), ky('b' - 'a'), false);
    EXPECT_EQ(getpixel(vscreen, kx('b' - 'a'), ky('b' - 'a')), test_colour("b3.bmp"));
    EXPECT_EQ(getpixel(vscreen, kx('c' - 'a'), ky('c' - 'a')), test_colour("c1.bmp"));
    EXPECT_EQ(x['b' - 'a'].allapot, SZABAD);
}

TEST_F(Jatekmenet, HianyzoHatterEsStadiumKepKimarad)
{
    std::remove("Data/hatter.bmp");
    std::remove("Data/0.bmp");
    kezd("kutya");
    keret(10, 10, false);
    EXPECT_EQ(getpixel(vscreen, 790, 590), 0);
    EXPECT_EQ(stadium_szin(), 0);
    EXPECT_EQ(j.ember, nullptr);
}

TEST_F(Jatekmenet, NyeresEgyszerRogzitodikAGyozelmiKepernyoUtan)
{
    kezd("ab");         // complete at set-up
    counter = 0;
    jatek_kor(j); // no tick pending: no frame, and nothing recorded before the win screen
    EXPECT_FALSE(j.rogzitve);
    EXPECT_EQ(read_file("top.top"), MELY_LISTA);

    counter = 1;
    jatek_kor(j);
    EXPECT_TRUE(j.nyert);
    EXPECT_TRUE(j.rogzitve);
    EXPECT_EQ(j.kilep, 1);
    const std::string egyszer = read_file("top.top");
    EXPECT_EQ(egyszer.substr(0, egyszer.find('\n')), "NEVTELEN 0");

    // Whatever runs after, the result is not recorded again.
    write_file("top.top", MELY_LISTA);
    counter = 1;
    jatek_kor(j);
    EXPECT_EQ(read_file("top.top"), MELY_LISTA);
}

TEST_F(Jatekmenet, EscapeEsHianyzoSzolistaNemNyulAToplistahoz)
{
    write_file("szavak.txt", "1\nkutya\n");
    play(); // Escape is held: the game ends at its first test
    EXPECT_EQ(read_file("top.top"), MELY_LISTA);
    std::remove("szavak.txt");
    testing::internal::CaptureStderr();
    play(); // the message screen, ended by the held Escape
    const std::string hiba = testing::internal::GetCapturedStderr();
    EXPECT_NE(hiba.find("szavak.txt"), std::string::npos);
    EXPECT_EQ(read_file("top.top"), MELY_LISTA);
}

// Taps: the press and the release both fall between two frames. Each press
// guesses at its own place once, one press a frame, in order; a tap on the
// corner of four keys guesses all four, as a held click does.
TEST_F(Jatekmenet, TapsGuessOnceEachAtTheirPlace)
{
    kezd("kutya");
    kattintas_rogzit(kx('t' - 'a'), ky('t' - 'a'));
    kattintas_rogzit(kx('b' - 'a'), ky('b' - 'a'));
    keret(10, 10, false);
    EXPECT_EQ(x['t' - 'a'].allapot, HASZNALT);
    EXPECT_EQ(x['b' - 'a'].allapot, SZABAD) << "one press a frame";
    EXPECT_EQ(j.pontszam, 50);
    keret(10, 10, false);
    EXPECT_EQ(x['b' - 'a'].allapot, HASZNALT);
    EXPECT_EQ(j.elet, 1);
    keret(10, 10, false);
    EXPECT_EQ(j.pontszam, 50);
    EXPECT_EQ(j.elet, 1) << "each press guesses once";

    // A press whose button stays held on the key for frames after: one guess.
    kezd("kutya");
    kattintas_rogzit(kx('b' - 'a'), ky('b' - 'a'));
    for (int i = 0; i < 3; i++)
        keret(kx('b' - 'a'), ky('b' - 'a'), true);
    EXPECT_EQ(j.elet, 1);

    // b and c are in the word, s and t are not; the four keys meet at (120, 435).
    kezd("xbcbx");
    kattintas_rogzit(120, 435);
    keret(10, 10, false);
    for (int k : {1, 2, 18, 19})
        EXPECT_EQ(x[k].allapot, HASZNALT) << k;
    EXPECT_EQ(j.elet, 2);
}

// A press made before the game started is the menu's; one left unread when
// the game ends is nobody's.
TEST_F(Jatekmenet, PressesBelongToTheScreenTheyWereMadeOn)
{
    write_file("szavak.txt", "1\nkutya\n");
    jatek_vege(j);
    kattintas_rogzit(kx('t' - 'a'), ky('t' - 'a'));
    jatek_kezdes(j);
    keret(10, 10, false);
    EXPECT_EQ(x['t' - 'a'].allapot, SZABAD);
    kattintas_rogzit(kx('b' - 'a'), ky('b' - 'a'));
    jatek_vege(j);
    Kattintas k;
    EXPECT_FALSE(kattintas_kovetkezo(&k));
}

// The screen shown when the list has no word: the button still held from the
// menu's click does not end it; a new press does, even one let go at once.
TEST_F(Jatekmenet, NoWordScreenEndsOnANewPress)
{
    key[KEY_ESC] = 0;
    std::remove("szavak.txt");
    testing::internal::CaptureStderr();
    jatek_vege(j);
    jatek_kezdes(j);
    testing::internal::GetCapturedStderr();
    keret(100, 160, true);
    keret(100, 160, true);
    EXPECT_EQ(j.kilep, 0) << "the held button";
    kattintas_rogzit(400, 300);
    keret(100, 160, true);
    EXPECT_EQ(j.kilep, 1) << "a new press, the button still held";
}
