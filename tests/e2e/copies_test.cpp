// Two copies of the game on one top list, one of them stalled at a step of
// its write (the real program under strace, which holds one system call for
// a few seconds) while the other wins and records. Once both have finished,
// both results must be in the list: with the lock, and where no lock can be
// had.
#include "game_view.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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
    using GameTest::read_file;
    using GameTest::write_file;
    void run_under(const std::vector<std::string> &w) { wrapper_ = w; }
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

// The system call the process's main thread is in, or -1; its third
// argument (in hex in the file) goes to *arg3 when asked for.
long syscall_of(pid_t pid, unsigned long *arg3 = nullptr)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    long n = -1;
    if (!(in >> n))
        return -1;
    std::string a1, a2;
    if (arg3 && !(in >> a1 >> a2 >> std::hex >> *arg3))
        *arg3 = 0;
    return n;
}

// What both tables do: the stalled copy under strace, both copies into
// their name entries, and this one's Return held until its game sits in the
// call meant.
class CopiesTest : public GameTest {
protected:
    // strace's command, holding the `when`-th call of `syscalls` (counted
    // on calls naming top.top only, with `on_list_only`) for STALL_S.
    static std::vector<std::string> held_by_strace(const std::string &syscalls, int when, bool on_list_only)
    {
        std::vector<std::string> w = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + syscalls};
        if (on_list_only)
            w.insert(w.end(), {"-P", "top.top"});
        w.insert(w.end(), {"-e", "inject=" + syscalls + ":delay_enter=" +
                                     std::to_string(static_cast<long>(STALL_S * 1e6)) +
                                     ":when=" + std::to_string(when)});
        return w;
    }

    // The other copy's folder, its word list, and a link to this copy's list.
    void start_other_on_this_list(OtherCopy &other)
    {
        other.begin();
        other.write_file("szavak.txt", OTHER_WORD);
        fs::create_symlink(path("top.top"), other.folder() + "/top.top");
    }

    // This copy wins ONE_WORD, the other OTHER_WORD: both end at their name entries.
    void both_at_their_name_entries(OtherCopy &other)
    {
        start_at_menu();
        win_the_game();
        leave_win_screen();
        other.start_at_menu();
        other.win_other_word();
        other.leave_win_screen();
    }

    // Ends this copy's entry and waits up to 5 s for its game to sit in a
    // call that `meant` accepts (the call's number and third argument).
    // False when there is no game under strace or it never got there.
    bool stalled_at_return(const std::function<bool(long nr, unsigned long arg3)> &meant)
    {
        key_down("Return");
        const pid_t game = child_of(game_.pid());
        bool stalled = false;
        for (int i = 0; game > 0 && i < 500 && !stalled; i++) {
            unsigned long arg3 = 0;
            const long nr = syscall_of(game, &arg3);
            stalled = nr >= 0 && meant(nr, arg3);
            if (!stalled)
                pause(0.01);
        }
        key_up("Return");
        return stalled;
    }
};

class StalledCopyTest : public CopiesTest, public ::testing::WithParamInterface<Step> {};

