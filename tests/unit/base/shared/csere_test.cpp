// The crash-safe replacement of the top list: the old list kept whole when
// a write fails or is killed, the owner, group and mode kept, and a writer
// that came first told of.
#include "toplist_files.h"

#include "csere.h"
#include "ideiglenes.h"
#include "kozos.h"
#include "utvonal.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <dirent.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FileReplace : public ScratchFolderTest {};

} // namespace

TEST_F(FileReplace, FailedWriteKeepsTheOldList)
{
    write_file("top.top", HUNDRED_TO_TEN);
    // A disk that fills up during the write: the file size limit stops it after a few bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit;
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit small = old_limit;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    // Standard error goes to a pipe meanwhile: the size limit applies to files only.
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const int old_stderr = dup(2);
    dup2(pipe_fds[1], 2);
    const bool written = kozos_frissit("top.top", "UJ", 1000);
    dup2(old_stderr, 2);
    close(old_stderr);
    close(pipe_fds[1]);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    char buf[512];
    const ssize_t n = read(pipe_fds[0], buf, sizeof buf);
    close(pipe_fds[0]);
    const std::string err(buf, n > 0 ? n : 0);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(written);
    EXPECT_EQ(read_file("top.top"), HUNDRED_TO_TEN);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("top.top"), std::string::npos);
    // No temporary file is left behind.
    EXPECT_EQ(count_matching_names(".", temporary_pattern("top.top")), 0);
    EXPECT_EQ(count_matching_names(".", "top.top." + std::string(UTVONAL_BETUK, '?')), 0);

    // A folder that does not exist: nothing to replace, one line, no crash.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(kozos_frissit("missing/top.top", "UJ", 1000));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing/top.top"), std::string::npos);
}

// A program killed at any moment of a write leaves either the old list or
// the new one, each whole.
TEST_F(FileReplace, AKilledWriteLeavesAWholeList)
{
    Toplista a, b;
    write_file("a.top", HUNDRED_TO_TEN);
    kozos_mutat("a.top", a);
    write_file("b.top", "ZOLI 9\nZOLI 8\nZOLI 7\nZOLI 6\nZOLI 5\nZOLI 4\nZOLI 3\nZOLI 2\nZOLI 1\nZOLI 0\n");
    kozos_mutat("b.top", b);
    const std::string a_text = read_file("a.top"), b_text = read_file("b.top");
    write_file("top.top", a_text);
    for (int round = 0; round < 30; round++) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (std::freopen("/dev/null", "w", stderr) == nullptr)
                _exit(2);
            for (int i = 0;; i++)
                write_list("top.top", i % 2 ? a : b);
        }
        usleep(1000 + (round * 797) % 9000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const std::string now = read_file("top.top");
        EXPECT_TRUE(now == a_text || now == b_text) << "round " << round << ":\n" << now;
    }
}


