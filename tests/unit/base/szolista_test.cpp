// The word list: the game's word chosen from szavak.txt by the clock, the
// words that count, the messages about a list that gives none, and the
// reading bound. Nothing is drawn: a folder holding szavak.txt is all it needs.
#include "scratch_folder.h"

#include "szolista.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using WordList = ScratchFolderTest;

// Runs beolvas and reports the word index that its seed must have picked:
// retried until the call starts and ends within one second.
std::string choose(int n, int *k)
{
    for (;;) {
        const std::time_t t0 = std::time(nullptr);
        beolvas();
        if (std::time(nullptr) != t0)
            continue;
        std::srand(static_cast<unsigned>(t0));
        *k = std::rand() % n;
        return szo;
    }
}

} // namespace

TEST_F(WordList, ChoiceByIndexAndTheLastPastTheListsEnd)
{
    struct Case {
        const char *label;
        std::string file;
        int n;
        std::vector<std::string> words;
    };
    const std::string longest(SZO_MERET - 1, 'q'); // the longest word szo holds; one more is refused
    const Case cases[] = {
        {"one word", "1\nalma\n", 1, {"alma"}},
        {"the longest word", "1\n" + longest + "\n", 1, {longest}},
        {"exact count", "4\nalma\nkorte\nszilva\nbarack\n", 4, {"alma", "korte", "szilva", "barack"}},
        {"count too large", "1000\nalma\nkorte\n", 1000, {"alma", "korte"}},
        {"CRLF lines", "3\r\nalma\r\nkorte\r\nmeggy\r\n", 3, {"alma", "korte", "meggy"}},
        {"no line end at the end", "2 alma korte", 2, {"alma", "korte"}},
        {"UTF-8 BOM at the start", "\xef\xbb\xbf" "2\nalma\nkorte\n", 2, {"alma", "korte"}},
        {"BOM and CRLF", "\xef\xbb\xbf" "2\r\nalma\r\nkorte\r\n", 2, {"alma", "korte"}},
    };
    for (const Case &c : cases) {
        write_file("szavak.txt", c.file);
        for (int repeat = 0; repeat < 3; repeat++) {
            int k;
            const std::string w = choose(c.n, &k);
            const std::size_t want = std::min<std::size_t>(k, c.words.size() - 1);
            EXPECT_EQ(w, c.words[want]) << c.label << ", k = " << k;
        }
    }
}

TEST_F(WordList, TwoGamesWithinOneSecondGetTheSameWord)
{
    // 200 different words: "w" and the index written in letters.
    std::ostringstream list;
    list << "200\n";
    for (int i = 0; i < 200; i++)
        list << "w" << static_cast<char>('a' + i / 26) << static_cast<char>('a' + i % 26) << "\n";
    write_file("szavak.txt", list.str());
    for (;;) {
        const std::time_t t0 = std::time(nullptr);
        beolvas();
        const std::string first = szo;
        beolvas();
        if (std::time(nullptr) != t0)
            continue;
        EXPECT_EQ(first, szo);
        break;
    }
}

