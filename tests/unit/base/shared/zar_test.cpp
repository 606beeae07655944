// The lock beside the top list that copies of the game take turns under,
// and the pending files in which a copy that could not wait for it leaves
// its result: who may hold the lock, which pending files count, and that
// every result lands in the list in the end.
#include "toplist_files.h"

#include "kozos.h"
#include "zar.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Lock : public ScratchFolderTest {};

// Folder "k" sticky and open to all, a list all may write, and another
// user's waiting result "MASIK 45" in it.
void others_pending_in_sticky_folder()
{
    chmod("k", 01777);
    write_file("k/top.top", HUNDRED_TO_TEN);
    chmod("k/top.top", 0666);
    write_file("k/top.top.pending-Other1", "MASIK 45\n");
    chmod("k/top.top.pending-Other1", 0666);
    ASSERT_EQ(chown("k/top.top.pending-Other1", OTHER_USER, OTHER_GROUP), 0);
}

} // namespace

// Two copies of the game recording at the same moment: both results are placed.
TEST_F(Lock, TwoCopiesAtOnceBothEnter)
{
    for (int round = 0; round < 40; round++) {
        write_file("top.top", HUNDRED_TO_TEN);
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t children[2];
        for (int g = 0; g < 2; g++) {
            children[g] = fork();
            ASSERT_GE(children[g], 0);
            if (children[g] == 0) {
                close(start[1]);
                char c;
                (void)!read(start[0], &c, 1); // both start when the pipe closes
                _exit(kozos_frissit("top.top", g ? "MASIK" : "EGYIK", g ? 45 : 85) ? 0 : 1);
            }
        }
        close(start[0]);
        close(start[1]);
        for (pid_t p : children) {
            int status = -1;
            waitpid(p, &status, 0);
            EXPECT_EQ(status, 0);
        }
        const std::vector<Entry> v = entries_of_file(read_file("top.top"));
        EXPECT_EQ(v[2], (Entry{"EGYIK", 85})) << "round " << round;
        EXPECT_EQ(v[6], (Entry{"MASIK", 45})) << "round " << round;
    }
}

// The win of "UJ" with 85 where the lock is busy or odd, or where pending
// results of others wait beside the list.
TEST_F(Lock, WriteEnvironment)
{
    const std::vector<WriteRow> rows = {
        // The result waits beside the list for the lock's holder.
        {"busy lock", false, false, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             hold_during_write("k/top.top.lock");
         }, true, 1, [] {
             EXPECT_EQ(read_file("k/top.top"), HUNDRED_TO_TEN);
             EXPECT_EQ(pending_results("k"), "UJ 85\n");
         }},
        {"busy, read-only lock file", false, true, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             chmod("k/top.top", 0666);
             chmod("k", 0777);
             hold_during_write("k/top.top.lock");
             chmod("k/top.top.lock", 0444);
         }, true, 1, [] {
             EXPECT_EQ(read_file("k/top.top"), HUNDRED_TO_TEN);
             EXPECT_EQ(pending_results("k"), "UJ 85\n");
             EXPECT_EQ(mode_of(pending_paths("k/top.top").at(0)), 0666u) << "the list's own mode";
         }},
        // No pending result can be left in a folder this user may not write.
        {"busy lock in a read-only folder", false, true, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             chmod("k/top.top", 0666);
             hold_during_write("k/top.top.lock");
             chmod("k", 0555);
         }, true, 1, [] {
             EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85);
             EXPECT_EQ(names_in("k"), "top.top top.top.lock ");
         }},
        {"FIFO at the lock's place", false, false, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             ASSERT_EQ(mkfifo("k/top.top.lock", 0666), 0);
         }, true, 1, [] { EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85); }},
        {"another user's link at the lock's place", true, true, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             chmod("k/top.top", 0666);
             ASSERT_EQ(symlink("planted", "k/top.top.lock"), 0);
             ASSERT_EQ(lchown("k/top.top.lock", OTHER_USER, OTHER_USER), 0);
         }, true, 1, [] {
             EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85);
             EXPECT_EQ(names_in("k"), "top.top top.top.lock ") << "nothing made through the link";
         }},
        // A player who may make files in the folder but not write the list
        // cannot put a result into it through a pending file.
        {"a stranger's pending result", true, false, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             chmod("k/top.top", 0644);
             write_file("k/top.top.pending-Fake01", "CSALO 999\n");
             ASSERT_EQ(chown("k/top.top.pending-Fake01", OTHER_USER, OTHER_GROUP), 0);
         }, true, 0, [] {
             EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85);
             EXPECT_EQ(names_in("k"), "top.top top.top.lock top.top.pending-Fake01 ");
         }},
        {"another player's pending result in a list all may write", true, false, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             chmod("k/top.top", 0666);
             write_file("k/top.top.pending-Other1", "MASIK 45\n");
             ASSERT_EQ(chown("k/top.top.pending-Other1", OTHER_USER, OTHER_GROUP), 0);
         }, true, 0, [] {
             EXPECT_EQ(read_file("k/top.top"),
                       "A 100\nB 90\nUJ 85\nD 70\nE 60\nF 50\nMASIK 45\nH 30\nI 20\nJ 10\n");
             EXPECT_EQ(names_in("k"), "top.top top.top.lock ");
         }},
    };
    run_write_rows(folder, rows);
}