// The win of "UJ" with 85 in the list's folder as it may be found:
// read-only folders and lists, special files, other users' lists, a list
// with two names, the umask. (Links at the list's place and leftovers are
// the file names' tests; the lock and pending files are the lock's.)
TEST_F(FileReplace, WriteEnvironment)
{
    const std::vector<WriteRow> rows = {
        // The read-only folders are 0555: the player cannot write them,
        // whether the tests run as root (the write as "nobody") or as the owner.
        {"writable list in a read-only folder", false, true, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             write_file("k/top.top.lock", "");
             chmod("k/top.top", 0666);
             chmod("k/top.top.lock", 0644);
             chmod("k", 0555);
         }, true, 0, [] {
             EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85);
             EXPECT_EQ(mode_of("k/top.top"), 0666u);
             EXPECT_EQ(names_in("k"), "top.top top.top.lock ");
         }},
        // The old bytes are written over, then cut: a longer old list
        // must leave no tail behind the new one.
        {"longer CRLF list in a read-only folder", false, true, [] {
             write_file("k/top.top", "A 100\r\nB 90\r\nC 80\r\nD 70\r\nE 60\r\nF 50\r\nG 40\r\nH 30\r\n"
                                     "I 20\r\nJ 10\r\n");
             chmod("k/top.top", 0666);
             chmod("k", 0555);
         }, true, 0, [] { EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85); }},
        {"fifteen-line list in a read-only folder", false, true, [] {
             write_file("k/top.top", std::string(HUNDRED_TO_TEN) + "K 9\nL 8\nM 7\nN 6\nO 5\n");
             chmod("k/top.top", 0666);
             chmod("k", 0555);
         }, true, 0, [] { EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85); }},
        {"read-only list", false, true, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             chmod("k/top.top", 0444);
             chmod("k", 0777);
         }, false, 1, [] {
             EXPECT_EQ(read_file("k/top.top"), HUNDRED_TO_TEN);
             EXPECT_EQ(mode_of("k/top.top"), 0444u);
             EXPECT_EQ(names_in("k"), "top.top top.top.lock ");
         }},
        {"FIFO at the list's place", false, false, [] { ASSERT_EQ(mkfifo("k/top.top", 0666), 0); },
         false, 1, [] {
             struct stat st;
             ASSERT_EQ(lstat("k/top.top", &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
             EXPECT_EQ(names_in("k"), "top.top ") << "no lock beside something that is no list";
         }},
        {"link to a FIFO", false, false, [] {
             ASSERT_EQ(mkfifo("k/pipe", 0666), 0);
             ASSERT_EQ(symlink("pipe", "k/top.top"), 0);
         }, false, 1, [] {
             struct stat st;
             ASSERT_EQ(lstat("k/pipe", &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
             ASSERT_EQ(lstat("k/top.top", &st), 0);
             EXPECT_TRUE(S_ISLNK(st.st_mode));
         }},
        {"the list keeps its owner and group", true, false, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             ASSERT_EQ(chown("k/top.top", OTHER_USER, OTHER_GROUP), 0);
             chmod("k/top.top", 0664);
         }, true, 0, [] {
             struct stat st;
             ASSERT_EQ(stat("k/top.top", &st), 0);
             EXPECT_EQ(st.st_uid, OTHER_USER);
             EXPECT_EQ(st.st_gid, OTHER_GROUP);
             EXPECT_EQ(st.st_mode & 07777, 0664u);
             EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85);
         }},
        {"another owner, the player's group", true, false, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             ASSERT_EQ(chown("k/top.top", OTHER_USER, getgid()), 0);
             chmod("k/top.top", 0664);
         }, true, 0, [] {
             struct stat st;
             ASSERT_EQ(stat("k/top.top", &st), 0);
             EXPECT_EQ(st.st_uid, OTHER_USER);
             EXPECT_EQ(st.st_gid, getgid());
             EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85);
         }},
        // Another user's second name of a file is never read, and nothing is
        // made beside it.
        {"list with two names", false, false, [] {
             write_file("k/other", HUNDRED_TO_TEN);
             ASSERT_EQ(link("k/other", "k/top.top"), 0);
         }, false, 1, [] {
             Toplista t;
             kozos_mutat("k/top.top", t);
             EXPECT_EQ(entries(t), entries_of_text("")) << "read as a missing list";
             EXPECT_EQ(read_file("k/other"), HUNDRED_TO_TEN);
             EXPECT_EQ(names_in("k"), "other top.top ") << "nothing made beside it";
         }},
        {"new list by the umask, the old one keeps its mode", false, false, [] {
             write_file("k/old.top", HUNDRED_TO_TEN);
             chmod("k/old.top", 0604);
         }, true, 0, [] {
             EXPECT_EQ(mode_of("k/top.top"), 0640u);
             EXPECT_EQ(mode_of("k/old.top"), 0604u);
         }, [] {
             umask(027);
             return kozos_frissit("k/top.top", "UJ", 85) && kozos_frissit("k/old.top", "UJ", 85);
         }},
        // A shared folder (group-writable, set-group-ID): a new list is the
        // group's to write, whatever the maker's umask; a list that is there
        // keeps its mode. Elsewhere a new list has the umask's mode.
        {"new list in a shared folder is the group's", false, false, [] {
             write_file("k/old.top", HUNDRED_TO_TEN);
             chmod("k/old.top", 0644);
             ASSERT_EQ(chmod("k", 02775), 0);
         }, true, 0, [] {
             struct stat st, k;
             ASSERT_EQ(stat("k/top.top", &st), 0);
             ASSERT_EQ(stat("k", &k), 0);
             EXPECT_EQ(st.st_mode & 07777, 0664u);
             EXPECT_EQ(st.st_gid, k.st_gid);
             EXPECT_EQ(mode_of("k/top.top.lock"), 0660u);
             EXPECT_EQ(mode_of("k/old.top"), 0644u);
             EXPECT_EQ(read_file("k/top.top"), "UJ 85\nNEVTELEN 0\nNEVTELEN 0\nNEVTELEN 0\nNEVTELEN 0\n"
                                               "NEVTELEN 0\nNEVTELEN 0\nNEVTELEN 0\nNEVTELEN 0\nNEVTELEN 0\n");
         }, [] {
             umask(022);
             return kozos_frissit("k/top.top", "UJ", 85) && kozos_frissit("k/old.top", "UJ", 85);
         }},
        {"new list in a shared folder, umask 077", false, false, [] { ASSERT_EQ(chmod("k", 02775), 0); },
         true, 0, [] { EXPECT_EQ(mode_of("k/top.top"), 0660u); }, [] {
             umask(077);
             return kozos_frissit("k/top.top", "UJ", 85);
         }},
        {"new list in a set-group-ID folder the group may not write", false, false,
         [] { ASSERT_EQ(chmod("k", 02755), 0); }, true, 0, [] { EXPECT_EQ(mode_of("k/top.top"), 0644u); }, [] {
             umask(022);
             return kozos_frissit("k/top.top", "UJ", 85);
         }},
        {"new list in a group-writable folder without set-group-ID", false, false,
         [] { ASSERT_EQ(chmod("k", 0775), 0); }, true, 0, [] { EXPECT_EQ(mode_of("k/top.top"), 0644u); }, [] {
             umask(022);
             return kozos_frissit("k/top.top", "UJ", 85);
         }},
    };
    run_write_rows(folder, rows);
}

