// The names a shared file's writers use: where the list really is (links
// followed only where they can be trusted), and the random names of the
// files made beside it and their pattern.
#include "toplist_files.h"

#include "fuggo.h"
#include "ideiglenes.h"
#include "kozos.h"
#include "utvonal.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FileNames : public ScratchFolderTest {};

} // namespace

TEST_F(FileNames, FolderOfAPath)
{
    struct Case {
        const char *path, *folder;
    };
    const Case cases[] = {
        {"top.top", "."}, {"k/top.top", "k"}, {"/top.top", "/"}, {"/a/b/top.top", "/a/b"}, {"./top.top", "."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(utvonal_mappa(c.path), c.folder) << c.path;
}

// The player's own links in the player's own folders are followed, relative
// to the link's folder, through a chain; a loop is refused.
TEST_F(FileNames, WhereTheFileReallyIs)
{
    ASSERT_EQ(mkdir("k", 0755), 0);
    ASSERT_EQ(mkdir("k/real", 0755), 0);
    write_file("k/plain", "");
    ASSERT_EQ(symlink("real/top.top", "k/relative"), 0);
    ASSERT_EQ(symlink((folder + "/k/plain").c_str(), "k/absolute"), 0);
    ASSERT_EQ(symlink("relative", "k/chain"), 0);
    ASSERT_EQ(symlink("loop2", "k/loop1"), 0);
    ASSERT_EQ(symlink("loop1", "k/loop2"), 0);
    struct Case {
        const char *path;
        std::string target; // "" when refused
    };
    const Case cases[] = {
        {"k/plain", "k/plain"},
        {"k/nothing-yet", "k/nothing-yet"},
        {"k/relative", "k/real/top.top"},
        {"k/absolute", folder + "/k/plain"},
        {"k/chain", "k/real/top.top"},
        {"k/loop1", ""},
    };
    for (const Case &c : cases) {
        std::string target;
        errno = 0;
        const bool followed = utvonal_cel(c.path, &target);
        EXPECT_EQ(followed, !c.target.empty()) << c.path;
        if (followed)
            EXPECT_EQ(target, c.target) << c.path;
        else
            EXPECT_EQ(errno, ELOOP) << c.path;
    }
}

// A link whose target is as long as a link's target can be (4,095 bytes) is
// followed like any other of the player's own. (No file can be made beside
// a name that long, so it is only read.)
TEST_F(FileNames, LongestLinkTargetIsFollowed)
{
    write_file("t", HUNDRED_TO_TEN);
    std::string target;
    for (int i = 0; i < 2047; i++)
        target += "./";
    target += "t";
    ASSERT_EQ(target.size(), 4095u);
    ASSERT_EQ(symlink(target.c_str(), "top.top"), 0) << std::strerror(errno);
    Toplista t;
    kozos_mutat("top.top", t);
    EXPECT_EQ(entries(t), entries_of_text(HUNDRED_TO_TEN));
}


// The win of "UJ" with 85 where the list's place holds a link.
TEST_F(FileNames, WriteThroughLinks)
{
    const std::vector<WriteRow> rows = {
        {"link at the list's place", false, false, [] {
             mkdir("k/real", 0755);
             write_file("k/real/top.top", HUNDRED_TO_TEN);
             ASSERT_EQ(symlink("real/top.top", "k/top.top"), 0);
         }, true, 0, [] {
             struct stat st;
             ASSERT_EQ(lstat("k/top.top", &st), 0);
             EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
             EXPECT_EQ(read_file("k/real/top.top"), AFTER_UJ_85);
             EXPECT_EQ(names_in("k/real"), "top.top top.top.lock ");
             EXPECT_EQ(names_in("k"), "real top.top ");
         }},
        {"one-letter link", false, false, [] {
             write_file("k/t", HUNDRED_TO_TEN);
             ASSERT_EQ(symlink("t", "k/top.top"), 0);
         }, true, 0, [] { EXPECT_EQ(read_file("k/t"), AFTER_UJ_85); }},
        {"link to a target not there yet", false, false, [] {
             mkdir("k/real", 0755);
             ASSERT_EQ(symlink("real/top.top", "k/top.top"), 0);
         }, true, 0, [] {
             struct stat st;
             ASSERT_EQ(lstat("k/top.top", &st), 0);
             EXPECT_TRUE(S_ISLNK(st.st_mode));
             EXPECT_EQ(read_file("k/real/top.top").substr(0, 6), "UJ 85\n");
         }},
        {"another user's link at the list's place", true, true, [] {
             write_file("k/own", "secret\n");
             ASSERT_EQ(chown("k/own", 65534, 65534), 0);
             chmod("k/own", 0600);
             ASSERT_EQ(symlink("own", "k/top.top"), 0);
             ASSERT_EQ(lchown("k/top.top", OTHER_USER, OTHER_USER), 0);
         }, false, 1, [] {
             EXPECT_EQ(read_file("k/own"), "secret\n");
             EXPECT_EQ(names_in("k"), "own top.top ");
         }},
        {"leftover temporary files", false, false, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             write_file("k/top.top.tmp-AbC123", "A 1\n");
             write_file("k/top.top.tmp-Zz9Zz9", "A 1\n");
             write_file("k/top.top.tmp-toolong", "A 1\n");
             write_file("k/top.top.backup", "A 1\n");
             write_file("k/other.top.tmp-AbC123", "A 1\n");
             hold_during_write("k/top.top.tmp-Held00"); // a live writer's
         }, true, 0, [] {
             EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85);
             EXPECT_EQ(names_in("k"), "other.top.tmp-AbC123 top.top top.top.backup "
                                      "top.top.lock top.top.tmp-Held00 "
                                      "top.top.tmp-toolong ");
         }},
    };
    run_write_rows(folder, rows);
}

