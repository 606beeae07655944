// Two copies of the game on one top list, one of them stalled at a step of
// its write (the real program under strace, which holds one system call for
// a few seconds) while the other wins and records. Once both have finished,
// both results must be in the list.
#include "game_view.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace e2e {
namespace {

// Chosen so that both results enter the list, in different places,
// whichever is placed first: 200 beats 175, 150 beats 100.
const char *const TOP = "ANNA 300\nBELA 175\nCILI 100\n";
const char *const BOTH_IN = "ANNA 300\nNEVTELEN 200\nNEVTELEN 150\n";

// A second word, so that the other copy scores 200 where "kutya" gives 150:
// k shows from the start, u, t, y and a are to be found.
const char *const OTHER_WORD = "1\nkutyak\n";

// How long the stalled copy is held in its system call.
constexpr double STALL_S = 6;

struct Step {
    const char *label;
    const char *syscalls; // strace's names, held at the first call of any of them
    std::vector<long> numbers;
};

void PrintTo(const Step &s, std::ostream *os) { *os << s.label; }

// The steps of a write during which the copy holds the lock.
const std::vector<Step> &steps()
{
    static const std::vector<Step> s = {
        {"TemporaryFileStillEmpty", "pwrite64", {SYS_pwrite64}},
        {"TemporaryFileWrittenNotFlushed", "fsync", {SYS_fsync}},
        {"JustBeforeItTakesTheListsPlace", "rename,renameat,renameat2",
         {SYS_rename, SYS_renameat, SYS_renameat2}},
    };
    return s;
}

// The other copy: a game of its own on a display of its own, in a folder
// whose top.top is a link to the stalled copy's list.
class OtherCopy : public GameTest {
public:
    void TestBody() override {}
    void begin() { SetUp(); }
    void end() { TearDown(); }
    std::string folder() const { return work_; }
    using GameTest::leave_through_exit_button;
    using GameTest::leave_win_screen;
    using GameTest::press_key;
    using GameTest::start_at_menu;
    using GameTest::write_file;
    // From the menu, wins OTHER_WORD: 200 points.
    void win_other_word()
    {
        start_game_from_menu({"k____k", "k", 0, 0, 0});
        click_key('u', "u revealed", [](const BITMAP *s) { return game_diff(s, {"ku___k", "ku", 0, 0, 50}); });
        click_key('t', "t revealed", [](const BITMAP *s) { return game_diff(s, {"kut__k", "kut", 0, 0, 100}); });
        click_key('y', "y revealed", [](const BITMAP *s) { return game_diff(s, {"kuty_k", "kuty", 0, 0, 150}); });
        click_key('a', "the win screen", [](const BITMAP *s) {
            return win_screen_diff(s, {"kutyak", "kutya", 0, 0, 200}, nullptr);
        });
    }
};

// The game itself when it runs under strace: the tracer's child.
pid_t child_of(pid_t parent)
{
    DIR *d = opendir("/proc");
    pid_t found = -1;
    while (const dirent *e = d ? readdir(d) : nullptr) {
        std::ifstream st(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        if (!std::getline(st, line))
            continue;
        // pid (comm) state ppid ...: the name may hold spaces, the ')' closes it.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        char state;
        long ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == parent)
            found = static_cast<pid_t>(std::atol(e->d_name));
    }
    if (d)
        closedir(d);
    return found;
}

// The system call the process's main thread is in, or -1.
long syscall_of(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long n = -1;
    return in >> n ? n : -1;
}

class StalledCopyTest : public GameTest, public ::testing::WithParamInterface<Step> {};

TEST_P(StalledCopyTest, BothResultsAreInTheList)
{
    if (!wrapper_.empty())
        GTEST_SKIP() << "the stalled copy runs under strace itself";
    const Step &step = GetParam();
    write_file("szavak.txt", ONE_WORD);
    write_file("top.top", TOP);
    const std::string delay = std::to_string(static_cast<long>(STALL_S * 1e6));
    wrapper_ = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", std::string("trace=") + step.syscalls,
                "-e", std::string("inject=") + step.syscalls + ":delay_enter=" + delay + ":when=1"};

    OtherCopy other;
    other.begin();
    other.write_file("szavak.txt", OTHER_WORD);
    fs::create_symlink(path("top.top"), other.folder() + "/top.top");

    // Both copies in their name entries.
    start_at_menu();
    win_the_game();
    leave_win_screen();
    other.start_at_menu();
    other.win_other_word();
    other.leave_win_screen();

    // This copy ends its entry and stalls in its write.
    key_down("Return");
    const pid_t game = child_of(game_.pid());
    ASSERT_GT(game, 0) << "no game under strace";
    bool stalled = false;
    for (int i = 0; i < 500 && !stalled; i++) {
        const long n = syscall_of(game);
        for (long want : step.numbers)
            stalled = stalled || n == want;
        if (!stalled)
            pause(0.01);
    }
    key_up("Return");
    ASSERT_TRUE(stalled) << "the game never stopped in " << step.syscalls;

    // The other one wins meanwhile: after its wait for the lock it leaves
    // its result beside the list for the holder, and goes on.
    other.press_key("Return", "the other copy's menu", [](const BITMAP *s) { return menu_diff(s); });
    other.leave_through_exit_button();
    std::string pending;
    for (const auto &e : fs::directory_iterator(work_))
        if (e.path().filename().string().rfind("top.top.pending-", 0) == 0)
            pending += read_file(e.path().filename().string()).value_or("");
    EXPECT_EQ(pending, "NEVTELEN 200\n") << "the other copy's result, waiting beside the list";

    // This one goes on once its call is let through.
    wait_for("the main menu after the stall", [](const BITMAP *s) { return menu_diff(s); }, STALL_S + 15);
    leave_through_exit_button();
    other.end();

    const std::optional<std::string> top = read_file("top.top");
    EXPECT_EQ(top_file_diff(top), "");
    EXPECT_EQ(top.value_or("").substr(0, std::strlen(BOTH_IN)), BOTH_IN);
    // Nothing is left beside the list but the lock.
    for (const auto &e : fs::directory_iterator(work_)) {
        const std::string n = e.path().filename().string();
        EXPECT_TRUE(n == "top.top" || n == "top.top.lock" || n == "szavak.txt" || n == "Data") << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Stalled, StalledCopyTest, ::testing::ValuesIn(steps()),
                         [](const ::testing::TestParamInfo<Step> &i) { return std::string(i.param.label); });

} // namespace
} // namespace e2e
