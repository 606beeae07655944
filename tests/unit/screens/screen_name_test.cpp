// The winner's name entry, pass by pass. Key presses reach it the way the
// library's keyboard callback hands them over (leutes_rogzit): a scancode
// for a press, the same with its top bit set for the release.
#include "allegro_fixture.h"

#include "grafika.h"
#include "leutes.h"
#include "screen_name.h"
#include "timers.h"

#include <cstdio>
#include <string>
#include <vector>

using Nevmegadas = AllegroTest;

namespace {

constexpr int FEL = 0x80; // a release

// Presses and releases in the order given.
void esemenyek(const std::vector<int> &kodok)
{
    for (int k : kodok)
        leutes_rogzit(k);
}

// Each key pressed and let go in turn.
void leut(const std::vector<int> &kodok)
{
    for (int k : kodok) {
        leutes_rogzit(k);
        leutes_rogzit(k | FEL);
    }
}

} // namespace

TEST_F(Nevmegadas, Lepesei)
{
    struct Eset {
        const char *nev;
        std::string elotte;
        std::vector<int> esemenyek;
        std::string utana;
        bool lepett;
    };
    const std::string tizenkilenc(19, 'X');
    const std::string husz(20, 'X');
    std::vector<int> abc; // A ... Z, each pressed and let go
    for (int k = KEY_A; k <= KEY_Z; k++) {
        abc.push_back(k);
        abc.push_back(k | FEL);
    }
    const Eset esetek[] = {
        {"A majd Q: a lenyomas sorrendje", "", {KEY_A, KEY_Q}, "AQ", true},
        {"Q majd A", "", {KEY_Q, KEY_A}, "QA", true},
        {"szamjegyek es szokoz", "", {KEY_1, KEY_1 | FEL, KEY_SPACE, KEY_0}, "1 0", true},
        {"nyomva tartott betu egyszer", "", {KEY_B, KEY_B, KEY_B, KEY_B, KEY_B | FEL}, "B", true},
        {"ugyanaz a betu ketszer leutve", "", {KEY_N, KEY_N | FEL, KEY_N, KEY_N | FEL}, "NN",
         true},
        {"rovid leutesek egymas utan", "", {KEY_A, KEY_A | FEL, KEY_N, KEY_N | FEL, KEY_N,
                                            KEY_N | FEL, KEY_A, KEY_A | FEL},
         "ANNA", true},
        {"a masodik lenyomva az elso elengedese elott", "", {KEY_B, KEY_O, KEY_B | FEL,
                                                             KEY_O | FEL},
         "BO", true},
        {"betu, majd Backspace", "AB", {KEY_C, KEY_BACKSPACE}, "AB", true},
        {"Backspace, majd betu", "AB", {KEY_BACKSPACE, KEY_C}, "AC", true},
        {"Backspace ketszer leutve", "ABC", {KEY_BACKSPACE, KEY_BACKSPACE | FEL, KEY_BACKSPACE},
         "A", true},
        {"nyomva tartott Backspace egyszer", "ABC", {KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE},
         "AB", true},
        {"Backspace ures nevre", "", {KEY_BACKSPACE}, "", true},
        {"csak a hely erejeig, az elso fer", tizenkilenc, {KEY_B, KEY_A}, tizenkilenc + "B", true},
        {"a hatarnal: betu, elutasitott betu, Backspace", tizenkilenc,
         {KEY_A, KEY_A | FEL, KEY_B, KEY_BACKSPACE}, tizenkilenc, true},
        {"husz karakter utan semmi", husz, {KEY_A, KEY_BACKSPACE}, husz, false},
        {"mas billentyu nem ir", "", {KEY_COMMA, KEY_MINUS, KEY_F1, KEY_ENTER_PAD}, "", true},
        {"csak elengedes", "", {KEY_A | FEL, KEY_BACKSPACE | FEL}, "", true},
        {"az abc, husz betuig", "", abc, "ABCDEFGHIJKLMNOPQRST", true},
        {"az Enter utaniak varnak", "", {KEY_K, KEY_ENTER, KEY_L}, "K", true},
    };
    for (const Eset &e : esetek) {
        leutes_alaphelyzet();
        Nev nev;
        std::snprintf(nev, sizeof nev, "%s", e.elotte.c_str());
        esemenyek(e.esemenyek);
        clear_to_color(screen, makecol(1, 2, 3));
        kepernyo_erintve();
        EXPECT_EQ(nevmegadas_lepes(nev), e.lepett) << e.nev;
        EXPECT_EQ(std::string(nev), e.utana) << e.nev;
        // A full name leaves the screen as it was.
        EXPECT_EQ(getpixel(screen, 296, 396), e.lepett ? makecol(255, 255, 255) : makecol(1, 2, 3))
            << e.nev;
    }
}

