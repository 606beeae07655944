// The top list file: reading, the placement rule, the names as the file
// keeps them, and the results other copies left waiting.
#include "toplist_files.h"

#include "file_replace.h"
#include "lock.h"
#include "toplist.h"

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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
        ASSERT_TRUE(toplista_frissit("top.top", "UJ", c.score)) << c.label;
        EXPECT_EQ(entries_of_file(read_file("top.top")), c.want) << c.label;
    }
    // The file is rewritten even when nothing changed: ten lines "%s %d".
    write_file("top.top", "A 100\r\nB 90\r\nC 80\r\nD 70\r\nE 60\r\nF 50\r\nG 40\r\nH 30\r\nI 20\r\nJ 10\r\n");
    ASSERT_TRUE(toplista_frissit("top.top", "UJ", 5));
    EXPECT_EQ(read_file("top.top"), HUNDRED_TO_TEN);
}

TEST_F(TopListFile, TwoWinsOverTenZeros)
{
    write_file("top.top", "N 0\nN 0\nN 0\nN 0\nN 0\nN 0\nN 0\nN 0\nN 0\nN 0\n");
    // The first win lets its lock go: the second takes it at once, silently,
    // and writes its result itself rather than leaving it pending.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(toplista_frissit("top.top", "ELSO", 150));
    ASSERT_TRUE(toplista_frissit("top.top", "MASODIK", 100));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(zar_fuggok("top.top").empty());
    const std::vector<Entry> v = entries_of_file(read_file("top.top"));
    EXPECT_EQ(v[0], (Entry{"ELSO", 150}));
    EXPECT_EQ(v[1], (Entry{"MASODIK", 100}));
    EXPECT_EQ(v[2], (Entry{"N", 0}));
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
        // Reading stops after CSERE_KORLAT (1 MiB): what comes after a token
        // twice that long is never reached.
        {"a line after a token twice the bound", std::string(2 * CSERE_KORLAT, 'x') + " B 5\n", {}},
        // The bound is exact: the byte just past it is not read.
        {"a name, then spaces up to exactly the bound, then the score",
         "A" + std::string(CSERE_KORLAT - 1, ' ') + "9\n", {}},
        {"the score is the bound's last byte",
         "A" + std::string(CSERE_KORLAT - 2, ' ') + "9\n", {{"A", 9}}},
    };
    for (const Case &c : cases) {
        // Through the file, and straight from an open stream: the file's
        // read and the entries' reader each keep the bound by themselves.
        const std::vector<Entry> v = entries_of_file(c.content);
        std::FILE *f = std::fopen("top.top", "r");
        ASSERT_NE(f, nullptr);
        Toplista t;
        toplista_olvas_fajlbol(f, t);
        std::fclose(f);
        const std::vector<Entry> v2 = entries(t);
        for (std::size_t i = 0; i < v.size(); i++) {
            const Entry want = i < c.first.size() ? c.first[i] : Entry{"", 0};
            EXPECT_EQ(v[i], want) << c.label << ", entry " << i;
            EXPECT_EQ(v2[i], want) << c.label << ", entry " << i << " from the stream";
        }
    }
    std::remove("top.top");
    Toplista t;
    toplista_olvas("top.top", t);
    for (const Entry &e : entries(t))
        EXPECT_EQ(e, (Entry{"", 0})) << "missing file";
}

// A top list that is no regular file reads as a missing one, at once: a
// FIFO would block the open, /dev/zero would never end.
TEST_F(TopListFile, SpecialFileReadsAsEmpty)
{
    struct Case {
        const char *label;
        std::function<int()> make;
    };
    const Case cases[] = {
        {"FIFO", [] { return mkfifo("top.top", 0644); }},
        {"link to /dev/zero", [] { return symlink("/dev/zero", "top.top"); }},
        {"link to /dev/urandom", [] { return symlink("/dev/urandom", "top.top"); }},
        {"folder", [] { return mkdir("top.top", 0755); }},
    };
    for (const Case &c : cases) {
        std::remove("top.top");
        ASSERT_EQ(c.make(), 0) << c.label;
        Toplista t;
        toplista_olvas("top.top", t);
        for (const Entry &e : entries(t))
            EXPECT_EQ(e, (Entry{"", 0})) << c.label;
    }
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
        ASSERT_TRUE(toplista_frissit("top.top", c.typed.c_str(), 500)) << c.label;
        const std::vector<Entry> v = entries_of_file(read_file("top.top"));
        EXPECT_EQ(v[0], (Entry{c.read_back, 500})) << c.label;
        // Every line stays two tokens.
        const std::string s = read_file("top.top");
        EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 10) << c.label;
        EXPECT_EQ(std::count(s.begin(), s.end(), ' '), 10) << c.label;
    }
}

// A result left waiting is shown on the top list at once, in its place, but
// the list is not written while another copy holds the lock; it is entered
// as soon as the lock is free, by a copy that merely starts.
TEST_F(TopListFile, WaitingResultIsShownAndSoonEntered)
{
    write_file("top.top", HUNDRED_TO_TEN);
    toplista_fuggok_beirasa("top.top");
    EXPECT_EQ(names_in("."), "top.top ") << "no lock made with nothing waiting";
    const pid_t holder = hold_lock("top.top.lock");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(toplista_frissit("top.top", "UJ", 85));
    testing::internal::GetCapturedStderr();
    Toplista t;
    toplista_mutat("top.top", t);
    EXPECT_EQ(entries(t), entries_of_text(AFTER_UJ_85));
    EXPECT_EQ(read_file("top.top"), HUNDRED_TO_TEN);
    release(holder);
    toplista_fuggok_beirasa("top.top");
    EXPECT_EQ(read_file("top.top"), AFTER_UJ_85);
    EXPECT_EQ(names_in("."), "top.top top.top.lock ");
}

// Control characters in a name take the list's safe form ('_' for each),
// whichever way the name came: typed, from a waiting result (also as the
// top-list screen shows it before it is entered), or from the list itself.
TEST_F(TopListFile, ControlCharactersTakeTheSafeFormFromEverySource)
{
    struct Case {
        const char *label;
        const char *list;    // top.top before the win
        const char *pending; // a waiting result of the player's, or nullptr
        const char *typed;
        Entry first;         // the list's first entry after the win
    };
    const Case cases[] = {
        {"typed", "", nullptr, "A\x01" "B\x1b", {"A_B_", 500}},
        {"waiting result", "", "C\x02" "D 700\n", "ME", {"C_D", 700}},
        {"the list's own line", "E\x1f" "F 900\n", nullptr, "ME", {"E_F", 900}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        write_file("top.top", c.list);
        if (c.pending) {
            write_file("top.top.pending-Ctrl01", c.pending);
            // Shown placed while another copy holds the lock, before it is entered.
            const pid_t holder = hold_lock("top.top.lock");
            Toplista shown;
            toplista_mutat("top.top", shown);
            release(holder);
            EXPECT_EQ(entries(shown)[0], c.first) << "as the screen shows it";
            EXPECT_EQ(read_file("top.top"), c.list) << "not entered while the lock is held";
        }
        ASSERT_TRUE(toplista_frissit("top.top", c.typed, 500));
        const std::string file = read_file("top.top");
        EXPECT_EQ(entries_of_file(file)[0], c.first);
        EXPECT_EQ(std::count_if(file.begin(), file.end(),
                                [](char ch) { return static_cast<unsigned char>(ch) < 32 && ch != '\n'; }),
                  0)
            << file;
        std::remove("top.top.pending-Ctrl01");
    }
}
