// The temporary files of a shared file's writers: their own alone, never
// waited for, and what killed writers left of them removed under the lock.
#include "toplist_files.h"

#include "csere.h"
#include "fajl.h"
#include "ideiglenes.h"
#include "kozos.h"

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

class TemporaryFiles : public ScratchFolderTest {};

} // namespace

// A temporary file is its writer's alone: 0600 whatever the umask (nobody
// else can open it, so nobody else can hold its lock), and locked. A name
// someone holds anyway (root may open it) is never waited for: it is
// removed and another one taken, IDEIGLENES_PROBAK times at most, and the
// write then fails with one line, the list as it was.
TEST_F(TemporaryFiles, TemporaryFilesAreTheWritersAloneAndNeverWaitedFor)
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
        Elvart expected{true, HUNDRED_TO_TEN};
        std::string other;
        std::string name;
        const int fd = ideiglenes_nyit("top.top", &name);
        const bool given_up = fd < 0 && errno == EWOULDBLOCK;
        const bool left = names_in(".") != "top.top ";
        return given_up && !left &&
               csere_ir("the top list", "top.top", "top.top", "UJ 85\n", expected, &other) == Csere::HIBA;
    });
    const std::string err = testing::internal::GetCapturedStderr();
    if (status == 3)
        GTEST_SKIP() << "no seccomp filters here (as under qemu-user): no lock can be made busy for the writer";
    EXPECT_EQ(status, 0) << "held names not given up, or one left behind\n" << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(read_file("top.top"), HUNDRED_TO_TEN);
    EXPECT_EQ(names_in("."), "top.top ");
}

// A writer killed in the middle leaves its temporary file; the next write
// under the lock removes every such leftover.
TEST_F(TemporaryFiles, KilledWritersLeftoversAreRemoved)
{
    Toplista t;
    write_file("top.top", HUNDRED_TO_TEN);
    kozos_mutat("top.top", t);
    int left = 0;
    for (int round = 0; round < 30 && left < 3; round++) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (std::freopen("/dev/null", "w", stderr) == nullptr)
                _exit(2);
            for (;;)
                write_list("top.top", t);
        }
        usleep(1000 + (round * 797) % 9000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        left = count_matching_names(".", temporary_pattern("top.top")) >= 3 ? 3 : 0;
    }
    // Leftovers are made by hand when the kills happened to miss every write.
    for (const char *n : {"top.top.tmp-aaaaaa", "top.top.tmp-bbbbbb", "top.top.tmp-cccccc"})
        write_file(n, "half");
    ASSERT_TRUE(kozos_frissit("top.top", "UJ", 85));
    EXPECT_EQ(names_in("."), "top.top top.top.lock ");
}