// Names made beside a file are the file's name, the mark and six letters or
// digits, a new one each time; only names of exactly that pattern are the
// file's, in its own folder.
TEST_F(FileNames, RandomNamesAndTheirPattern)
{
    std::set<std::string> names;
    for (int i = 0; i < 1000; i++) {
        const std::string name = utvonal_veletlen("k/top.top", FUGGO_JEL);
        const std::string prefix = std::string("k/top.top") + FUGGO_JEL;
        ASSERT_EQ(name.size(), prefix.size() + UTVONAL_BETUK) << name;
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
        EXPECT_TRUE(std::all_of(name.end() - UTVONAL_BETUK, name.end(),
                                [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); }))
            << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 1000u) << "a name came twice";

    ASSERT_EQ(mkdir("k", 0755), 0);
    for (const char *n : {"top.top.tmp-AbC123", "top.top.tmp-Zz9Zz9", "top.top.tmp-toolong", "top.top.tmp-abc12",
                          "top.top.tmp-ab_123", "top.top.tmp-ab.123", "top.top.backup", "other.top.tmp-AbC123"})
        write_file(std::string("k/") + n, "A 1\n");
    std::vector<std::string> found = utvonal_mintas("k/top.top", IDEIGLENES_JEL);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"k/top.top.tmp-AbC123", "k/top.top.tmp-Zz9Zz9"}));
    EXPECT_TRUE(utvonal_mintas("k/top.top", FUGGO_JEL).empty());
}

// Root's win follows the same rule as a player's: another user's link at the
// list's place is not followed, and the write says it failed.
TEST_F(FileNames, WholeListWriteDoesNotFollowAnotherUsersLink)
{
    std::string why;
    if (!other_user_possible(&why))
        GTEST_SKIP() << why;
    ASSERT_TRUE(remove_tree("k"));
    ASSERT_EQ(mkdir("k", 0777), 0);
    write_file("k/own", "secret\n");
    ASSERT_EQ(symlink("own", "k/top.top"), 0);
    ASSERT_EQ(lchown("k/top.top", OTHER_USER, OTHER_USER), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(kozos_frissit("k/top.top", "UJ", 85));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(read_file("k/own"), "secret\n");
    ASSERT_TRUE(remove_tree("k"));
}
