// The pending files beside the top list: which count and in what order,
// FUGGO_DB at most, oldest first.
#include "toplist_files.h"

#include "fuggo.h"

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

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
