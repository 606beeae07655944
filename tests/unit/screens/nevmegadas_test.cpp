// The winner's name entry, pass by pass. Key presses reach it the way the
// library's keyboard callback hands them over (leutes_rogzit): a scancode
// for a press, the same with its top bit set for the release.
#include "allegro_fixture.h"
#include "screen_passes.h"

#include "grafika.h"
#include "kocka.h"
#include "leutes.h"
#include "nevmegadas.h"
#include "idozito.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

using NameEntry = AllegroTest;

namespace {

constexpr int UP = LEUTES_ELENGEDES; // a release

// Presses and releases in the order given.
void events(const std::vector<int> &codes)
{
    for (int k : codes)
        leutes_rogzit(k);
}

// Each key pressed and let go in turn.
void tap(const std::vector<int> &codes)
{
    for (int k : codes) {
        leutes_rogzit(k);
        leutes_rogzit(k | UP);
    }
}

} // namespace

TEST_F(NameEntry, ItsPasses)
{
    struct Case {
        const char *label;
        std::string before;
        std::vector<int> events;
        std::string after;
        bool passed;
    };
    const std::string one_short(NEV_MAX - 1, 'X');
    const std::string full(NEV_MAX, 'X');
    std::vector<int> abc; // A ... Z, each pressed and let go
    for (int k = KEY_A; k <= KEY_Z; k++) {
        abc.push_back(k);
        abc.push_back(k | UP);
    }
    const Case cases[] = {
        {"A then Q: the order of the presses", "", {KEY_A, KEY_Q}, "AQ", true},
        {"Q then A", "", {KEY_Q, KEY_A}, "QA", true},
        {"digits and a space", "", {KEY_1, KEY_1 | UP, KEY_SPACE, KEY_0}, "1 0", true},
        {"a held letter once", "", {KEY_B, KEY_B, KEY_B, KEY_B, KEY_B | UP}, "B", true},
        {"the same letter typed twice", "", {KEY_N, KEY_N | UP, KEY_N, KEY_N | UP}, "NN",
         true},
        {"short taps one after the other", "", {KEY_A, KEY_A | UP, KEY_N, KEY_N | UP, KEY_N,
                                            KEY_N | UP, KEY_A, KEY_A | UP},
         "ANNA", true},
        {"the second pressed before the first is let go", "", {KEY_B, KEY_O, KEY_B | UP,
                                                             KEY_O | UP},
         "BO", true},
        {"a letter, then Backspace", "AB", {KEY_C, KEY_BACKSPACE}, "AB", true},
        {"Backspace, then a letter", "AB", {KEY_BACKSPACE, KEY_C}, "AC", true},
        {"Backspace typed twice", "ABC", {KEY_BACKSPACE, KEY_BACKSPACE | UP, KEY_BACKSPACE},
         "A", true},
        {"a held Backspace once", "ABC", {KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE},
         "AB", true},
        {"Backspace on an empty name", "", {KEY_BACKSPACE}, "", true},
        {"only as far as there is room: the first fits", one_short, {KEY_B, KEY_A}, one_short + "B", true},
        {"at the limit: a letter, a refused letter, Backspace", one_short,
         {KEY_A, KEY_A | UP, KEY_B, KEY_BACKSPACE}, one_short, true},
        {"nothing after a full name", full, {KEY_A, KEY_BACKSPACE}, full, false},
        {"other keys write nothing", "", {KEY_COMMA, KEY_MINUS, KEY_F1, KEY_ENTER_PAD}, "", true},
        {"releases only", "", {KEY_A | UP, KEY_BACKSPACE | UP}, "", true},
        {"the alphabet, up to full letters", "", abc, "ABCDEFGHIJKLMNOPQRST", true},
        {"what comes after Enter waits", "", {KEY_K, KEY_ENTER, KEY_L}, "K", true},
    };
    for (const Case &e : cases) {
        leutes_alaphelyzet();
        Nevbevitel entry{};
        std::snprintf(entry.nev, sizeof entry.nev, "%s", e.before.c_str());
        events(e.events);
        clear_to_color(screen, makecol(1, 2, 3));
        kocka_erintve();
        EXPECT_EQ(nevmegadas_lepes(entry), e.passed) << e.label;
        EXPECT_EQ(std::string(entry.nev), e.after) << e.label;
        // A full name leaves the screen as it was.
        EXPECT_EQ(getpixel(screen, 296, 396), e.passed ? makecol(255, 255, 255) : makecol(1, 2, 3))
            << e.label;
    }
}

// Every key of the name table, typed one by one, and what each appends.
TEST_F(NameEntry, TheKeysLetters)
{
    struct Part {
        std::vector<int> codes;
        const char *typed;
    };
    const Part parts[] = {
        {{KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O, KEY_P}, "QWERTYUIOP"},
        {{KEY_A, KEY_S, KEY_D, KEY_F, KEY_G, KEY_H, KEY_J, KEY_K, KEY_L}, "ASDFGHJKL"},
        {{KEY_Z, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M, KEY_SPACE}, "ZXCVBNM "},
        {{KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9, KEY_0}, "1234567890"},
    };
    for (const Part &r : parts) {
        Nevbevitel entry{};
        nevmegadas_kezdes(entry);
        tap(r.codes);
        nevmegadas_lepes(entry);
        EXPECT_STREQ(entry.nev, r.typed);
    }
}

