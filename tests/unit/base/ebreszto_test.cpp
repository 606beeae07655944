// The wake-up channel: a wake-up given before anyone sleeps is kept until it
// is taken, taking it never waits, and the channel does not leak into
// programs started from the game.
#include "ebreszto.h"

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Would a sleep on fd end at once?
bool pending(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

} // namespace

TEST(WakeUpChannel, AWakeUpIsKeptUntilTaken)
{
    const int fd = ebreszto_nyit();
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(pending(fd)) << "a new channel";
    ebreszto_jelez(fd);
    ebreszto_jelez(fd);
    ebreszto_jelez(fd);
    EXPECT_TRUE(pending(fd)) << "wake-ups given before the sleep";
    ebreszto_urit(fd);
    EXPECT_FALSE(pending(fd)) << "taken all at once";
    ebreszto_jelez(fd);
    EXPECT_TRUE(pending(fd)) << "a wake-up after the last was taken";
    ebreszto_urit(fd);
    ebreszto_jelez(-1); // no channel: nothing happens
    EXPECT_FALSE(pending(fd));
    close(fd);
}

// Taking the wake-ups of an empty channel returns at once (in a child that
// an alarm ends, so that a wait fails instead of hanging the tests), and a
// program started from the game does not inherit the channel.
TEST(WakeUpChannel, TakingNeverWaitsAndExecClosesIt)
{
    const int fd = ebreszto_nyit();
    ASSERT_GE(fd, 0);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "left open across exec";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(5);
        ebreszto_urit(fd);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "taking waited on an empty channel";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(fd);
}
