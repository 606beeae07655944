// The shared top list's door: a win entered, the list read for showing
// (special files as missing ones), and the results other copies left
// waiting shown at once and entered soon.
#include "toplist_files.h"

#include "kozos.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class SharedList : public ScratchFolderTest {};

} // namespace

TEST_F(SharedList, TwoWinsOverTenZeros)
{
    write_file("top.top", "N 0\nN 0\nN 0\nN 0\nN 0\nN 0\nN 0\nN 0\nN 0\nN 0\n");
    // The first win lets its lock go: the second takes it at once, silently,
    // and writes its result itself rather than leaving it pending.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(kozos_frissit("top.top", "ELSO", 150));
    ASSERT_TRUE(kozos_frissit("top.top", "MASODIK", 100));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(pending_paths("top.top").empty());
    const std::vector<Entry> v = entries_of_file(read_file("top.top"));
    EXPECT_EQ(v[0], (Entry{"ELSO", 150}));
    EXPECT_EQ(v[1], (Entry{"MASODIK", 100}));
    EXPECT_EQ(v[2], (Entry{"N", 0}));
}

// A top list that is no regular file reads as a missing one, at once: a
// FIFO would block the open, /dev/zero would never end.
TEST_F(SharedList, SpecialFileReadsAsEmpty)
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
        kozos_mutat("top.top", t);
        for (const Entry &e : entries(t))
            EXPECT_EQ(e, (Entry{"", 0})) << c.label;
    }
}

// A result left waiting is shown on the top list at once, in its place, but
// the list is not written while another copy holds the lock; it is entered
// as soon as the lock is free, by a copy that merely starts.
TEST_F(SharedList, WaitingResultIsShownAndSoonEntered)
{
    write_file("top.top", HUNDRED_TO_TEN);
    kozos_fuggok_beirasa("top.top");
    EXPECT_EQ(names_in("."), "top.top ") << "no lock made with nothing waiting";
    const pid_t holder = hold_lock("top.top.lock");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(kozos_frissit("top.top", "UJ", 85));
    testing::internal::GetCapturedStderr();
    Toplista t;
    kozos_mutat("top.top", t);
    EXPECT_EQ(entries(t), entries_of_text(AFTER_UJ_85));
    EXPECT_EQ(read_file("top.top"), HUNDRED_TO_TEN);
    release(holder);
    kozos_fuggok_beirasa("top.top");
    EXPECT_EQ(read_file("top.top"), AFTER_UJ_85);
    EXPECT_EQ(names_in("."), "top.top top.top.lock ");
}

// Control characters in a name take the list's safe form ('_' for each),
// whichever way the name came: typed, from a waiting result (also as the
// top-list screen shows it before it is entered), or from the list itself.
TEST_F(SharedList, ControlCharactersTakeTheSafeFormFromEverySource)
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
            kozos_mutat("top.top", shown);
            release(holder);
            EXPECT_EQ(entries(shown)[0], c.first) << "as the screen shows it";
            EXPECT_EQ(read_file("top.top"), c.list) << "not entered while the lock is held";
        }
        ASSERT_TRUE(kozos_frissit("top.top", c.typed, 500));
        const std::string file = read_file("top.top");
        EXPECT_EQ(entries_of_file(file)[0], c.first);
        EXPECT_EQ(std::count_if(file.begin(), file.end(),
                                [](char ch) { return static_cast<unsigned char>(ch) < 32 && ch != '\n'; }),
                  0)
            << file;
        std::remove("top.top.pending-Ctrl01");
    }
}