TEST_F(NameEntry, ScreenAndAnEnterAtOnce)
{
    Nevbevitel entry{};
    nevmegadas_kezdes(entry);
    tap({KEY_K});
    nevmegadas_lepes(entry);
    const OwnedBitmap want = new_bitmap(800, 600);
    clear_bitmap(want.get());
    const int white = makecol(255, 255, 255);
    // The box round the name, NEV_MAX + 1 characters of 8 pixels wide.
    rect(want.get(), NEV_X - 4, NEV_Y - 4, NEV_X - 4 + 8 * (NEV_MAX + 1), NEV_Y + 11, white);
    textout_ex(want.get(), font, "Add meg a neved:(Nyomj ENTER-t ha kesz.)", NEV_X, KERES_Y, white, -1);
    textout_ex(want.get(), font, "K", NEV_X, NEV_Y, white, -1);
    EXPECT_TRUE(same_pixels(screen, want.get(), 0, 0, 800, 600));

    key[KEY_ENTER] = 1;
    counter2 = 5;
    std::snprintf(entry.nev, sizeof entry.nev, "%s", "REGI");
    EXPECT_STREQ(nevmegadas(entry), "");
    EXPECT_EQ(counter2, 5) << "Enter held at once: no pass runs";
}

// Only presses made after the set-up count.
TEST_F(NameEntry, PressesBeforeTheSetUpDoNotCount)
{
    tap({KEY_A, KEY_B});
    leutes_rogzit(KEY_ENTER);
    Nevbevitel entry{};
    nevmegadas_kezdes(entry);
    EXPECT_FALSE(nevmegadas_enter());
    tap({KEY_C});
    nevmegadas_lepes(entry);
    EXPECT_STREQ(entry.nev, "C");
}

// Enter, pressed or held, ends the entry; what was typed before it and not
// yet taken by a pass still goes into the name, what came after it does not.
TEST_F(NameEntry, WhatCameBeforeEnterCountsWhatCameAfterDoesNot)
{
    Nevbevitel entry{};
    nevmegadas_kezdes(entry);
    tap({KEY_T, KEY_E});
    nevmegadas_lepes(entry);
    EXPECT_FALSE(nevmegadas_enter());
    tap({KEY_S, KEY_Z});
    leutes_rogzit(KEY_ENTER);
    tap({KEY_X});
    EXPECT_TRUE(nevmegadas_enter());
    nevmegadas_vege(entry);
    EXPECT_STREQ(entry.nev, "TESZ");

    // Held, its press not yet recorded: everything recorded is before it.
    nevmegadas_kezdes(entry);
    tap({KEY_A, KEY_B});
    key[KEY_ENTER] = 1;
    EXPECT_TRUE(nevmegadas_enter());
    nevmegadas_vege(entry);
    EXPECT_STREQ(entry.nev, "AB");

    // A full name: Enter, however much was typed before it, still ends it.
    key[KEY_ENTER] = 0;
    std::snprintf(entry.nev, sizeof entry.nev, "%s", std::string(NEV_MAX, 'X').c_str());
    for (int i = 0; i < 3 * LEUTES_HELY; i++)
        tap({KEY_A});
    counter2 = 1;
    nevmegadas_kor(entry);
    leutes_rogzit(KEY_ENTER);
    EXPECT_TRUE(nevmegadas_enter());
    nevmegadas_vege(entry);
    EXPECT_EQ(std::string(entry.nev), std::string(NEV_MAX, 'X'));
}

// Through the spin: one pass per pending tick, each pass using up exactly
// one; a pass takes every press since the last one; a full name leaves its
// tick pending.
TEST_F(NameEntry, OnePassATick)
{
    Nevbevitel entry{};
    nevmegadas_kezdes(entry);
    counter2 = 0;
    tap({KEY_A});
    nevmegadas_kor(entry);
    EXPECT_STREQ(entry.nev, "") << "no tick, no pass";
    tap({KEY_B});
    counter2 = 3;
    for (int turn = 0; turn < 5; turn++)
        nevmegadas_kor(entry);
    EXPECT_STREQ(entry.nev, "AB");
    EXPECT_EQ(counter2, 0);

    std::snprintf(entry.nev, sizeof entry.nev, "%s", std::string(NEV_MAX - 1, 'X').c_str());
    counter2 = 2;
    tap({KEY_A});
    nevmegadas_kor(entry);
    EXPECT_EQ(counter2, 1);
    tap({KEY_B, KEY_BACKSPACE});
    nevmegadas_kor(entry);
    EXPECT_EQ(std::string(entry.nev), std::string(NEV_MAX - 1, 'X') + "A");
    EXPECT_EQ(counter2, 1) << "a full name uses no tick";
}

// A pass with nothing typed shows the frame again, also after a key that
// writes nothing; a letter and another screen's frame in between make it
// compose.
TEST_F(NameEntry, IdlePassesShowTheFrameAgain)
{
    write_all_test_pictures();
    Nevbevitel entry{};
    const IdleCase cases[] = {
        {"nothing", [] {}, false},
        {"a letter", [] { leutes_rogzit(KEY_A); }, true},
        {"a key that writes nothing", [] { leutes_rogzit(KEY_F1); }, false},
        {"another frame shown meanwhile", other_frame_shown, true},
    };
    check_idle_passes(
        [&] {
            leutes_alaphelyzet();
            nevmegadas_kezdes(entry);
        },
        [&] { nevmegadas_lepes(entry); }, cases, std::size(cases));
}

// With --low-power a turn of the name entry sleeps until its own tick.
TEST_F(NameEntry, LowPowerTurnSleepsUntilItsTick)
{
    Nevbevitel entry{};
    leutes_alaphelyzet();
    nevmegadas_kezdes(entry);
    expect_turn_sleeps_until_its_tick("name entry", [&] { nevmegadas_kor(entry); }, &counter2);
    nevmegadas_vege(entry);
}
