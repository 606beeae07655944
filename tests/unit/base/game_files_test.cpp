// The shipped files of game/: a word list the game can use as it is, and a
// starting top list that players can climb.
#include "toplist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> szolista()
{
    std::ifstream f(AKASZTOFA_GAME_DIR "/szavak.txt");
    int n = 0;
    f >> n;
    std::vector<std::string> szavak;
    for (std::string w; f >> w;)
        szavak.push_back(w);
    return szavak;
}

// What a won game of the word scores: 50 for each letter of the interior
// that the start of the game did not already show.
int nyero_pont(const std::string &w)
{
    std::set<char> kattintando(w.begin() + 1, w.end() - 1);
    kattintando.erase(w.front());
    kattintando.erase(w.back());
    return 50 * static_cast<int>(kattintando.size());
}

} // namespace

// The shipped word list: usable by the game as it is.
TEST(SzolistaFajl, SzamEgyezikBetukAzEsNincsIsmetles)
{
    std::ifstream f(AKASZTOFA_GAME_DIR "/szavak.txt");
    ASSERT_TRUE(f.good());
    int n = 0;
    ASSERT_TRUE(f >> n);
    std::vector<std::string> szavak;
    std::set<std::string> egyedi;
    for (std::string w; f >> w;) {
        szavak.push_back(w);
        EXPECT_TRUE(egyedi.insert(w).second) << "twice: " << w;
        EXPECT_GE(w.size(), 3u) << w;
        EXPECT_LE(w.size(), 12u) << w;
        for (char c : w)
            EXPECT_TRUE(c >= 'a' && c <= 'z') << w;
    }
    EXPECT_EQ(n, static_cast<int>(szavak.size()))
        << "line 1 of game/szavak.txt must be the number of words: set it to " << szavak.size();
    EXPECT_GE(szavak.size(), 300u);
}

// Scores come in steps of 50 and a tie never enters, so a list of multiples of
// 50 would turn most results away; and a list above the best word is out of reach.
TEST(ToplistaFajl, AKezdoListaraFelLehetKerulni)
{
    Toplista szallitott;
    toplista_olvas(AKASZTOFA_GAME_DIR "/top.top", szallitott);
    for (int i = 0; i < TOP_DB; i++) {
        EXPECT_NE(szallitott.nevek[i][0], '\0') << "entry " << i;
        EXPECT_GT(szallitott.pontok[i], 0) << "entry " << i;
        EXPECT_NE(szallitott.pontok[i] % 50, 0) << "entry " << i << " can tie a score";
        if (i > 0) {
            EXPECT_LT(szallitott.pontok[i], szallitott.pontok[i - 1]) << "entry " << i;
        }
    }

    std::vector<int> pontok;
    for (const std::string &w : szolista())
        pontok.push_back(nyero_pont(w));
    ASSERT_FALSE(pontok.empty());
    std::sort(pontok.begin(), pontok.end());
    const int legjobb = pontok.back();
    const int median = pontok[pontok.size() / 2];
    for (const int pont : {legjobb, median}) {
        Toplista t = szallitott;
        toplista_elhelyez(t, "UJ", pont);
        bool bekerult = false;
        for (int i = 0; i < TOP_DB; i++)
            bekerult = bekerult || (std::string(t.nevek[i]) == "UJ" && t.pontok[i] == pont);
        EXPECT_TRUE(bekerult) << "a won game with " << pont << " (best " << legjobb << ", median "
                              << median << ") does not enter game/top.top";
    }
}
