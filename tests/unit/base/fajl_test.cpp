// Opening and reading a file the game reads: what may be opened (regular
// files only, never after a wait), and the one read loop.
#include "scratch_folder.h"

#include "fajl.h"
#include "olvaso.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Files : public ScratchFolderTest {};

void ignore_signal(int) {}

} // namespace

// Only a regular file opens, and never after a wait: a FIFO with no writer
// would block a plain open until one came. Each open runs in a child that
// an alarm ends, so that a blocking open fails instead of hanging the tests.
TEST_F(Files, OpensRegularFilesOnlyAndNeverWaits)
{
    write_file("plain", "hello");
    ASSERT_EQ(symlink("plain", "link"), 0);
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    ASSERT_EQ(mkdir("folder", 0755), 0);
    ASSERT_EQ(symlink("/dev/zero", "zero"), 0);
    struct Case {
        const char *path;
        Link link;
        int error; // 0: opens
    };
    const Case cases[] = {
        {"plain", Link::KOVET, 0},          {"link", Link::KOVET, 0},
        {"missing", Link::KOVET, ENOENT},   {"fifo", Link::KOVET, EINVAL},
        {"folder", Link::KOVET, EINVAL},    {"zero", Link::KOVET, EINVAL},
        // The files of a shared folder: a link there is refused, whatever it names.
        {"plain", Link::NEM_KOVET, 0},      {"link", Link::NEM_KOVET, ELOOP},
        {"fifo", Link::NEM_KOVET, EINVAL},
    };
    for (const Case &c : cases) {
        // 0: as wanted; 1: opened what it should refuse; 2: refused what it
        // should open, or another errno; 3: the status is not the file's;
        // 4: a descriptor left open; 5: the stream differs.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(5);
            const int before = open_descriptors();
            struct stat st;
            errno = 0;
            const int fd = fajl_nyit(c.path, &st, c.link);
            const int err = errno;
            if (c.error != 0 && fd >= 0)
                _exit(1);
            if (c.error == 0 && fd < 0)
                _exit(2);
            if (c.error != 0 && err != c.error)
                _exit(2);
            if (fd >= 0 && (!S_ISREG(st.st_mode) || st.st_size != 5))
                _exit(3);
            if (fd >= 0)
                close(fd);
            if (open_descriptors() != before)
                _exit(4);
            std::FILE *f = c.link == Link::KOVET ? olvaso_nyit(c.path) : nullptr;
            if (c.link == Link::KOVET && (f != nullptr) != (c.error == 0))
                _exit(5);
            if (f)
                std::fclose(f);
            _exit(open_descriptors() == before ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const char *how = c.link == Link::KOVET ? " (a link followed)" : " (no link followed)";
        ASSERT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << c.path << how << ": the open blocked";
        ASSERT_TRUE(WIFEXITED(status)) << c.path << how;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.path << how << " (see the codes above)";
    }
}

// A read of n bytes gives fewer only at the end of the file: not when the
// bytes come in pieces, nor when a signal interrupts the wait for the next
// piece. The bounded read of a whole file stops at its bound to the byte.
TEST_F(Files, ReadsUpToTheCountAcrossPiecesAndSignals)
{
    struct sigaction handler {}, old_handler;
    handler.sa_handler = ignore_signal; // no SA_RESTART: the wait ends with EINTR
    ASSERT_EQ(sigaction(SIGUSR1, &handler, &old_handler), 0);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        close(fds[0]);
        (void)!write(fds[1], "abc", 3);
        usleep(50 * 1000);
        kill(getppid(), SIGUSR1);
        usleep(50 * 1000);
        (void)!write(fds[1], "def", 3);
        _exit(0);
    }
    close(fds[1]);
    char buf[10] = {};
    const ssize_t n = fajl_olvas(fds[0], buf, sizeof buf);
    close(fds[0]);
    waitpid(writer, nullptr, 0);
    sigaction(SIGUSR1, &old_handler, nullptr);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), "abcdef");

    const std::string long_file(10000, 'z');
    write_file("long", long_file);
    for (long long bound : {4LL, 4096LL, 5000LL, 20000LL}) {
        Leiro fd;
        fd.fd = open("long", O_RDONLY);
        ASSERT_GE(fd.fd, 0);
        std::string got;
        ASSERT_TRUE(fajl_mind_olvas(fd.fd, bound, &got)) << bound;
        EXPECT_EQ(got, long_file.substr(0, static_cast<std::size_t>(bound))) << bound;
    }
}
