// The shipped files of game/: a word list the game can use as it is, and a
// starting top list that players can climb. (The rooms that read them have
// their own tests: wordlist_test.cpp and toplist_test.cpp.)
#include "toplist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string> shipped_words()
{
    std::ifstream f(AKASZTOFA_GAME_DIR "/szavak.txt");
    int n = 0;
    f >> n;
    std::vector<std::string> words;
    for (std::string w; f >> w;)
        words.push_back(w);
    return words;
}

// What a won game of the word scores: 50 for each letter of the interior
// that the start of the game did not already show.
int winning_score(const std::string &w)
{
    std::set<char> to_click(w.begin() + 1, w.end() - 1);
    to_click.erase(w.front());
    to_click.erase(w.back());
    return 50 * static_cast<int>(to_click.size());
}

} // namespace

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
    EXPECT_GE(words.size(), 300u);
}

// Scores come in steps of 50 and a tie never enters, so a list of multiples of
// 50 would turn most results away; and a list above the best word is out of reach.
TEST(ShippedTopList, PlayersCanClimbIt)
{
    Toplista shipped;
    toplista_olvas(AKASZTOFA_GAME_DIR "/top.top", shipped);
    for (int i = 0; i < TOP_DB; i++) {
        EXPECT_NE(shipped.nevek[i][0], '\0') << "entry " << i;
        EXPECT_GT(shipped.pontok[i], 0) << "entry " << i;
        EXPECT_NE(shipped.pontok[i] % 50, 0) << "entry " << i << " can tie a score";
        if (i > 0) {
            EXPECT_LT(shipped.pontok[i], shipped.pontok[i - 1]) << "entry " << i;
        }
    }

    std::vector<int> scores;
    for (const std::string &w : shipped_words())
        scores.push_back(winning_score(w));
    ASSERT_FALSE(scores.empty());
    std::sort(scores.begin(), scores.end());
    const int best = scores.back();
    const int median = scores[scores.size() / 2];
    for (const int score : {best, median}) {
        Toplista t = shipped;
        toplista_elhelyez(t, "UJ", score);
        bool entered = false;
        for (int i = 0; i < TOP_DB; i++)
            entered = entered || (std::string(t.nevek[i]) == "UJ" && t.pontok[i] == score);
        EXPECT_TRUE(entered) << "a won game with " << score << " (best " << best << ", median "
                             << median << ") does not enter game/top.top";
    }
}