TEST_P(StalledCopyTest, BothResultsAreInTheList)
{
    if (!wrapper_.empty())
        GTEST_SKIP() << "the stalled copy runs under strace itself";
    const Step &step = GetParam();
    write_file("szavak.txt", ONE_WORD);
    write_file("top.top", TOP);
    wrapper_ = held_by_strace(step.syscalls, 1, false);

    OtherCopy other;
    start_other_on_this_list(other);

    // Both copies in their name entries; this one ends its entry and stalls in its write.
    both_at_their_name_entries(other);
    ASSERT_TRUE(stalled_at_return([&](long nr, unsigned long) {
        return std::find(step.numbers.begin(), step.numbers.end(), nr) != step.numbers.end();
    })) << "the game never stopped in " << step.syscalls;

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

namespace e2e {
namespace {

// Root ignores file modes: where the folder must be read-only for the
// players, both copies run as "nobody".
const std::vector<std::string> AS_NOBODY = {"setpriv", "--reuid=nobody", "--regid=nogroup",
                                            "--clear-groups", "--"};
constexpr uid_t NOBODY = 65534;

// A write with no lock to be had, stalled where another copy's write
// would otherwise be lost.
struct NoLockCase {
    const char *label;
    const char *top;       // the list before, or null for none
    bool read_only_folder; // the players may write the list but not its folder
    const char *syscall;   // strace's name of the call held
    int when;              // which call of it (strace's when=), counted on the list's name only with
    bool on_list_only;     // ... -P top.top
    bool (*at_the_write)(long nr, unsigned long arg3); // the call held is the one meant
    const char *both_in;   // how the list starts once both have recorded
};

void PrintTo(const NoLockCase &c, std::ostream *os) { *os << c.label; }

const std::vector<NoLockCase> &no_lock_cases()
{
    static const std::vector<NoLockCase> c = {
        // The lock refused (a folder in its place), no list yet: both
        // copies make one, the stalled one just before its new list takes
        // the name, after the other's has.
        {"BothCreateTheList", nullptr, false, "rename,renameat,renameat2", 1, false,
         [](long nr, unsigned long) { return nr == SYS_rename || nr == SYS_renameat || nr == SYS_renameat2; },
         "NEVTELEN 200\nNEVTELEN 150\n"},
        // A list in a folder the players may not write: no lock, and each
        // copy rewrites the list in place. The stalled copy has read the
        // list and is about to open it for the write when the other
        // rewrites it.
        {"InPlaceRewriteAfterTheRead", TOP, true, "openat", 2, true,
         [](long nr, unsigned long flags) { return nr == SYS_openat && (flags & O_ACCMODE) == O_WRONLY; },
         BOTH_IN},
    };
    return c;
}

class NoLockTest : public CopiesTest, public ::testing::WithParamInterface<NoLockCase> {};

TEST_P(NoLockTest, BothResultsAreInTheList)
{
    if (!wrapper_.empty())
        GTEST_SKIP() << "the stalled copy runs under strace itself";
    const NoLockCase &c = GetParam();
    const bool as_nobody = c.read_only_folder && geteuid() == 0;
    if (const std::string why = as_nobody ? cannot_run_under(AS_NOBODY) : ""; !why.empty())
        GTEST_SKIP() << why;
    write_file("szavak.txt", ONE_WORD);
    if (c.top) {
        write_file("top.top", c.top);
        chmod(path("top.top").c_str(), 0666);
    }
    if (!c.read_only_folder)
        fs::create_directory(path("top.top.lock"));

    OtherCopy other;
    start_other_on_this_list(other);
    if (as_nobody) {
        // Each copy follows the link of its own player in its own folder.
        for (const std::string &f : {other.folder(), fs::path(other.folder()).parent_path().string()})
            ASSERT_EQ(chown(f.c_str(), NOBODY, NOBODY), 0) << f;
        ASSERT_EQ(lchown((other.folder() + "/top.top").c_str(), NOBODY, NOBODY), 0);
        chmod(fs::path(work_).parent_path().c_str(), 0755);
        other.run_under(AS_NOBODY);
    }
    struct Writable { // again at the end, so that the folder can be removed
        std::string f;
        ~Writable() { chmod(f.c_str(), 0755); }
    } writable{work_};
    if (c.read_only_folder)
        chmod(work_.c_str(), 0555);

    if (as_nobody)
        wrapper_ = AS_NOBODY;
    for (const std::string &a : held_by_strace(c.syscall, c.when, c.on_list_only))
        wrapper_.push_back(a);

    // This copy ends its entry and stalls in the call meant, nowhere else.
    both_at_their_name_entries(other);
    ASSERT_TRUE(stalled_at_return(c.at_the_write)) << "the game never stopped in " << c.syscall << " of its write";

    // The other one records meanwhile, without waiting: there is no lock.
    other.press_key("Return", "the other copy's menu", [](const BITMAP *s) { return menu_diff(s); });
    other.leave_through_exit_button();
    EXPECT_NE(other.read_file("top.top").value_or("").find("NEVTELEN 200\n"), std::string::npos)
        << "the other copy's result is in the list before the stalled one goes on";

    wait_for("the main menu after the stall", [](const BITMAP *s) { return menu_diff(s); }, STALL_S + 15);
    leave_through_exit_button();
    other.end();

    const std::optional<std::string> top = read_file("top.top");
    EXPECT_EQ(top_file_diff(top), "");
    EXPECT_EQ(top.value_or("").substr(0, std::strlen(c.both_in)), c.both_in) << top.value_or("(none)");
}

INSTANTIATE_TEST_SUITE_P(NoLock, NoLockTest, ::testing::ValuesIn(no_lock_cases()),
                         [](const ::testing::TestParamInfo<NoLockCase> &i) { return std::string(i.param.label); });

} // namespace
} // namespace e2e

namespace e2e {
namespace {

// A first list, while another writer (one that could have no lock) makes a
// list of its own at the same place: this copy, stalled just before its new
// list takes the place, must not write over that one but place its result
// in it.
class NewListTest : public CopiesTest {};

TEST_F(NewListTest, AListMadeMeanwhileIsNotWrittenOver)
{
    if (!wrapper_.empty())
        GTEST_SKIP() << "the stalled copy runs under strace itself";
    write_file("szavak.txt", ONE_WORD);
    remove_file("top.top");
    wrapper_ = held_by_strace("renameat2", 1, false);
    start_at_menu();
    win_the_game();
    leave_win_screen();
    ASSERT_TRUE(stalled_at_return([](long nr, unsigned long) { return nr == SYS_renameat2; }))
        << "the game never stopped in renameat2";
    EXPECT_FALSE(read_file("top.top").has_value()) << "the list was there before the stall";
    write_file("top.top", "ZOLI 500\nBELA 100\n");
    wait_for("the main menu after the stall", [](const BITMAP *s) { return menu_diff(s); }, STALL_S + 15);
    leave_through_exit_button();
    const std::optional<std::string> top = read_file("top.top");
    EXPECT_EQ(top_file_diff(top), "");
    // The win takes the place it beats (BELA's), below the other writer's ZOLI.
    EXPECT_EQ(top.value_or("").substr(0, 22), "ZOLI 500\nNEVTELEN 150\n") << top.value_or("");
    EXPECT_EQ(game_stderr(), "");
}

} // namespace
} // namespace e2e
