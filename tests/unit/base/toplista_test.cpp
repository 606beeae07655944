// The top list's format: reading, the placement rule and the names as the
// file keeps them, each through the game's own read and write.
#include "toplist_files.h"

#include "kozos.h"
#include "toplista.h"

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <string>
#include <vector>

namespace {

class TopListFile : public ScratchFolderTest {};

} // namespace

TEST_F(TopListFile, PlacementRule)
{
    struct Case {
        const char *label;
        int score;
        std::vector<Entry> want;
    };
    const std::vector<Entry> before = entries_of_file(HUNDRED_TO_TEN);
    auto replaced = [&](int i, Entry e) {
        std::vector<Entry> v = before;
        v[i] = e;
        return v;
    };
    const Case cases[] = {
        {"85 overwrites the 80", 85, replaced(2, {"UJ", 85})},
        {"150 overwrites the first", 150, replaced(0, {"UJ", 150})},
        {"5 does not enter", 5, before},
        {"90 ties its neighbour", 90, before},
        {"100 ties the first", 100, before},
        {"15 overwrites the last", 15, replaced(9, {"UJ", 15})},
        {"101 overwrites the first", 101, replaced(0, {"UJ", 101})},
    };
    for (const Case &c : cases) {
        write_file("top.top", HUNDRED_TO_TEN);
        ASSERT_TRUE(kozos_frissit("top.top", "UJ", c.score)) << c.label;
        EXPECT_EQ(entries_of_file(read_file("top.top")), c.want) << c.label;
    }
    // The file is rewritten even when nothing changed: ten lines "%s %d".
    write_file("top.top", "A 100\r\nB 90\r\nC 80\r\nD 70\r\nE 60\r\nF 50\r\nG 40\r\nH 30\r\nI 20\r\nJ 10\r\n");
    ASSERT_TRUE(kozos_frissit("top.top", "UJ", 5));
    EXPECT_EQ(read_file("top.top"), HUNDRED_TO_TEN);
}

TEST_F(TopListFile, ReadsBadAndShortFiles)
{
    struct Case {
        const char *label;
        std::string content;
        std::vector<Entry> first; // the first entries; the rest must be empty with 0
    };
    const std::string long_name(1000, 'Q');
    const Case cases[] = {
        {"two-word name", "KIS PISTA 50\nB 40\n", {{"PISTA", 50}, {"B", 40}}},
        {"CRLF lines", "A 3\r\nB 2\r\nC 1\r\n", {{"A", 3}, {"B", 2}, {"C", 1}}},
        {"short file", "A 3\n", {{"A", 3}}},
        {"empty file", "", {}},
        {"long name", long_name + " 77\nB 1\n", {{std::string(NEV_MAX, 'Q'), 77}, {"B", 1}}},
        {"negative and overflowing", "A -5\nB 99999999999999\nC -99999999999999\n",
         {{"A", -5}, {"B", 2147483647}, {"C", -2147483647 - 1}}},
        {"a name without a score at the end", "A 3\nB\n", {{"A", 3}}},
        {"more than ten lines", std::string(HUNDRED_TO_TEN) + "K 5\nL 4\n",
         {{"A", 100}, {"B", 90}, {"C", 80}, {"D", 70}, {"E", 60}, {"F", 50}, {"G", 40}, {"H", 30},
          {"I", 20}, {"J", 10}}},
        {"binary garbage", std::string("\x01\xff\x80 7\n\0\0 x", 10), {{"\x01\xff\x80", 7}}},
        {"UTF-8 BOM at the start", "\xef\xbb\xbf" "A 3\nB 2\n", {{"A", 3}, {"B", 2}}},
        {"a name that begins like a BOM", "\xef\xbb" "A 3\nB 2\n", {{"\xef\xbb" "A", 3}, {"B", 2}}},
        {"BOM in the second line", "A 3\n\xef\xbb\xbf" "B 2\n", {{"A", 3}, {"\xef\xbb\xbf" "B", 2}}},
        // Reading stops after TOPLISTA_KORLAT (1 MiB): what comes after a token
        // twice that long is never reached.
        {"a line after a token twice the bound", std::string(2 * TOPLISTA_KORLAT, 'x') + " B 5\n", {}},
        // The bound is exact: the byte just past it is not read.
        {"a name, then spaces up to exactly the bound, then the score",
         "A" + std::string(TOPLISTA_KORLAT - 1, ' ') + "9\n", {}},
        {"the score is the bound's last byte",
         "A" + std::string(TOPLISTA_KORLAT - 2, ' ') + "9\n", {{"A", 9}}},
    };
    for (const Case &c : cases) {
        // Through the file, and straight from the whole text: the file's
        // read and the entries' reader each keep the bound by themselves.
        const std::vector<Entry> v = entries_of_file(c.content);
        const std::vector<Entry> v2 = entries_of_text(read_file("top.top"));
        for (std::size_t i = 0; i < v.size(); i++) {
            const Entry want = i < c.first.size() ? c.first[i] : Entry{"", 0};
            EXPECT_EQ(v[i], want) << c.label << ", entry " << i;
            EXPECT_EQ(v2[i], want) << c.label << ", entry " << i << " from the text";
        }
    }
    std::remove("top.top");
    Toplista t;
    kozos_mutat("top.top", t);
    for (const Entry &e : entries(t))
        EXPECT_EQ(e, (Entry{"", 0})) << "missing file";
}

