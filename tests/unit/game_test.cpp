// The game loop's frames, the end screens' fades and the name entry, driven
// pass by pass.
#include "allegro_fixture.h"

#include "game.h"
#include "grafika.h"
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

class Jatekmenet : public MunkaTeszt {
protected:
    Jatek j{};
    void SetUp() override
    {
        MunkaTeszt::SetUp();
        minden_tesztkep();
        fajl_ir("top.top", MELY_LISTA);
        // Escape held: an end screen that starts returns before its first step.
        key[KEY_ESC] = 1;
    }
    void TearDown() override
    {
        jatek_vege(j);
        MunkaTeszt::TearDown();
    }
    void kezd(const char *w)
    {
        fajl_ir("szavak.txt", std::string("1\n") + w + "\n");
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
        jatek_keret(j);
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
    EXPECT_EQ(stadium_szin(), tesztszin("2.bmp")) << "the stage follows in the same frame";
    EXPECT_TRUE(j.nyert);
    // The released button guesses nothing.
    kezd("xbcbx");
    keret(120, 435, false);
    EXPECT_EQ(x[1].allapot, SZABAD);
    EXPECT_EQ(j.elet, 0);
    EXPECT_EQ(stadium_szin(), tesztszin("0.bmp"));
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
        EXPECT_EQ(stadium_szin(), tesztszin(std::to_string(std::min(e.elet_utana, 8)) + ".bmp"))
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
    BITMAP *elotte = create_bitmap(800, 600);
    blit(vscreen, elotte, 0, 0, 0, 0, 800, 600);

    kezd("kutya");
    keret(370, 450, true);
    EXPECT_EQ(x[26].allapot, HASZNALT);
    EXPECT_EQ(j.pontszam, 0);
    EXPECT_EQ(j.elet, 0);
    EXPECT_EQ(j.kilep, 0);
    EXPECT_TRUE(egyezik(vscreen, elotte, 0, 0, 800, 600));
    EXPECT_TRUE(egyezik(screen, elotte, 0, 0, 800, 600));
    destroy_bitmap(elotte);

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
    EXPECT_EQ(getpixel(vscreen, 790, 590), tesztszin("hatter.bmp"));
    EXPECT_EQ(getpixel(vscreen, 50 + 17, 100), tesztszin("k2.bmp"));
    EXPECT_EQ(getpixel(vscreen, 50 + 35 * 2 + 17, 100), tesztszin("t2.bmp"));
    EXPECT_EQ(getpixel(vscreen, 50 + 35 * 4 + 17, 100), tesztszin("a2.bmp"));
    EXPECT_EQ(getpixel(vscreen, 50 + 35, 85), makecol(255, 0, 0));
    // "Pontszam:50" in black at (500, 10): compare with the text drawn by hand.
    BITMAP *vart = create_bitmap(800, 600);
    blit(vscreen, vart, 0, 0, 0, 0, 800, 600);
    rectfill(vart, 500, 10, 600, 17, tesztszin("hatter.bmp"));
    textprintf_ex(vart, font, 500, 10, makecol(0, 0, 0), -1, "Pontszam:%d", 50);
    EXPECT_TRUE(egyezik(vscreen, vart, 490, 5, 120, 20));
    destroy_bitmap(vart);
    // The prompt, enlarged and near-black, at (100, 250).
    int kerdes = 0;
    for (int py = 250; py < 266; py++)
        for (int px = 100; px < 100 + 18 * 16; px++)
            kerdes += getpixel(vscreen, px, py) == 1;
    EXPECT_GT(kerdes, 200);
    EXPECT_TRUE(egyezik(vscreen, screen, 0, 0, 800, 600)) << "the frame is shown";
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
    key[KEY_ENTER] = 1; // the name entry ends at once with an empty name
    kezd("ab");         // complete at set-up
    counter = 0;
    jatek_menet(j); // no tick pending: no frame, and nothing recorded before the win screen
    EXPECT_FALSE(j.rogzitve);
    EXPECT_EQ(fajl_olvas("top.top"), MELY_LISTA);

    counter = 1;
    jatek_menet(j);
    EXPECT_TRUE(j.nyert);
    EXPECT_TRUE(j.rogzitve);
    EXPECT_EQ(j.kilep, 1);
    const std::string egyszer = fajl_olvas("top.top");
    EXPECT_EQ(egyszer.substr(0, egyszer.find('\n')), "NEVTELEN 0");

    // Whatever runs after, the result is not recorded again.
    fajl_ir("top.top", MELY_LISTA);
    counter = 1;
    jatek_menet(j);
    EXPECT_EQ(fajl_olvas("top.top"), MELY_LISTA);
}

TEST_F(Jatekmenet, EscapeEsHianyzoSzolistaNemNyulAToplistahoz)
{
    fajl_ir("szavak.txt", "1\nkutya\n");
    play(); // Escape is held: the game ends at its first test
    EXPECT_EQ(fajl_olvas("top.top"), MELY_LISTA);
    std::remove("szavak.txt");
    testing::internal::CaptureStderr();
    play(); // the message screen, ended by the held Escape
    const std::string hiba = testing::internal::GetCapturedStderr();
    EXPECT_NE(hiba.find("szavak.txt"), std::string::npos);
    EXPECT_EQ(fajl_olvas("top.top"), MELY_LISTA);
}

// ---- End-of-game fades ------------------------------------------------------

namespace {

// The fades as plainly defined: every pixel read, split, changed and written back.
void referencia(BITMAP *b, bool feher)
{
    for (int px = 0; px < std::min(b->w, 800); px++)
        for (int py = 0; py < std::min(b->h, 600); py++) {
            const int c = getpixel(b, px, py);
            int ch[3] = {getr(c), getg(c), getb(c)};
            for (int &v : ch) {
                if (feher && v + 5 <= 254)
                    v += 5;
                if (!feher && v - 5 > 0)
                    v -= 5;
            }
            putpixel(b, px, py, makecol(ch[0], ch[1], ch[2]));
        }
}

} // namespace

TEST(Fakulas, SzelsoPixelekSzabalyai)
{
    struct Eset {
        int be, feher, fekete; // one channel, and its value after one step of each fade
    };
    const Eset esetek[] = {{0, 5, 0},       {1, 6, 1},       {5, 10, 5},   {6, 11, 1},
                           {10, 15, 5},     {128, 133, 123}, {249, 254, 244}, {250, 250, 245},
                           {254, 254, 249}, {255, 255, 250}};
    BITMAP *b = create_bitmap(800, 600);
    for (const Eset &e : esetek) {
        clear_to_color(b, makecol(e.be, e.be, e.be));
        feherites(b);
        EXPECT_EQ(rgb(b, 399, 299), rgb(e.feher, e.feher, e.feher)) << e.be;
        clear_to_color(b, makecol(e.be, e.be, e.be));
        sotetites(b);
        EXPECT_EQ(rgb(b, 0, 599), rgb(e.fekete, e.fekete, e.fekete)) << e.be;
    }
    destroy_bitmap(b);
}

TEST(Fakulas, GyorsLepesEgyezikAReferenciaval)
{
    BITMAP *gyors = create_bitmap(800, 600);
    BITMAP *lassu = create_bitmap(800, 600);
    std::mt19937 rnd(12345);
    for (bool feher : {true, false}) {
        for (int py = 0; py < 600; py++)
            for (int px = 0; px < 800; px++) {
                // Plenty of edge values: every channel value appears many times.
                const int r = rnd() % 256, g = rnd() % 256, bl = rnd() % 256;
                putpixel(gyors, px, py, makecol(r, g, bl));
            }
        putpixel(gyors, 0, 0, makecol(255, 255, 255));
        putpixel(gyors, 799, 599, makecol(0, 0, 0));
        blit(gyors, lassu, 0, 0, 0, 0, 800, 600);
        for (int lepes = 0; lepes < 3; lepes++) {
            feher ? feherites(gyors) : sotetites(gyors);
            referencia(lassu, feher);
            ASSERT_TRUE(egyezik(gyors, lassu, 0, 0, 800, 600)) << feher << " step " << lepes;
        }
        if (feher)
            EXPECT_EQ(rgb(gyors, 0, 0), rgb(255, 255, 255)) << "white stays white";
        else
            EXPECT_EQ(rgb(gyors, 799, 599), rgb(0, 0, 0)) << "black stays black";
    }
    destroy_bitmap(gyors);
    destroy_bitmap(lassu);
}

// Rows that do not split into whole groups of pixels, and bitmaps larger than
// the fixed 800 x 600 range, which stays untouched beyond it.
TEST(Fakulas, ParatlanSzelessegEsNagyobbBitkep)
{
    std::mt19937 rnd(777);
    for (const auto &[w, h] : {std::pair{803, 5}, std::pair{798, 3}, std::pair{3, 2}, std::pair{820, 610}}) {
        BITMAP *gyors = create_bitmap(w, h);
        BITMAP *lassu = create_bitmap(w, h);
        for (int py = 0; py < h; py++)
            for (int px = 0; px < w; px++)
                putpixel(gyors, px, py, makecol(rnd() % 256, rnd() % 256, rnd() % 256));
        blit(gyors, lassu, 0, 0, 0, 0, w, h);
        for (bool feher : {true, false}) {
            feher ? feherites(gyors) : sotetites(gyors);
            referencia(lassu, feher);
            EXPECT_TRUE(egyezik(gyors, lassu, 0, 0, w, h)) << w << "x" << h << " " << feher;
        }
        destroy_bitmap(gyors);
        destroy_bitmap(lassu);
    }
}

TEST_F(Jatekmenet, VegkepernyoUzenetekMindenLepesben)
{
    clear_to_color(vscreen, makecol(100, 100, 100));
    nyertes_lepes();
    // The win message, near-black and three times enlarged, at (100, 250).
    EXPECT_EQ(getpixel(vscreen, 99, 260), makecol(105, 105, 105));
    int betuk = 0;
    for (int py = 250; py < 274; py++)
        for (int px = 100; px < 100 + 21 * 24; px++)
            betuk += getpixel(vscreen, px, py) == 1;
    EXPECT_GT(betuk, 300);
    EXPECT_TRUE(egyezik(vscreen, screen, 0, 0, 800, 600));

    clear_to_color(vscreen, makecol(100, 100, 100));
    vesztes_lepes();
    BITMAP *vart = create_bitmap(800, 600);
    clear_to_color(vart, makecol(95, 95, 95));
    textout_ex(vart, font, "Veszitettel.Nyomj ESC-et.", 200, 250, makecol(255, 255, 255), -1);
    EXPECT_TRUE(egyezik(vscreen, vart, 0, 0, 800, 600));
    destroy_bitmap(vart);
}

// ---- Name entry -------------------------------------------------------------

TEST_F(Jatekmenet, NevmegadasLepesei)
{
    struct Eset {
        const char *nev;
        std::string elotte;
        std::vector<int> billentyuk;
        std::string utana;
        bool lepett;
    };
    const std::string tizenkilenc(19, 'X');
    const std::string husz(20, 'X');
    const Eset esetek[] = {
        {"A es Q egyutt: tabla szerinti sorrend", "", {KEY_A, KEY_Q}, "QA", true},
        {"szamjegyek es szokoz", "", {KEY_0, KEY_1, KEY_SPACE}, " 10", true},
        {"betu es Backspace egyutt", "AB", {KEY_C, KEY_BACKSPACE}, "AB", true},
        {"Backspace", "AB", {KEY_BACKSPACE}, "A", true},
        {"Backspace ures nevre", "", {KEY_BACKSPACE}, "", true},
        {"csak a hely erejeig", tizenkilenc, {KEY_B, KEY_A}, tizenkilenc + "A", true},
        {"husz karakter utan semmi", husz, {KEY_A, KEY_BACKSPACE}, husz, false},
        {"mas billentyu nem ir", "", {KEY_COMMA, KEY_MINUS, KEY_F1}, "", true},
    };
    for (const Eset &e : esetek) {
        for (int i = 0; i < KEY_MAX; i++)
            key[i] = 0;
        for (int k : e.billentyuk)
            key[k] = 1;
        char nev[NEV_MAX + 1];
        std::snprintf(nev, sizeof nev, "%s", e.elotte.c_str());
        clear_to_color(screen, makecol(1, 2, 3));
        EXPECT_EQ(nevmegadas_lepes(nev), e.lepett) << e.nev;
        EXPECT_EQ(std::string(nev), e.utana) << e.nev;
        // A full name leaves the screen as it was.
        EXPECT_EQ(getpixel(screen, 296, 396), e.lepett ? makecol(255, 255, 255) : makecol(1, 2, 3))
            << e.nev;
    }
}

TEST_F(Jatekmenet, NevmegadasKepernyoEsAzAzonnaliEnter)
{
    key[KEY_K] = 1;
    char nev[NEV_MAX + 1] = "";
    nevmegadas_lepes(nev);
    BITMAP *vart = create_bitmap(800, 600);
    clear_bitmap(vart);
    const int feher = makecol(255, 255, 255);
    rect(vart, 296, 396, 464, 411, feher);
    textout_ex(vart, font, "Add meg a neved:(Nyomj ENTER-t ha kesz.)", 300, 300, feher, -1);
    textout_ex(vart, font, "K", 300, 400, feher, -1);
    EXPECT_TRUE(egyezik(screen, vart, 0, 0, 800, 600));
    destroy_bitmap(vart);

    key[KEY_ENTER] = 1;
    counter2 = 5;
    std::snprintf(nev, sizeof nev, "%s", "REGI");
    EXPECT_STREQ(nevmegadas(nev), "");
    EXPECT_EQ(counter2, 5) << "Enter held at once: no pass runs";
}
