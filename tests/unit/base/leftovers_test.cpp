// The tests' own clean-up: a killed run's scratch folders go at the next
// start, a live run's stay, whoever looks.
#include "leftovers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A child process that makes a scratch folder under `base` (and so holds its
// claim) and waits; its pid and the folder.
struct Holder {
    pid_t pid = -1;
    std::string folder;
};
Holder hold_a_folder(const std::string &base)
{
    int p[2];
    if (pipe(p) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string f = make_scratch_folder(base, "akasztofa-leftover");
        (void)!write(p[1], f.c_str(), f.size() + 1);
        for (;;)
            pause();
    }
    close(p[1]);
    char name[4096] = {};
    for (std::size_t n = 0; n < sizeof name - 1 && read(p[0], name + n, 1) == 1 && name[n]; n++) {
    }
    close(p[0]);
    return {pid, name};
}

void end(const Holder &h)
{
    kill(h.pid, SIGKILL);
    waitpid(h.pid, nullptr, 0);
}

class Leftovers : public ::testing::Test {
protected:
    void SetUp() override
    {
        char t[] = "/tmp/akasztofa-leftovers-XXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        base = t;
    }
    void TearDown() override { remove_tree(base); }
    std::string base;
};

} // namespace

struct LeftoverCase {
    const char *label;
    bool holder_killed;   // the run that made the folder is gone
    bool kept;            // the next run's start leaves the folder
};

void PrintTo(const LeftoverCase &c, std::ostream *os) { *os << c.label; }

class LeftoverFolders : public Leftovers, public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(LeftoverFolders, AKilledRunsFolderGoesALiveRunsStays)
{
    const LeftoverCase &c = GetParam();
    const Holder h = hold_a_folder(base);
    ASSERT_FALSE(h.folder.empty());
    ASSERT_TRUE(fs::is_directory(h.folder));
    fs::create_directories(h.folder + "/game/Data");
    chmod((h.folder + "/game").c_str(), 0555); // read-only, as some tests leave it
    EXPECT_TRUE(claimed(h.folder + ".in-use"));
    if (c.holder_killed)
        end(h);
    EXPECT_EQ(claimed(h.folder + ".in-use"), !c.holder_killed);

    const std::string mine = make_scratch_folder(base, "akasztofa-leftover");
    EXPECT_EQ(fs::exists(h.folder), c.kept);
    EXPECT_EQ(fs::exists(h.folder + ".in-use"), c.kept);
    EXPECT_TRUE(fs::is_directory(mine));
    remove_scratch_folder(mine);
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_FALSE(fs::exists(mine + ".in-use"));
    if (!c.holder_killed)
        end(h);
}

INSTANTIATE_TEST_SUITE_P(Runs, LeftoverFolders,
                         ::testing::Values(LeftoverCase{"Killed", true, false}, LeftoverCase{"Live", false, true}),
                         [](const ::testing::TestParamInfo<LeftoverCase> &i) { return std::string(i.param.label); });

// A claim waits for another process's to end, and no longer than it was told.
TEST_F(Leftovers, AClaimWaitsForTheHolderAndNoLonger)
{
    const Holder h = hold_a_folder(base);
    const std::string lock = h.folder + ".in-use";
    EXPECT_FALSE(claim(lock));
    EXPECT_FALSE(claim_waiting(lock, 0.2));
    end(h);
    EXPECT_TRUE(claim_waiting(lock, 5));
    EXPECT_TRUE(claimed(lock));
    release_claim(lock);
    EXPECT_FALSE(fs::exists(lock));
}