TEST_F(TopListFile, OddNamesRoundTrip)
{
    struct Case {
        const char *label;
        std::string typed, read_back;
    };
    const Case cases[] = {
        {"twenty characters whole", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"a space", "KIS PISTA", "KIS_PISTA"},
        {"spaces only", "   ", "___"},
        {"empty name", "", NEVTELEN},
        {"digits", "007", "007"},
    };
    for (const Case &c : cases) {
        write_file("top.top", "");
        ASSERT_TRUE(kozos_frissit("top.top", c.typed.c_str(), 500)) << c.label;
        const std::vector<Entry> v = entries_of_file(read_file("top.top"));
        EXPECT_EQ(v[0], (Entry{c.read_back, 500})) << c.label;
        // Every line stays two tokens.
        const std::string s = read_file("top.top");
        EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 10) << c.label;
        EXPECT_EQ(std::count(s.begin(), s.end(), ' '), 10) << c.label;
    }
}

// A waiting result is one entry's line: it is written as the list writes an
// entry and read as the list's first entry would be, in the file's form.
TEST(TopListEntry, ALineReadsAsTheListsFirstEntry)
{
    struct Case {
        const char *label;
        std::string text;
        bool found;
        Entry entry;
    };
    const Case cases[] = {
        {"plain line", "UJ 85\n", true, {"UJ", 85}},
        {"no newline", "UJ 85", true, {"UJ", 85}},
        {"byte-order mark", "\xef\xbb\xbf" "UJ 85\n", true, {"UJ", 85}},
        {"a name without a score before it", "KIS PISTA 50\n", true, {"PISTA", 50}},
        {"the first entry only", "A 3\nB 2\n", true, {"A", 3}},
        {"control characters", "C\x02" "D 700\n", true, {"C_D", 700}},
        {"a long name, cut", std::string(30, 'Q') + " 9\n", true, {std::string(NEV_MAX, 'Q'), 9}},
        {"an overflowing score", "A 99999999999999\n", true, {"A", 2147483647}},
        {"a name without a score", "UJ\n", false, {}},
        {"empty", "", false, {}},
        {"a name that is a NUL byte", std::string("\0 5\n", 4), false, {}},
    };
    for (const Case &c : cases) {
        Bejegyzes e{};
        ASSERT_EQ(toplista_bejegyzes(c.text, &e), c.found) << c.label;
        if (c.found) {
            EXPECT_EQ((Entry{e.nev, e.pont}), c.entry) << c.label;
        }
    }
    Bejegyzes uj{"UJ", 85};
    EXPECT_EQ(toplista_sor(uj), "UJ 85\n");
    Bejegyzes nevtelen{"", 3};
    EXPECT_EQ(toplista_sor(nevtelen), "NEVTELEN 3\n");
    Bejegyzes back{};
    ASSERT_TRUE(toplista_bejegyzes(toplista_sor(uj), &back));
    EXPECT_EQ((Entry{back.nev, back.pont}), (Entry{"UJ", 85}));
}
