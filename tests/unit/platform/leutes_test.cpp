// Key presses recorded as they happen: order, the library's key repeat,
// releases, the bound, and a writer on another thread.
#include "allegro_fixture.h"

#include "leutes.h"

#include <thread>
#include <vector>

using Leutes = AllegroTest;

namespace {

constexpr int FEL = 0x80;

// Every unread press, oldest first.
std::vector<int> mind()
{
    std::vector<int> v;
    for (int k; leutes_kovetkezo(&k);)
        v.push_back(k);
    return v;
}

} // namespace

TEST_F(Leutes, LenyomasokSorrendben)
{
    struct Eset {
        const char *nev;
        std::vector<int> esemenyek;
        std::vector<int> lenyomasok;
    };
    const Eset esetek[] = {
        {"sorrend", {KEY_C, KEY_C | FEL, KEY_A, KEY_B, KEY_A | FEL, KEY_B | FEL},
         {KEY_C, KEY_A, KEY_B}},
        {"a key repeat nem uj lenyomas", {KEY_B, KEY_B, KEY_B, KEY_B | FEL}, {KEY_B}},
        {"elengedes utan ujra", {KEY_B, KEY_B | FEL, KEY_B, KEY_B | FEL}, {KEY_B, KEY_B}},
        // A release the library never saw (let go outside the window): a
        // later press after any other event still counts.
        {"elveszett elengedes", {KEY_B, KEY_A, KEY_A | FEL, KEY_B}, {KEY_B, KEY_A, KEY_B}},
        {"csak elengedesek", {KEY_A | FEL, KEY_B | FEL}, {}},
    };
    for (const Eset &e : esetek) {
        leutes_alaphelyzet();
        for (int k : e.esemenyek)
            leutes_rogzit(k);
        EXPECT_EQ(mind(), e.lenyomasok) << e.nev;
    }
}

TEST_F(Leutes, ElsoVarakozikTorol)
{
    int k = -1;
    EXPECT_FALSE(leutes_elso(&k));
    EXPECT_FALSE(leutes_kovetkezo(&k));
    leutes_rogzit(KEY_A);
    leutes_rogzit(KEY_ENTER);
    EXPECT_TRUE(leutes_elso(&k));
    EXPECT_EQ(k, KEY_A);
    EXPECT_TRUE(leutes_varakozik(KEY_ENTER));
    EXPECT_FALSE(leutes_varakozik(KEY_B));
    EXPECT_TRUE(leutes_kovetkezo(&k));
    EXPECT_EQ(k, KEY_A);
    leutes_torol();
    EXPECT_FALSE(leutes_varakozik(KEY_ENTER));
    EXPECT_FALSE(leutes_elso(&k));
    leutes_rogzit(KEY_Z);
    EXPECT_EQ(mind(), std::vector<int>{KEY_Z});
}

// Unread presses are kept up to the bound, the oldest first; what comes
// after is dropped until there is room again.
TEST_F(Leutes, Korlat)
{
    std::vector<int> vart;
    for (int i = 0; i < LEUTES_HELY + 5; i++) {
        const int k = KEY_A + i % 26;
        leutes_rogzit(k);
        leutes_rogzit(k | FEL);
        if (i < LEUTES_HELY)
            vart.push_back(k);
    }
    EXPECT_EQ(mind(), vart);
    leutes_rogzit(KEY_Q);
    EXPECT_EQ(mind(), std::vector<int>{KEY_Q});
}

// The library's input thread writes while the main thread reads: every
// press arrives once, in order, across many turns of the ring.
TEST_F(Leutes, MasikSzalrol)
{
    constexpr int DB = 20000;
    std::atomic<int> kesz{0};
    std::thread iro([&] {
        for (int i = 0; i < DB; i++) {
            const int k = KEY_A + i % 26;
            // Waits for room, as a player never types faster than a pass reads.
            while (i - kesz.load() >= LEUTES_HELY)
                std::this_thread::yield();
            leutes_rogzit(k);
            leutes_rogzit(k | FEL);
        }
    });
    int hibak = 0;
    for (int i = 0; i < DB;) {
        int k;
        if (!leutes_kovetkezo(&k)) {
            std::this_thread::yield();
            continue;
        }
        hibak += k != KEY_A + i % 26;
        kesz = ++i;
    }
    iro.join();
    EXPECT_EQ(hibak, 0);
    int k;
    EXPECT_FALSE(leutes_kovetkezo(&k));
}