// Files that other players leave beside the list: pending results and
// locks of their own.
TEST_F(Lock, OtherPlayersFiles)
{
    const std::vector<WriteRow> rows = {
        // A second name of a private file: never read, never touched.
        {"pending result with two names", false, false, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             write_file("k/secret", "PIN 4821\n");
             chmod("k/secret", 0600);
             ASSERT_EQ(link("k/secret", "k/top.top.pending-Secret"), 0);
         }, true, 1, [] {
             EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85);
             EXPECT_EQ(read_file("k/secret"), "PIN 4821\n");
             EXPECT_EQ(read_file("k/top.top.pending-Secret"), "PIN 4821\n");
         }},
        // In a sticky folder "nobody" may not remove another user's file: it
        // is neither entered (it would be entered at every win) nor emptied.
        {"pending result that cannot be removed", true, true, others_pending_in_sticky_folder, true, 0, [] {
             EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85);
             EXPECT_EQ(read_file("k/top.top.pending-Other1"), "MASIK 45\n");
         }},
        // Root may remove anything, also in another user's sticky folder:
        // another user's result is entered, and its file goes.
        {"root in another user's sticky folder", true, false, [] {
             others_pending_in_sticky_folder();
             ASSERT_EQ(chown("k", OTHER_USER, OTHER_GROUP), 0);
         }, true, 0, [] {
             EXPECT_EQ(read_file("k/top.top"), "A 100\nB 90\nUJ 85\nD 70\nE 60\nF 50\nMASIK 45\nH 30\nI 20\nJ 10\n");
             EXPECT_EQ(names_in("k"), "top.top top.top.lock ");
         }},
        // A new lock may be opened only by those who may write the list.
        {"a new lock for the list's writers", false, false, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             chmod("k/top.top", 0664);
         }, true, 0, [] {
             EXPECT_EQ(mode_of("k/top.top.lock"), 0660u);
             EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85);
         }},
        // A lock of a user who may not write the list (who could hold it) is
        // not waited on: the list is written without it.
        {"a stranger's lock", true, false, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             chmod("k/top.top", 0644);
             write_file("k/top.top.lock", "");
             chmod("k/top.top.lock", 0600);
             ASSERT_EQ(chown("k/top.top.lock", OTHER_USER, OTHER_GROUP), 0);
         }, true, 1, [] { EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85); }},
        // A lock of the player's own from before (0644) is mended, not refused.
        {"the player's own old lock", false, false, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             chmod("k/top.top", 0664);
             write_file("k/top.top.lock", "");
             chmod("k/top.top.lock", 0644);
         }, true, 0, [] {
             EXPECT_EQ(mode_of("k/top.top.lock"), 0660u);
             EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85);
         }},
        {"a lock anyone may open", true, false, [] {
             write_file("k/top.top", HUNDRED_TO_TEN);
             chmod("k/top.top", 0664);
             write_file("k/top.top.lock", "");
             chmod("k/top.top.lock", 0644);
             ASSERT_EQ(chown("k/top.top.lock", OTHER_USER, getgid()), 0);
         }, true, 1, [] { EXPECT_EQ(read_file("k/top.top"), AFTER_UJ_85); }},
    };
    run_write_rows(folder, rows);
}