// A write that finds another writer's list where it read its own puts its
// text in place, but hands back what it displaced, and so does one that
// expected no file and finds one.
TEST_F(FileReplace, TellsWhenAnotherWriterCameFirst)
{
    write_file("top.top", "MAS 5\n");
    Elvart expected{true, "REGI 1\n"};
    std::string other;
    EXPECT_EQ(csere_ir("the list", "top.top", "top.top", "UJ 2\n", expected, &other), Csere::VALTOZOTT);
    EXPECT_EQ(other, "MAS 5\n");
    EXPECT_EQ(read_file("top.top"), "UJ 2\n");
    EXPECT_EQ(expected.tartalom, "UJ 2\n");
    EXPECT_EQ(csere_ir("the list", "top.top", "top.top", "UJ 3\n", expected, &other), Csere::KESZ);
    EXPECT_EQ(read_file("top.top"), "UJ 3\n");

    Elvart none{false, ""};
    EXPECT_EQ(csere_ir("the list", "top.top", "top.top", "UJ 4\n", none, &other), Csere::VALTOZOTT);
    EXPECT_EQ(other, "UJ 3\n");
    EXPECT_EQ(names_in("."), "top.top ");
}

// The whole-file read stops at its bound to the byte, within its first
// buffer and past it.
TEST_F(FileReplace, WholeFileReadStopsAtItsBound)
{
    const std::string long_file(10000, 'z');
    write_file("top.top", long_file);
    for (long long bound : {4LL, 5000LL}) {
        std::string start;
        bool there = false;
        ASSERT_TRUE(csere_olvas("top.top", bound, &start, &there));
        EXPECT_TRUE(there);
        EXPECT_EQ(start, long_file.substr(0, static_cast<std::size_t>(bound)));
    }
}

// Started with standard input closed, whatever the write opens gets
// descriptor 0 in turn: the lock, or, where the lock is refused (a folder in
// its place), the list itself. Nothing is left open afterwards.
TEST_F(FileReplace, WriteWithStandardInputClosedLeavesNothingOpen)
{
    write_file("top.top", HUNDRED_TO_TEN);
    for (const bool with_lock : {true, false}) {
        ASSERT_TRUE(remove_tree("top.top.lock"));
        if (!with_lock) {
            ASSERT_EQ(mkdir("top.top.lock", 0755), 0);
        }
        std::fflush(stderr);
        const pid_t p = fork();
        ASSERT_GE(p, 0);
        if (p == 0) {
            close(0);
            const bool ok = kozos_frissit("top.top", with_lock ? "UJ" : "UJABB", with_lock ? 85 : 95);
            _exit(!ok ? 2 : (fcntl(0, F_GETFD) != -1 ? 1 : 0));
        }
        int status = 0;
        ASSERT_EQ(waitpid(p, &status, 0), p);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << (with_lock ? "with the lock" : "with the lock refused") << ": 2: not written; 1: descriptor 0 left open";
    }
    EXPECT_EQ(read_file("top.top"), "A 100\nUJABB 95\nUJ 85\nD 70\nE 60\nF 50\nG 40\nH 30\nI 20\nJ 10\n");
    ASSERT_TRUE(remove_tree("top.top.lock"));
}



