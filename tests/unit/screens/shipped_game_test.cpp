// The shipped files of game/ as the game itself plays them: every word of
// szavak.txt leaves letters to find after the start's reveal, and top.top is
// a list that a good game can top and an ordinary win enters. (Their format:
// tests/unit/base/game_files_test.cpp.)
#include "allegro_fixture.h"

#include "jatek.h"
#include "betu.h"
#include "idozito.h"
#include "kozos.h"
#include "szo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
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

std::string shipped_file(const char *name)
{
    std::ifstream f(std::string(AKASZTOFA_GAME_DIR "/") + name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A word and what the game makes of it.
struct Played {
    std::string word;
    std::set<char> to_find; // the different letters the start's reveal left hidden
    int score;              // what a game won without a wrong guess scores
};

class ShippedGame : public AllPicturesTest {
protected:
    std::vector<Played> words;
    Toplista shipped{};

    void SetUp() override
    {
        AllPicturesTest::SetUp();
        kozos_mutat(AKASZTOFA_GAME_DIR "/top.top", shipped);
        for (const std::string &w : shipped_words())
            words.push_back(reveal(w));
    }

    // The start's reveal (initszo) on w; the keys it leaves free that hold a
    // letter of the word are the clicks that score, JO_PONT each.
    static Played reveal(const std::string &w)
    {
        init_betuk();
        std::snprintf(szo, sizeof szo, "%s", w.c_str());
        initszo();
        Played p{w, {}, 0};
        for (std::size_t i = 0; i < w.size(); i++)
            if (tomb[i] == 0)
                p.to_find.insert(w[i]);
        for (int k = 0; k < SIMA_BETUK; k++)
            if (x[k].allapot == SZABAD && w.find(static_cast<char>('a' + k)) != std::string::npos)
                p.score += JO_PONT;
        return p;
    }

    // Does a result of `score` take entry 0 of the shipped list, or enter it at all?
    bool tops(int score) const { return place(score) == 0; }
    bool enters(int score) const { return place(score) >= 0; }
    int place(int score) const
    {
        Toplista t = shipped;
        toplista_elhelyez(t, "UJ", score);
        for (int i = 0; i < TOP_DB; i++)
            if (std::strcmp(t.nevek[i], "UJ") == 0 && t.pontok[i] == score)
                return i;
        return -1;
    }

    // Plays w on the game screen, in a folder holding the shipped top list:
    // a click on each hidden letter's key, then the win screen and an empty
    // name (Escape and Enter held end both at once). Returns the game's score.
    int play_to_the_win(const std::string &w)
    {
        write_file("szavak.txt", "1\n" + w + "\n");
        write_file("top.top", shipped_file("top.top"));
        key[KEY_ESC] = 1;
        key[KEY_ENTER] = 1;
        Jatek j{};
        jatek_kezdes(j);
        EXPECT_STREQ(szo, w.c_str());
        for (const char c : reveal(w).to_find) {
            const int k = c - 'a';
            mouse_x = x[k].x + BETU_MERET / 2;
            mouse_y = x[k].y + BETU_MERET / 2;
            mouse_b = 1;
            counter = 1;
            jatek_kor(j);
        }
        EXPECT_TRUE(j.nyert) << w;
        EXPECT_TRUE(j.rogzitve) << w;
        EXPECT_EQ(j.elet, 0) << w;
        jatek_vege(j);
        return j.pontszam;
    }
};

} // namespace

// After the reveal of the first and last letters, two different letters at
// least are left to click: no word is won before the first guess, none in one click.
TEST_F(ShippedGame, EveryWordLeavesTwoLettersToFind)
{
    ASSERT_FALSE(words.empty());
    for (const Played &p : words)
        EXPECT_GE(p.to_find.size(), 2u) << p.word << " leaves " << p.to_find.size();
}

// Entries in the order the list is drawn, none that a result can tie (wins
// score in steps of JO_PONT and a tie does not enter); the best one topped by
// at least 5 % of the words, and a median win entering the list. The figures
// come from the game's reveal, checked against games played to the win.
TEST_F(ShippedGame, TheTopListCanBeToppedAndAnOrdinaryWinEntersIt)
{
    for (int i = 0; i < TOP_DB; i++) {
        EXPECT_NE(shipped.nevek[i][0], '\0') << "entry " << i;
        EXPECT_GT(shipped.pontok[i], 0) << "entry " << i;
        EXPECT_NE(shipped.pontok[i] % JO_PONT, 0) << "entry " << i << " can tie a score";
        if (i > 0) {
            EXPECT_LT(shipped.pontok[i], shipped.pontok[i - 1]) << "entry " << i;
        }
    }
    ASSERT_FALSE(words.empty());
    std::vector<Played> by_score = words;
    std::stable_sort(by_score.begin(), by_score.end(),
                     [](const Played &a, const Played &b) { return a.score < b.score; });
    const Played &median = by_score[by_score.size() / 2];
    const Played &best = by_score.back();
    const auto topping = std::find_if(by_score.begin(), by_score.end(),
                                      [&](const Played &p) { return tops(p.score); });
    const std::size_t n_topping = static_cast<std::size_t>(by_score.end() - topping);
    EXPECT_GE(n_topping * 20, by_score.size())
        << n_topping << " of " << by_score.size() << " words can top " << shipped.pontok[0]
        << " (best word: " << best.word << ", " << best.score << ")";
    EXPECT_TRUE(enters(median.score)) << "a median win (" << median.word << ", " << median.score
                                      << ") does not enter game/top.top";

    // The weakest word that tops the list, the best one, the median: played.
    std::vector<Played> play = {median, best};
    if (topping != by_score.end())
        play.push_back(*topping);
    for (const Played &p : play) {
        EXPECT_EQ(play_to_the_win(p.word), p.score) << p.word;
        Toplista after;
        kozos_mutat("top.top", after);
        const int at = place(p.score);
        ASSERT_GE(at, 0) << p.word;
        EXPECT_STREQ(after.nevek[at], NEVTELEN) << p.word << " entered at " << at;
        EXPECT_EQ(after.pontok[at], p.score) << p.word;
    }
}