// A copy that finds the lock held for too long leaves its result beside the
// list; whoever takes the lock next enters it, before its own.
TEST_F(Lock, ABusyLocksResultIsEnteredLater)
{
    write_file("top.top", HUNDRED_TO_TEN);
    const pid_t holder = hold_lock("top.top.lock");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(kozos_frissit("top.top", "UJ", 85));
    EXPECT_TRUE(kozos_frissit("top.top", "UJABB", 95));
    const std::string err = testing::internal::GetCapturedStderr();
    release(holder);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_EQ(read_file("top.top"), HUNDRED_TO_TEN);
    EXPECT_EQ(pending_results("."), "UJ 85\nUJABB 95\n");

    ASSERT_TRUE(kozos_frissit("top.top", "MASIK", 45));
    EXPECT_EQ(read_file("top.top"),
              "A 100\nUJABB 95\nUJ 85\nD 70\nE 60\nF 50\nMASIK 45\nH 30\nI 20\nJ 10\n");
    EXPECT_EQ(names_in("."), "top.top top.top.lock ");
}

// A file system (or kernel) without renameat2's flags answers EINVAL: a
// result that waits for a held lock still lands (by a hard link), and the
// next update still takes it in (by a plain rename under the lock). A child
// process runs each update with flagged renameat2 calls refused by a seccomp
// filter, as such a system would refuse them; a plain rename (renameat2
// without flags on arm64 and riscv64, which have no other) still works.
TEST_F(Lock, WithoutRenameat2ResultsStillLand)
{
    constexpr int RENAMEAT2_FLAGS = 4; // the index of renameat2's flags argument
    if (run_with_syscall_failing(SYS_renameat2, EINVAL, [] { return true; }, RENAMEAT2_FLAGS) == 3)
        GTEST_SKIP() << "no seccomp filter can be installed here (qemu-user or a kernel without seccomp)";
    const auto update_without_renameat2 = [](const char *name, int score) {
        return run_with_syscall_failing(SYS_renameat2, EINVAL, [=] { return kozos_frissit("top.top", name, score); },
                                        RENAMEAT2_FLAGS);
    };
    write_file("top.top", HUNDRED_TO_TEN);
    const pid_t holder = hold_lock("top.top.lock");
    testing::internal::CaptureStderr();
    const int waiting = update_without_renameat2("UJ", 85);
    const std::string err = testing::internal::GetCapturedStderr();
    release(holder);
    EXPECT_EQ(waiting, 0) << "exit status 1: the waiting result was reported lost; 3: no seccomp here\n" << err;
    EXPECT_EQ(pending_results("."), "UJ 85\n");

    EXPECT_EQ(update_without_renameat2("MASIK", 45), 0);
    EXPECT_EQ(read_file("top.top"),
              "A 100\nB 90\nUJ 85\nD 70\nE 60\nF 50\nMASIK 45\nH 30\nI 20\nJ 10\n");
    EXPECT_EQ(names_in("."), "top.top top.top.lock ");
}