TEST_F(WordList, ABadListLeavesAnEmptyWord)
{
    struct Case {
        const char *label;
        const char *content; // nullptr: no file at all
        std::string err;     // standard error
    };
    const std::string very_long = "1\n" + std::string(10000, 'a') + "\n";
    const std::string one_too_long = "1\n" + std::string(SZO_MERET, 'b') + "\n";
    const std::string open = "akasztofa: szavak.txt cannot be opened\n";
    const std::string count = "akasztofa: szavak.txt does not begin with a positive word count\n";
    const std::string none = "akasztofa: szavak.txt holds no usable word\n";
    const std::string one_bad = "akasztofa: szavak.txt holds 1 unusable word "
                                "(only the letters a-z, at most 49 of them)\n" + none;
    const std::string two_bad = "akasztofa: szavak.txt holds 2 unusable words "
                                "(only the letters a-z, at most 49 of them)\n" + none;
    const Case cases[] = {
        {"no file", nullptr, open},
        {"empty file", "", count},
        {"zero words", "0\nalma\n", count},
        {"negative count", "-3\nalma\n", count},
        {"not a number", "abc\nalma\n", count},
        {"no word", "5\n", none},
        {"accented word", "1\n\xc3\xa1rv\xc3\xadz\n", one_bad},
        {"capital letters", "1\nALMA\n", one_bad},
        {"two words in capitals", "2\nALMA\nKORTE\n", two_bad},
        {"a word of 10000 letters", very_long.c_str(), one_bad},
        {"a word one letter too long", one_too_long.c_str(), one_bad},
        {"binary garbage", "3\n\x01\x02\xff\xfe\x80\n", one_bad},
        {"half a BOM", "\xef\xbb" "1\nalma\n", count},
        {"BOM after the count", "1\n\xef\xbb\xbf" "alma\n", one_bad},
    };
    for (const Case &c : cases) {
        std::remove("szavak.txt");
        if (c.content)
            write_file("szavak.txt", c.content);
        std::snprintf(szo, sizeof szo, "%s", "elozo");
        testing::internal::CaptureStderr();
        beolvas();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.label;
        EXPECT_STREQ(szo, "") << c.label;
    }
}

TEST_F(WordList, OnlyPlayableWordsAreChosen)
{
    const std::string w49(SZO_MERET - 1, 'k');
    write_file("szavak.txt", "6\nALMA\nk\xc3\xb6rte\n" + std::string(60, 'x') + "\nsz1lva\n" + w49 +
                                 "\nmeggy\n");
    std::set<std::string> chosen;
    for (int i = 0; i < 30; i++) {
        int k;
        chosen.insert(choose(6, &k));
    }
    for (const std::string &w : chosen)
        EXPECT_TRUE(w == w49 || w == "meggy") << w;
}

// A word list that is no regular file is refused at once with the usual
// message: a FIFO would block the open until some writer came, a device
// such as /dev/zero never ends.
TEST_F(WordList, ASpecialFileDoesNotHangIt)
{
    struct Case {
        const char *label;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"FIFO", [] { ASSERT_EQ(mkfifo("szavak.txt", 0644), 0); }},
        {"link to /dev/zero", [] { ASSERT_EQ(symlink("/dev/zero", "szavak.txt"), 0); }},
        {"link to /dev/urandom", [] { ASSERT_EQ(symlink("/dev/urandom", "szavak.txt"), 0); }},
        {"folder", [] { ASSERT_EQ(mkdir("szavak.txt", 0755), 0); }},
    };
    for (const Case &c : cases) {
        std::remove("szavak.txt");
        c.make();
        std::snprintf(szo, sizeof szo, "%s", "elozo");
        testing::internal::CaptureStderr();
        beolvas();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_STREQ(szo, "") << c.label;
        EXPECT_EQ(err, "akasztofa: szavak.txt cannot be opened\n") << c.label;
    }
}

// The reading bound: a million words are read to the last, but a word list
// that goes on past SZOLISTA_KORLAT (here a hole of zero bytes before a good
// word) ends there.
TEST_F(WordList, AMillionWordsFitButAnEndlessFileEnds)
{
    std::string list = "1000000\n";
    auto word_i = [](int i) {
        std::string w = "w";
        for (int j = 0; j < 5; j++, i /= 26)
            w += static_cast<char>('a' + i % 26);
        return w;
    };
    for (int i = 0; i < 1000000; i++)
        list += word_i(i) + "\n";
    write_file("szavak.txt", list);
    int k;
    const std::string w = choose(1000000, &k);
    EXPECT_EQ(w, word_i(k)) << "k = " << k;

    write_file("szavak.txt", "1\n");
    ASSERT_EQ(truncate("szavak.txt", SZOLISTA_KORLAT), 0);
    {
        std::ofstream f("szavak.txt", std::ios::binary | std::ios::app);
        f << "\nkutya\n";
    }
    testing::internal::CaptureStderr();
    beolvas();
    testing::internal::GetCapturedStderr();
    EXPECT_STREQ(szo, "");
}