// Every key of the name table, typed one by one, and what each appends.
TEST_F(Nevmegadas, AKulcsokBetui)
{
    struct Resz {
        std::vector<int> kodok;
        const char *nev;
    };
    const Resz reszek[] = {
        {{KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O, KEY_P}, "QWERTYUIOP"},
        {{KEY_A, KEY_S, KEY_D, KEY_F, KEY_G, KEY_H, KEY_J, KEY_K, KEY_L}, "ASDFGHJKL"},
        {{KEY_Z, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M, KEY_SPACE}, "ZXCVBNM "},
        {{KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9, KEY_0}, "1234567890"},
    };
    for (const Resz &r : reszek) {
        Nev nev;
        nevmegadas_kezdes(nev);
        leut(r.kodok);
        nevmegadas_lepes(nev);
        EXPECT_STREQ(nev, r.nev);
    }
}

TEST_F(Nevmegadas, KepernyoEsAzAzonnaliEnter)
{
    Nev nev;
    nevmegadas_kezdes(nev);
    leut({KEY_K});
    nevmegadas_lepes(nev);
    const OwnedBitmap vart = new_bitmap(800, 600);
    clear_bitmap(vart.get());
    const int feher = makecol(255, 255, 255);
    rect(vart.get(), 296, 396, 464, 411, feher);
    textout_ex(vart.get(), font, "Add meg a neved:(Nyomj ENTER-t ha kesz.)", 300, 300, feher, -1);
    textout_ex(vart.get(), font, "K", 300, 400, feher, -1);
    EXPECT_TRUE(same_pixels(screen, vart.get(), 0, 0, 800, 600));

    key[KEY_ENTER] = 1;
    counter2 = 5;
    std::snprintf(nev, sizeof nev, "%s", "REGI");
    EXPECT_STREQ(nevmegadas(nev), "");
    EXPECT_EQ(counter2, 5) << "Enter held at once: no pass runs";
}

// Only presses made after the set-up count.
TEST_F(Nevmegadas, AKezdesElottiLeutesekNemSzamitanak)
{
    leut({KEY_A, KEY_B});
    leutes_rogzit(KEY_ENTER);
    Nev nev;
    nevmegadas_kezdes(nev);
    EXPECT_FALSE(nevmegadas_enter());
    leut({KEY_C});
    nevmegadas_lepes(nev);
    EXPECT_STREQ(nev, "C");
}

// Enter, pressed or held, ends the entry; what was typed before it and not
// yet taken by a pass still goes into the name, what came after it does not.
TEST_F(Nevmegadas, AzEnterElottiekAzEnterUtaniakNem)
{
    Nev nev;
    nevmegadas_kezdes(nev);
    leut({KEY_T, KEY_E});
    nevmegadas_lepes(nev);
    EXPECT_FALSE(nevmegadas_enter());
    leut({KEY_S, KEY_Z});
    leutes_rogzit(KEY_ENTER);
    leut({KEY_X});
    EXPECT_TRUE(nevmegadas_enter());
    nevmegadas_vege(nev);
    EXPECT_STREQ(nev, "TESZ");

    // Held, its press not yet recorded: everything recorded is before it.
    nevmegadas_kezdes(nev);
    leut({KEY_A, KEY_B});
    key[KEY_ENTER] = 1;
    EXPECT_TRUE(nevmegadas_enter());
    nevmegadas_vege(nev);
    EXPECT_STREQ(nev, "AB");

    // A full name: Enter, however much was typed before it, still ends it.
    key[KEY_ENTER] = 0;
    std::snprintf(nev, sizeof nev, "%s", std::string(20, 'X').c_str());
    for (int i = 0; i < 3 * LEUTES_HELY; i++)
        leut({KEY_A});
    counter2 = 1;
    nevmegadas_kor(nev);
    leutes_rogzit(KEY_ENTER);
    EXPECT_TRUE(nevmegadas_enter());
    nevmegadas_vege(nev);
    EXPECT_EQ(std::string(nev), std::string(20, 'X'));
}

// Through the spin: one pass per pending tick, each pass using up exactly
// one; a pass takes every press since the last one; a full name leaves its
// tick pending.
TEST_F(Nevmegadas, KorEgyLepesEgyTick)
{
    Nev nev;
    nevmegadas_kezdes(nev);
    counter2 = 0;
    leut({KEY_A});
    nevmegadas_kor(nev);
    EXPECT_STREQ(nev, "") << "no tick, no pass";
    leut({KEY_B});
    counter2 = 3;
    for (int kor = 0; kor < 5; kor++)
        nevmegadas_kor(nev);
    EXPECT_STREQ(nev, "AB");
    EXPECT_EQ(counter2, 0);

    std::snprintf(nev, sizeof nev, "%s", std::string(19, 'X').c_str());
    counter2 = 2;
    leut({KEY_A});
    nevmegadas_kor(nev);
    EXPECT_EQ(counter2, 1);
    leut({KEY_B, KEY_BACKSPACE});
    nevmegadas_kor(nev);
    EXPECT_EQ(std::string(nev), std::string(19, 'X') + "A");
    EXPECT_EQ(counter2, 1) << "a full name uses no tick";
}
