// The names a shared file's writers use: where the list really is (links
// followed only where they can be trusted), the random names of the files
// made beside it, and the leftovers of killed writers.
#include "toplist_files.h"

#include "file_names.h"
#include "file_replace.h"
#include "lock.h"
#include "toplist.h"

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

// A temporary file is its writer's alone: 0600 whatever the umask (nobody
// else can open it, so nobody else can hold its lock), and locked. A name
// someone holds anyway (root may open it) is never waited for: it is
// removed and another one taken, IDEIGLENES_PROBAK times at most, and the
// write then fails with one line, the list as it was.
TEST_F(FileNames, TemporaryFilesAreTheWritersAloneAndNeverWaitedFor)
{
    const mode_t old_umask = umask(022);
    for (const mode_t mask : {000, 022, 077}) {
        umask(mask);
        std::string name;
        Leiro fd;
        fd.fd = ideiglenes_nyit("top.top", &name);
        ASSERT_GE(fd.fd, 0);
        EXPECT_EQ(mode_of(name), 0600u) << "umask " << std::oct << mask;
        Leiro other;
        other.fd = open(name.c_str(), O_RDONLY);
        ASSERT_GE(other.fd, 0);
        EXPECT_NE(flock(other.fd, LOCK_SH | LOCK_NB), 0) << "the writer does not hold its file";
        unlink(name.c_str());
    }
    umask(old_umask);

    write_file("top.top", HUNDRED_TO_TEN);
    testing::internal::CaptureStderr();
    // Every flock fails as when another process holds the file.
    const int status = run_with_syscall_failing(SYS_flock, EWOULDBLOCK, [] {
        std::string name;
        const int fd = ideiglenes_nyit("top.top", &name);
        const bool given_up = fd < 0 && errno == EWOULDBLOCK;
        const bool left = names_in(".") != "top.top ";
        return given_up && !left &&
               fajl_csere("the top list", "top.top", "top.top", "UJ 85\n", nullptr, nullptr) == Csere::HIBA;
    });
    const std::string err = testing::internal::GetCapturedStderr();
    if (status == 3)
        GTEST_SKIP() << "no seccomp filters here (as under qemu-user): no lock can be made busy for the writer";
    EXPECT_EQ(status, 0) << "held names not given up, or one left behind\n" << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(read_file("top.top"), HUNDRED_TO_TEN);
    EXPECT_EQ(names_in("."), "top.top ");
}

TEST_F(FileNames, FolderOfAPath)
{
    struct Case {
        const char *path, *folder;
    };
    const Case cases[] = {
        {"top.top", "."}, {"k/top.top", "k"}, {"/top.top", "/"}, {"/a/b/top.top", "/a/b"}, {"./top.top", "."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mappaja(c.path), c.folder) << c.path;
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
        const bool followed = cel_utvonal(c.path, &target);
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
    toplista_olvas("top.top", t);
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
        const std::string name = veletlen_nev("k/top.top", FUGGO_JEL);
        const std::string prefix = std::string("k/top.top") + FUGGO_JEL;
        ASSERT_EQ(name.size(), prefix.size() + IDEIGLENES_BETUK) << name;
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
        EXPECT_TRUE(std::all_of(name.end() - IDEIGLENES_BETUK, name.end(),
                                [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); }))
            << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 1000u) << "a name came twice";

    ASSERT_EQ(mkdir("k", 0755), 0);
    for (const char *n : {"top.top.tmp-AbC123", "top.top.tmp-Zz9Zz9", "top.top.tmp-toolong", "top.top.tmp-abc12",
                          "top.top.tmp-ab_123", "top.top.tmp-ab.123", "top.top.backup", "other.top.tmp-AbC123"})
        write_file(std::string("k/") + n, "A 1\n");
    std::vector<std::string> found = mintas_fajlok("k/top.top", IDEIGLENES_JEL);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"k/top.top.tmp-AbC123", "k/top.top.tmp-Zz9Zz9"}));
    EXPECT_TRUE(mintas_fajlok("k/top.top", FUGGO_JEL).empty());
}

// A writer killed in the middle leaves its temporary file; the next write
// under the lock removes every such leftover.
TEST_F(FileNames, KilledWritersLeftoversAreRemoved)
{
    Toplista t;
    write_file("top.top", HUNDRED_TO_TEN);
    toplista_olvas("top.top", t);
    int left = 0;
    for (int round = 0; round < 30 && left < 3; round++) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (std::freopen("/dev/null", "w", stderr) == nullptr)
                _exit(2);
            for (;;)
                toplista_ir("top.top", t);
        }
        usleep(1000 + (round * 797) % 9000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        left = count_matching_names(".", temporary_pattern("top.top")) >= 3 ? 3 : 0;
    }
    // Leftovers are made by hand when the kills happened to miss every write.
    for (const char *n : {"top.top.tmp-aaaaaa", "top.top.tmp-bbbbbb", "top.top.tmp-cccccc"})
        write_file(n, "half");
    ASSERT_TRUE(toplista_frissit("top.top", "UJ", 85));
    EXPECT_EQ(names_in("."), "top.top top.top.lock ");
}

// Writing a whole list follows the same rule as an update: another user's
// link at the list's place is not followed, and the write says it failed.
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
    Toplista t;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(toplista_ir("k/top.top", t));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(read_file("k/own"), "secret\n");
    ASSERT_TRUE(remove_tree("k"));
}
