// The pending files beside the top list: which count and in what order,
// FUGGO_DB at most, oldest first.
#include "toplist_files.h"

#include "fuggo.h"

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PendingFiles : public ScratchFolderTest {};

// Gives `path` the modification time `s` seconds after the epoch.
void set_mtime(const std::string &path, long s)
{
    const timespec t[2] = {{s, 0}, {s, 0}};
    utimensat(AT_FDCWD, path.c_str(), t, AT_SYMLINK_NOFOLLOW);
}

} // namespace

// A win looks at FUGGO_DB pending files at most: the oldest of those that
// count, whatever order the folder lists them in. Empty ones do not count.
TEST_F(PendingFiles, OldestPendingFilesFirst)
{
    write_file("top.top", HUNDRED_TO_TEN);
    const int n = FUGGO_DB + 8;
    std::vector<std::string> want;
    for (int i = 0; i < n; i++) {
        // Made newest first, so that the folder's order is not the age's.
        char name[32];
        std::snprintf(name, sizeof name, "top.top.pending-Age%03d", n - 1 - i);
        write_file(name, "X 1\n");
        set_mtime(name, 1000000 + n - 1 - i);
    }
    for (int i = 0; i < FUGGO_DB; i++) {
        char name[32];
        std::snprintf(name, sizeof name, "./top.top.pending-Age%03d", i);
        want.push_back(name);
    }
    write_file("top.top.pending-Empty0", "");
    set_mtime("top.top.pending-Empty0", 1);
    EXPECT_EQ(pending_paths("./top.top"), want);
}

// Within one second the nanoseconds decide which is older; only the very
// same moment falls back to the names.
TEST_F(PendingFiles, PendingFilesOfOneSecondInTheirOrder)
{
    const struct {
        const char *name;
        long ns;
    } files[] = {{"top.top.pending-Aaaaaa", 900}, {"top.top.pending-Bbbbbb", 100},
                 {"top.top.pending-Cccccc", 500}, {"top.top.pending-Dddddd", 500}};
    for (const auto &f : files) {
        write_file(f.name, "X 1\n");
        const timespec t[2] = {{1000000, f.ns}, {1000000, f.ns}};
        ASSERT_EQ(utimensat(AT_FDCWD, f.name, t, 0), 0);
    }
    EXPECT_EQ(pending_paths("./top.top"),
              (std::vector<std::string>{"./top.top.pending-Bbbbbb", "./top.top.pending-Cccccc",
                                        "./top.top.pending-Dddddd", "./top.top.pending-Aaaaaa"}));
}

// A pending file is read only while its name holds the file that was chosen,
// with one name: another file put under the name between the choice and the
// read (by its owner, or by anyone in a folder all may write) is not read,
// nor one given a second name meanwhile.
TEST_F(PendingFiles, AChosenFileSwappedBeforeItsReadIsNotRead)
{
    write_file("top.top", HUNDRED_TO_TEN);
    write_file("top.top.pending-Swap01", "UJ 85\n");
    const std::vector<Fuggo> chosen = fuggo_valaszt("top.top", FuggoCel::BEIRAS);
    ASSERT_EQ(chosen.size(), 1u);
    Bejegyzes e{};
    ASSERT_TRUE(fuggo_olvas(chosen[0], &e));
    EXPECT_EQ((Entry{e.nev, e.pont}), (Entry{"UJ", 85}));

    ASSERT_EQ(link("top.top.pending-Swap01", "second-name"), 0);
    EXPECT_FALSE(fuggo_olvas(chosen[0], &e)) << "read with a second name";
    ASSERT_EQ(unlink("second-name"), 0);
    ASSERT_TRUE(fuggo_olvas(chosen[0], &e));

    write_file("swapped", "CSALO 999\n");
    ASSERT_EQ(rename("swapped", "top.top.pending-Swap01"), 0);
    EXPECT_FALSE(fuggo_olvas(chosen[0], &e)) << "another file read under the chosen one's name";
}
