// The winner's name entry, pass by pass.
#include "allegro_fixture.h"

#include "screen_name.h"
#include "timers.h"

#include <cstdio>
#include <string>
#include <vector>

using Nevmegadas = MunkaTeszt;

// Each case sets the name and the held keys, runs a single pass, then checks the return value, the
// resulting name and one pixel of the input box.
TEST_F(Nevmegadas, Lepesei)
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
    // Twenty-six letters are held but only twenty fit: the rows Q to P and A to L give nineteen,
    // and Z is the last to get in.
    std::vector<int> betuk; // A ... Z held together
    for (int k = KEY_A; k <= KEY_Z; k++)
        betuk.push_back(k);
    // The order in which a case lists its keys doesn't matter, since the pass reads key states in
    // its own order: A and Q give "QA". Backspace acts after the letters, so "AB" with C becomes
    // "ABC" and then "AB" again.
    const Eset esetek[] = {
        {"A es Q egyutt: tabla szerinti sorrend", "", {KEY_A, KEY_Q}, "QA", true},
        {"szamjegyek es szokoz", "", {KEY_0, KEY_1, KEY_SPACE}, " 10", true},
        {"betu es Backspace egyutt", "AB", {KEY_C, KEY_BACKSPACE}, "AB", true},
        {"Backspace", "AB", {KEY_BACKSPACE}, "A", true},
        {"Backspace ures nevre", "", {KEY_BACKSPACE}, "", true},
        {"csak a hely erejeig", tizenkilenc, {KEY_B, KEY_A}, tizenkilenc + "A", true},
        {"husz karakter utan semmi", husz, {KEY_A, KEY_BACKSPACE}, husz, false},
        {"mas billentyu nem ir", "", {KEY_COMMA, KEY_MINUS, KEY_F1}, "", true},
        {"minden betu egyutt", "", betuk, "QWERTYUIOPASDFGHJKLZ", true},
        {"a tabla vege", "", {KEY_0, KEY_9, KEY_8, KEY_7, KEY_6, KEY_5, KEY_4, KEY_3, KEY_2,
                              KEY_1, KEY_SPACE, KEY_M, KEY_N, KEY_B, KEY_V, KEY_C, KEY_X},
         "XCVBNM 1234567890", true},
    };
    for (const Eset &e : esetek) {
        // Keys held for the previous case would otherwise type into this one.
        for (int i = 0; i < KEY_MAX; i++)
            key[i] = 0;
        for (int k : e.billentyuk)
            key[k] = 1;
        Nev nev;
        std::snprintf(nev, sizeof nev, "%s", e.elotte.c_str());
        // A ground colour the pass doesn't draw with, so the box corner at 296, 396 tells whether
        // anything was drawn.
        clear_to_color(screen, makecol(1, 2, 3));
        EXPECT_EQ(nevmegadas_lepes(nev), e.lepett) << e.nev;
        EXPECT_EQ(std::string(nev), e.utana) << e.nev;
        // A full name leaves the screen as it was.
        EXPECT_EQ(getpixel(screen, 296, 396), e.lepett ? makecol(255, 255, 255) : makecol(1, 2, 3))
            << e.nev;
    }
}

TEST_F(Nevmegadas, KepernyoEsAzAzonnaliEnter)
{
    key[KEY_K] = 1;
    Nev nev = "";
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
    // The old name must be gone even though Enter ends the entry before any pass.
    std::snprintf(nev, sizeof nev, "%s", "REGI");
    EXPECT_STREQ(nevmegadas(nev), "");
    EXPECT_EQ(counter2, 5) << "Enter held at once: no pass runs";
}

// Through the spin: one pass per pending tick, each pass using up exactly
// one; a full name leaves its tick pending.
TEST_F(Nevmegadas, KorEgyLepesEgyTick)
{
    key[KEY_A] = 1;
    Nev nev;
    nevmegadas_kezdes(nev);
    counter2 = 3;
    // Three ticks for five turns: A stays held, so three turns add a letter each and the last two
    // find no tick.
    for (int kor = 0; kor < 5; kor++)
        nevmegadas_kor(nev);
    EXPECT_STREQ(nev, "AAA");
    EXPECT_EQ(counter2, 0);

    // With nineteen characters, the first turn adds the twentieth and takes one of the two ticks;
    // the second finds the name full.
    std::snprintf(nev, sizeof nev, "%s", std::string(19, 'X').c_str());
    counter2 = 2;
    nevmegadas_kor(nev);
    EXPECT_EQ(counter2, 1);
    nevmegadas_kor(nev);
    EXPECT_EQ(std::string(nev), std::string(19, 'X') + "A");
    EXPECT_EQ(counter2, 1) << "a full name uses no tick";
}
