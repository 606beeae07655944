// The shipped word list of game/: a file the game can use as it is. (The
// room that reads it has its own tests, szolista_test.cpp; how its words and
// the shipped top list play: tests/unit/screens/shipped_game_test.cpp.)
#include "szolista.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

// The shipped word list: usable by the game as it is.
TEST(ShippedWordList, CountMatchesLettersOnlyNoRepeats)
{
    std::ifstream f(AKASZTOFA_GAME_DIR "/szavak.txt");
    ASSERT_TRUE(f.good());
    int n = 0;
    ASSERT_TRUE(f >> n);
    std::vector<std::string> words;
    std::set<std::string> unique;
    for (std::string w; f >> w;) {
        words.push_back(w);
        EXPECT_TRUE(unique.insert(w).second) << "twice: " << w;
        EXPECT_GE(w.size(), 3u) << w;
        EXPECT_LE(w.size(), 12u) << w;
        for (char c : w)
            EXPECT_TRUE(c >= 'a' && c <= 'z') << w;
    }
    EXPECT_EQ(n, static_cast<int>(words.size()))
        << "line 1 of game/szavak.txt must be the number of words: set it to " << words.size();
    // Words are replaced, never just dropped: the list had 687 when every word was made to play.
    EXPECT_GE(words.size(), 687u);

    // The game's own reader takes the file without a word passed over.
    for (int i = 0; i < 3; i++) {
        std::FILE *g = std::fopen(AKASZTOFA_GAME_DIR "/szavak.txt", "r");
        ASSERT_NE(g, nullptr);
        testing::internal::CaptureStderr();
        szolista_fajlbol(g);
        std::fclose(g);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_NE(std::find(words.begin(), words.end(), std::string(szo)), words.end()) << szo;
    }
}