// A lock that is no regular file is refused, and the descriptor opened to
// find that out is not left open: the game may refuse it at every win.
TEST_F(Lock, ARefusedLockIsNotLeftOpen)
{
    struct Case {
        const char *label;
        std::function<int()> make;
    };
    const Case cases[] = {
        {"FIFO", [] { return mkfifo("top.top.lock", 0666); }},
        {"folder", [] { return mkdir("top.top.lock", 0755); }},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(remove_tree("top.top.lock"));
        ASSERT_EQ(c.make(), 0) << c.label;
        const int before = open_descriptors();
        testing::internal::CaptureStderr();
        Zar z;
        EXPECT_EQ(zar_var("the top list", "top.top", z, 0), ZarAllapot::NINCS) << c.label;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.label << ": " << err;
        EXPECT_EQ(open_descriptors(), before) << c.label;
    }
    ASSERT_TRUE(remove_tree("top.top.lock"));
}

// Started with standard input closed, the lock may get descriptor 0: it is
// still let go, so the next update takes it at once.
TEST_F(Lock, LockOnDescriptorZero)
{
    const pid_t p = fork();
    ASSERT_GE(p, 0);
    if (p == 0) {
        close(0);
        {
            Zar z;
            if (zar_var("the top list", "top.top", z, 0) != ZarAllapot::ZARVA || z.fd != 0)
                _exit(2);
        }
        Zar z2;
        _exit(zar_var("the top list", "top.top", z2, 0) == ZarAllapot::ZARVA ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(p, &status, 0), p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the lock did not get descriptor 0; 1: it was not let go";
}

// Without a list the lock takes its writers' bits of the list that will be
// made beside it: the umask's mode, in a group-writable set-group-ID folder
// also the group's, so that no one who may not write that list can hold it.
TEST_F(Lock, NewLockWithoutAListTakesItsWritersBits)
{
    const mode_t old_umask = umask(022);
    struct Case {
        mode_t folder, mask, lock;
    };
    const Case cases[] = {
        {0755, 022, 0600}, {0775, 002, 0660}, {0755, 077, 0600}, {0777, 000, 0666},
        {02775, 022, 0660}, {02755, 022, 0600}, {0775, 022, 0600},
    };
    ASSERT_EQ(mkdir("k", 0755), 0);
    for (const Case &c : cases) {
        ASSERT_EQ(chmod("k", c.folder), 0);
        umask(c.mask);
        ASSERT_TRUE(remove_tree("k/top.top.lock"));
        {
            Zar z;
            ASSERT_EQ(zar_var("the top list", "k/top.top", z, 0), ZarAllapot::ZARVA);
        }
        EXPECT_EQ(mode_of("k/top.top.lock"), c.lock) << std::oct << "folder " << c.folder << ", umask " << c.mask;
    }
    umask(old_umask);
    ASSERT_TRUE(remove_tree("k"));
}

// A lock let go within the wait is waited for: the result goes into the
// list, not beside it. The wait sleeps between its tries.
TEST_F(Lock, ALockLetGoWithinTheWaitIsWaitedForAsleep)
{
    write_file("top.top", HUNDRED_TO_TEN);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = open("top.top.lock", O_RDWR | O_CREAT, 0644);
        flock(fd, LOCK_EX);
        (void)!write(ready[1], "x", 1);
        usleep(400 * 1000);
        _exit(0); // the lock goes with the process
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    close(ready[1]);
    rusage before, after;
    getrusage(RUSAGE_CHILDREN, &before);
    const auto t0 = std::chrono::steady_clock::now();
    const int status = run_in_child(false, [] { return kozos_frissit("top.top", "UJ", 85); });
    const double wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    getrusage(RUSAGE_CHILDREN, &after);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file("top.top"), AFTER_UJ_85);
    EXPECT_EQ(pending_results("."), "") << "the result was left beside the list";
    // Each try that finds the lock taken sleeps once: a few dozen sleeps,
    // at most one every 5 ms of the measured wait, not thousands.
    const long sleeps = after.ru_nvcsw - before.ru_nvcsw;
    EXPECT_LT(sleeps, wall_ms / 5) << "the wait of " << wall_ms << " ms slept " << sleeps << " times";
    ASSERT_TRUE(remove_tree("top.top.lock"));
}