namespace {

// Runs `step` in a child process as "nobody" with `group` as its only
// supplementary group (as the test's own user, with its groups, when not
// root). The child's exit status: 0 when `step` was true.
int as_nobody_in_group(gid_t group, const std::function<bool()> &step)
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(20);
        if (geteuid() == 0 && (setgroups(1, &group) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        _exit(step() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A supplementary group of the user the writes run as ("nobody" in
// OTHER_GROUP as root; otherwise one of the test user's own), or -1.
gid_t supplementary_group()
{
    if (geteuid() == 0)
        return OTHER_GROUP;
    gid_t groups[64];
    const int n = getgroups(64, groups);
    for (int i = 0; i < n; i++)
        if (groups[i] != getegid())
            return groups[i];
    return static_cast<gid_t>(-1);
}

} // namespace

// The player's own lists, written as the player: one the player may not
// read is refused with one line and kept as it is (never replaced by a list
// of the new result alone); one whose group the player is in only as a
// supplementary group keeps that group when a win replaces it.
TEST_F(FileReplace, ThePlayersOwnListUnreadableOrInASupplementaryGroup)
{
    std::string why;
    if (geteuid() == 0 && !nobody_possible(&why))
        GTEST_SKIP() << why;
    const gid_t group = supplementary_group();
    chmod(folder.c_str(), 0755); // "nobody" must reach the folder below
    ASSERT_EQ(mkdir("k", 0777), 0);
    chmod("k", 0777);
    const uid_t player = geteuid() == 0 ? 65534 : geteuid();

    write_file("k/top.top", HUNDRED_TO_TEN);
    ASSERT_EQ(chown("k/top.top", player, static_cast<gid_t>(-1)), 0);
    chmod("k/top.top", 0200);
    testing::internal::CaptureStderr();
    const int unreadable = as_nobody_in_group(group, [] { return kozos_frissit("k/top.top", "UJ", 85); });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(unreadable, 1) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(mode_of("k/top.top"), 0200u);
    chmod("k/top.top", 0600);
    EXPECT_EQ(read_file("k/top.top"), HUNDRED_TO_TEN);
    ASSERT_TRUE(remove_tree("k/top.top"));

    if (group == static_cast<gid_t>(-1))
        GTEST_SKIP() << "the test's user is in no supplementary group";
    write_file("k/top.top", HUNDRED_TO_TEN);
    ASSERT_EQ(chown("k/top.top", player, group), 0);
    chmod("k/top.top", 0664);
    const int in_group = as_nobody_in_group(group, [] { return kozos_frissit("k/top.top", "UJ", 85); });
    EXPECT_EQ(in_group, 0);
    struct stat st;
    ASSERT_EQ(stat("k/top.top", &st), 0);
    EXPECT_EQ(st.st_uid, player);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85);
    EXPECT_TRUE(remove_tree("k"));
}

namespace {

// What a write on a full disk left: its result, and the list's mode, the
// names in its folder and its content afterwards.
struct FullDiskResult {
    int status = -1; // -1: no file system of its own could be made here
    std::string report;
};

// In a child process with a file system of its own (tmpfs with `options`)
// as its current folder: `set_up`, then the disk filled up (`inodes`: every
// inode taken, else every block), then `step`, whose result (an int) goes
// first into the report, followed by "mode names" of top.top and its content.
FullDiskResult on_a_full_disk(const char *options, bool inodes, const std::function<void()> &set_up,
                              const std::function<int()> &step)
{
    int out[2];
    FullDiskResult r;
    if (pipe(out) != 0)
        return r;
    std::fflush(stderr);
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    const pid_t p = fork();
    if (p == 0) {
        alarm(20);
        close(out[0]);
        // As an ordinary user a user namespace of its own gives the mount;
        // root needs only a mount namespace. Both go with the child.
        const auto map = [](const char *file, const std::string &line) {
            const int fd = open(file, O_WRONLY);
            const bool ok = fd >= 0 && write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
            if (fd >= 0)
                close(fd);
            return ok;
        };
        if (uid != 0) {
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
                !map("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
                !map("/proc/self/setgroups", "deny") ||
                !map("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
                _exit(77);
        } else if (unshare(CLONE_NEWNS) != 0) {
            _exit(77);
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || mkdir("full", 0755) != 0 ||
            mount("akasztofa-test", "full", "tmpfs", 0, options) != 0 || chdir("full") != 0)
            _exit(77);
        set_up();
        if (inodes) {
            for (int i = 0;; i++) {
                const int fd = open(("filler" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                if (fd < 0)
                    break;
                close(fd);
            }
        } else {
            const int fd = open("filler", O_WRONLY | O_CREAT | O_EXCL, 0600);
            const std::string block(4096, 'x');
            while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
            }
            // Any room left below a block goes too.
            while (fd >= 0 && write(fd, "x", 1) > 0) {
            }
        }
        const int result = step();
        std::string names;
        DIR *d = opendir(".");
        std::vector<std::string> seen;
        while (const dirent *e = d ? readdir(d) : nullptr)
            if (std::string(e->d_name).rfind("filler", 0) != 0 && e->d_name[0] != '.')
                seen.push_back(e->d_name);
        if (d)
            closedir(d);
        std::sort(seen.begin(), seen.end());
        for (const std::string &n : seen)
            names += n + " ";
        char mode[16];
        std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(mode_of("top.top")));
        const std::string report = std::to_string(result) + "\n" + mode + " " + names + "\n" + read_file("top.top");
        (void)!write(out[1], report.data(), report.size());
        std::fflush(stderr);
        _exit(0);
    }
    close(out[1]);
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        r.report.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = -1;
    waitpid(p, &status, 0);
    r.status = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
    return r;
}

} // namespace

// A full disk (no block or no inode left) still takes a result that fits in
// the list as it stands: the list is rewritten in place, under the same
// checks as in a folder the player may not write; a list that changed since
// it was read is handed back for another try, not written over. What does
// not fit, and a list not there yet, fail with one line, the list kept.
TEST_F(FileReplace, AFullDiskRewritesTheListInPlaceWhereItFits)
{
    struct Case {
        const char *label;
        const char *options;
        bool inodes;
        const char *list; // nullptr: none
        std::function<int()> step;
        std::string report; // what on_a_full_disk reports
        int stderr_lines;
    };
    const auto win = [] { return kozos_frissit("top.top", "UJ", 85) ? 1 : 0; };
    const std::string big(8192, 'x');
    const Case cases[] = {
        {"no block left", "size=64k", false, HUNDRED_TO_TEN, win,
         std::string("1\n640 top.top top.top.lock \n") + AFTER_UJ_85, 0},
        {"no inode left", "size=1m,nr_inodes=16", true, HUNDRED_TO_TEN, win,
         std::string("1\n640 top.top \n") + AFTER_UJ_85, 0},
        {"no list yet", "size=64k", false, nullptr, win, "0\n0 top.top.lock \n", 1},
        {"more than the list holds", "size=64k", false, HUNDRED_TO_TEN,
         [big] {
             Elvart expected{true, HUNDRED_TO_TEN};
             std::string other;
             return static_cast<int>(csere_ir("the top list", "top.top", "top.top", big, expected, &other));
         },
         "1\n640 top.top \n" + std::string(HUNDRED_TO_TEN), 1},
        {"another writer changed it since it was read", "size=64k", false, "MAS 5\n",
         [] {
             Elvart expected{true, "REGI 1\n"};
             std::string other;
             const Csere c = csere_ir("the top list", "top.top", "top.top", "UJ 2\n", expected, &other);
             return c == Csere::VALTOZOTT && other == "MAS 5\n" ? 2 : 0;
         },
         "2\n640 top.top \nMAS 5\n", 0},
        {"in place where the list is as it was read", "size=64k", false, "REGI 1\n",
         [] {
             Elvart expected{true, "REGI 1\n"};
             std::string other;
             return static_cast<int>(csere_ir("the top list", "top.top", "top.top", "UJ 2\n", expected, &other));
         },
         "0\n640 top.top \nUJ 2\n", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        testing::internal::CaptureStderr();
        const FullDiskResult r = on_a_full_disk(c.options, c.inodes, [&c] {
            if (c.list) {
                write_file("top.top", c.list);
                chmod("top.top", 0640);
            }
        }, c.step);
        const std::string err = testing::internal::GetCapturedStderr();
        if (r.status != 0 && r.report.empty())
            GTEST_SKIP() << "no file system of the test's own here (needs root or user namespaces): no disk to fill";
        EXPECT_EQ(r.report, c.report) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.stderr_lines) << err;
        ASSERT_TRUE(remove_tree("full"));
    }
}
