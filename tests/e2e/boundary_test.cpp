// The program at the file-system boundary: the top list in the places and
// states a player or another copy of the game may leave it (a link, a
// read-only folder or file, a held lock, a FIFO, an endless file), and a
// window destroyed by another client. The game must go on (or end at once,
// for the window), and the files must be as the player would want them.
#include "game_view.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace e2e {
namespace {

const char *const TOP = "ANNA 300\nBELA 200\nCILI 100\n";
// After a win of 150 with an empty name over TOP.
const char *const TOP_WON = "ANNA 300\nBELA 200\nNEVTELEN 150\n";

// Root ignores file modes: the game runs as "nobody" in every row, so that
// a read-only file or folder is read-only for it.
const std::vector<std::string> AS_NOBODY = {"setpriv", "--reuid=nobody", "--regid=nogroup",
                                            "--clear-groups", "--"};
constexpr uid_t NOBODY = 65534;
// Ids of no one on the machine: another player, and a group of players.
constexpr uid_t OTHER_PLAYER = 4242;
constexpr gid_t GAMERS = 4343;
// "nobody" as a member of GAMERS, which is not its own group.
const std::vector<std::string> AS_NOBODY_IN_GAMERS = {"setpriv", "--reuid=nobody", "--regid=nogroup",
                                                      "--groups=4343", "--"};

enum class Shown { TheList, Empty };

struct WriteCase {
    const char *label;
    std::function<void(const std::string &work)> set_up; // as root, in the game's folder
    Shown shown;        // what the top-list screen shows before the game
    bool recorded;      // the win lands in the list
    int stderr_lines;   // lines the game writes on standard error
    std::function<void(const std::string &work)> check; // the files afterwards
    std::vector<std::string> player = AS_NOBODY;        // the command the game runs under
};

void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.label; }

bool is(const std::string &p, mode_t type)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

mode_t mode_of(const std::string &p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void put(const std::string &p, const std::string &s, mode_t mode)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
    chmod(p.c_str(), mode);
}

std::string slurp(const std::string &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the files "top.top.pending-*" in `w` hold, one after the other.
std::string pending(const std::string &w)
{
    std::string all;
    for (const auto &e : fs::directory_iterator(w))
        if (e.path().filename().string().rfind("top.top.pending-", 0) == 0)
            all += slurp(e.path());
    return all;
}

std::vector<WriteCase> write_cases()
{
    return {
        // The player's own link in the player's own folder is followed.
        {"LinkedTopList",
         [](const std::string &w) {
             fs::create_directory(w + "/real");
             chmod((w + "/real").c_str(), 0777);
             put(w + "/real/top.top", TOP, 0666);
             fs::create_symlink("real/top.top", w + "/top.top");
             ASSERT_EQ(lchown((w + "/top.top").c_str(), NOBODY, NOBODY), 0);
             ASSERT_EQ(chown(w.c_str(), NOBODY, NOBODY), 0);
         },
         Shown::TheList, true, 0,
         [](const std::string &w) {
             EXPECT_TRUE(is(w + "/top.top", S_IFLNK)) << "the link was replaced";
             EXPECT_EQ(slurp(w + "/real/top.top").substr(0, std::strlen(TOP_WON)), TOP_WON);
         }},
        {"WritableListInAReadOnlyFolder",
         [](const std::string &w) {
             put(w + "/top.top", TOP, 0666);
             chmod(w.c_str(), 0755);
         },
         Shown::TheList, true, 0,
         [](const std::string &w) {
             EXPECT_EQ(slurp(w + "/top.top").substr(0, std::strlen(TOP_WON)), TOP_WON);
             EXPECT_EQ(mode_of(w + "/top.top"), 0666u);
         }},
        {"ReadOnlyList",
         [](const std::string &w) { put(w + "/top.top", TOP, 0444); },
         Shown::TheList, false, 1,
         [](const std::string &w) {
             EXPECT_EQ(slurp(w + "/top.top"), TOP);
             EXPECT_EQ(mode_of(w + "/top.top"), 0444u);
         }},
        // The holder (here a process that only holds it) enters the result
        // when it lets go; meanwhile the result waits beside the list.
        {"LockHeldByAnotherProcess",
         [](const std::string &w) { put(w + "/top.top", TOP, 0666); },
         Shown::TheList, false, 1,
         [](const std::string &w) {
             EXPECT_EQ(slurp(w + "/top.top"), TOP);
             EXPECT_EQ(pending(w), "NEVTELEN 150\n");
         }},
        {"Fifo",
         [](const std::string &w) { ASSERT_EQ(mkfifo((w + "/top.top").c_str(), 0666), 0); },
         Shown::Empty, false, 1,
         [](const std::string &w) { EXPECT_TRUE(is(w + "/top.top", S_IFIFO)); }},
        // Another player's link in a folder both may write must not send the
        // write to a file of the player's: the list is left alone.
        {"AnotherPlayersLinkAtTheList",
         [](const std::string &w) {
             chmod(w.c_str(), 01777);
             fs::create_directory(w + "/home");
             put(w + "/home/notes.txt", "private\n", 0600);
             ASSERT_EQ(chown((w + "/home").c_str(), NOBODY, NOBODY), 0);
             ASSERT_EQ(chown((w + "/home/notes.txt").c_str(), NOBODY, NOBODY), 0);
             chmod((w + "/home").c_str(), 0700);
             fs::create_symlink("home/notes.txt", w + "/top.top");
             ASSERT_EQ(lchown((w + "/top.top").c_str(), OTHER_PLAYER, OTHER_PLAYER), 0);
         },
         Shown::Empty, false, 1,
         [](const std::string &w) {
             EXPECT_EQ(slurp(w + "/home/notes.txt"), "private\n");
             EXPECT_EQ(mode_of(w + "/home/notes.txt"), 0600u);
             EXPECT_TRUE(is(w + "/top.top", S_IFLNK));
             EXPECT_FALSE(fs::exists(w + "/home/notes.txt.lock"));
         }},
        {"AnotherPlayersLinkAtTheLock",
         [](const std::string &w) {
             put(w + "/top.top", TOP, 0666);
             fs::create_symlink("planted", w + "/top.top.lock");
             ASSERT_EQ(lchown((w + "/top.top.lock").c_str(), OTHER_PLAYER, OTHER_PLAYER), 0);
         },
         Shown::TheList, true, 1,
         [](const std::string &w) {
             EXPECT_FALSE(fs::exists(fs::symlink_status(w + "/planted"))) << "made through the link";
             EXPECT_TRUE(is(w + "/top.top.lock", S_IFLNK));
             EXPECT_EQ(slurp(w + "/top.top").substr(0, std::strlen(TOP_WON)), TOP_WON);
         }},
        // Even the player's own link is not followed in a folder another
        // user owns: whoever owns the folder could put another link there.
        {"ThePlayersOwnLinkInAStickyFolder",
         [](const std::string &w) {
             chmod(w.c_str(), 01777);
             fs::create_directory(w + "/real");
             chmod((w + "/real").c_str(), 0777);
             put(w + "/real/top.top", TOP, 0666);
             fs::create_symlink("real/top.top", w + "/top.top");
             ASSERT_EQ(lchown((w + "/top.top").c_str(), NOBODY, NOBODY), 0);
         },
         Shown::Empty, false, 1,
         [](const std::string &w) {
             EXPECT_TRUE(is(w + "/top.top", S_IFLNK));
             EXPECT_EQ(slurp(w + "/real/top.top"), TOP);
             EXPECT_FALSE(fs::exists(w + "/real/top.top.lock"));
         }},
        // The same link in a sticky folder of the player's own is followed.
        {"ThePlayersOwnLinkInTheirOwnStickyFolder",
         [](const std::string &w) {
             chmod(w.c_str(), 01777);
             ASSERT_EQ(chown(w.c_str(), NOBODY, NOBODY), 0);
             fs::create_directory(w + "/real");
             chmod((w + "/real").c_str(), 0777);
             put(w + "/real/top.top", TOP, 0666);
             fs::create_symlink("real/top.top", w + "/top.top");
             ASSERT_EQ(lchown((w + "/top.top").c_str(), NOBODY, NOBODY), 0);
         },
         Shown::TheList, true, 0,
         [](const std::string &w) {
             EXPECT_TRUE(is(w + "/top.top", S_IFLNK));
             EXPECT_EQ(slurp(w + "/real/top.top").substr(0, std::strlen(TOP_WON)), TOP_WON);
         }},
        // A list shared by a group of players, in a folder without the
        // set-group-ID bit: after a member's win every member may still write it.
        {"GroupKeptWithoutSetGid",
         [](const std::string &w) {
             ASSERT_EQ(chown(w.c_str(), 0, GAMERS), 0);
             chmod(w.c_str(), 0775);
             put(w + "/top.top", TOP, 0664);
             ASSERT_EQ(chown((w + "/top.top").c_str(), 0, GAMERS), 0);
         },
         Shown::TheList, true, 0,
         [](const std::string &w) {
             struct stat st;
             ASSERT_EQ(stat((w + "/top.top").c_str(), &st), 0);
             EXPECT_EQ(st.st_uid, 0u);
             EXPECT_EQ(st.st_gid, GAMERS);
             EXPECT_EQ(st.st_mode & 07777, 0664u);
             EXPECT_EQ(slurp(w + "/top.top").substr(0, std::strlen(TOP_WON)), TOP_WON);
         },
         AS_NOBODY_IN_GAMERS},
        {"EndlessFile",
         [](const std::string &w) { fs::create_symlink("/dev/zero", w + "/top.top"); },
         Shown::Empty, false, 1,
         [](const std::string &w) {
             EXPECT_TRUE(is(w + "/top.top", S_IFLNK));
             EXPECT_TRUE(is("/dev/zero", S_IFCHR));
         }},
    };
}

class TopListWriteTest : public GameTest, public ::testing::WithParamInterface<WriteCase> {
protected:
    void TearDown() override
    {
        if (holder_ > 0) {
            kill(holder_, SIGKILL);
            waitpid(holder_, nullptr, 0);
        }
        chmod(work_.c_str(), 0755);
        GameTest::TearDown();
    }
    // A process that holds the list's lock until the test ends, as a
    // stopped or stuck copy of the game would.
    void hold_lock(const std::string &file)
    {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        holder_ = fork();
        if (holder_ == 0) {
            const int fd = open(file.c_str(), O_RDWR | O_CREAT, 0644);
            flock(fd, LOCK_EX);
            (void)!write(ready[1], "x", 1);
            for (;;)
                ::pause();
        }
        char c;
        (void)!read(ready[0], &c, 1);
        close(ready[0]);
        close(ready[1]);
    }
    pid_t holder_ = -1;
};

TEST_P(TopListWriteTest, TheGameGoesOnAndTheFilesAreRight)
{
    const WriteCase &c = GetParam();
    if (const std::string why = cannot_run_under(c.player); !why.empty())
        GTEST_SKIP() << why;
    write_file("szavak.txt", ONE_WORD);
    // "nobody" reaches the game's folder and may write in it, unless a row says otherwise.
    chmod(fs::path(work_).parent_path().c_str(), 0755);
    chmod(work_.c_str(), 0777);
    c.set_up(work_);
    if (std::string(c.label) == "LockHeldByAnotherProcess")
        hold_lock(work_ + "/top.top.lock");
    wrapper_.insert(wrapper_.begin(), c.player.begin(), c.player.end());
    start_at_menu();

    std::vector<TopLine> lines(10, TopLine{"", 0});
    if (c.shown == Shown::TheList)
        lines = {{"ANNA", 300}, {"BELA", 200}, {"CILI", 100}};
    lines.resize(10, TopLine{"", 0});
    click(Button::Top, "the top list", [&](const BITMAP *s) { return toplist_diff(s, lines); });
    click(Button::Back, "the main menu", [](const BITMAP *s) { return menu_diff(s); });

    win_the_game();
    leave_win_screen();
    press_key("Return", "the main menu after the name", [](const BITMAP *s) { return menu_diff(s); });
    if (c.recorded) {
        std::vector<TopLine> after{{"ANNA", 300}, {"BELA", 200}, {"NEVTELEN", 150}};
        after.resize(10, TopLine{"NEVTELEN", 0});
        click(Button::Top, "the top list with the win",
              [&](const BITMAP *s) { return toplist_diff(s, after); });
        click(Button::Back, "the main menu", [](const BITMAP *s) { return menu_diff(s); });
    }
    leave_through_exit_button();
    const std::string err = game_stderr();
    EXPECT_EQ(static_cast<int>(std::count(err.begin(), err.end(), '\n')), c.stderr_lines) << err;
    c.check(work_);
    // No temporary file is left anywhere near.
    for (const auto &e : fs::recursive_directory_iterator(work_))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(TopList, TopListWriteTest, ::testing::ValuesIn(write_cases()),
                         [](const ::testing::TestParamInfo<WriteCase> &i) {
                             return std::string(i.param.label);
                         });

// ---- A window destroyed by another client ------------------------------------

class DestroyedWindowTest : public GameTest {
protected:
    // Destroys the game's window from another client; how many were destroyed.
    int destroy_window()
    {
        Display *d = XOpenDisplay(x_.display().c_str());
        if (!d)
            return 0;
        Window root_ret, parent, *children = nullptr;
        unsigned n = 0;
        int destroyed = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &children, &n)) {
            for (unsigned i = 0; i < n; i++) {
                XWindowAttributes a;
                if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
                    a.width == WINDOW_W && a.height == WINDOW_H) {
                    XDestroyWindow(d, children[i]);
                    destroyed++;
                }
            }
            XFree(children);
        }
        XSync(d, False);
        XCloseDisplay(d);
        return destroyed;
    }

    // The window destroyed while the menu shows: the exit status, when the
    // program ended within the wait.
    std::optional<int> destroyed_at_menu()
    {
        write_file("szavak.txt", ONE_WORD);
        write_file("top.top", TOP);
        start_at_menu();
        if (destroy_window() != 1) {
            ADD_FAILURE() << "the game's window was not found to destroy";
            return std::nullopt;
        }
        return wait_exit(wait_timeout_s_);
    }
};

// Not a close request: the window is simply gone (as with `xdotool
// windowclose`). The program must end at once, not hang on spinning a core.
TEST_F(DestroyedWindowTest, EndsPromptlyWithANonZeroStatusAndOneLine)
{
    const std::optional<int> status = destroyed_at_menu();
    ASSERT_TRUE(status.has_value()) << "still running " << wait_timeout_s_
                                    << " s after its window was destroyed";
    EXPECT_NE(*status, 0);
    const std::string err = game_stderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("akasztofa: "), std::string::npos) << err;
    EXPECT_NE(err.find(", the program exits\n"), std::string::npos) << err;
    expect_nothing_recorded(TOP);
}

// The line is translated before the X error handlers are set: inside them
// there is no gettext.
TEST_F(DestroyedWindowTest, SaysSoInThePlayersLanguage)
{
    // A Hungarian locale made for the test (tools/lib/hu_locale.sh): a fresh
    // machine has none, and C.UTF-8 with LANGUAGE=hu does not do everywhere.
    game_locpath_ = scratch_ + "/locale";
    ASSERT_EQ(run_command({"sh", "-c", ". \"$0/../tools/lib/hu_locale.sh\" && hu_locale \"$1\"",
                           AKASZTOFA_GAME_DIR, game_locpath_},
                          {"PATH=/usr/sbin:/usr/bin:/sbin:/bin"}, 120),
              0)
        << "no Hungarian locale";
    game_lc_all_ = "hu_HU.UTF-8";
    const std::optional<int> status = destroyed_at_menu();
    ASSERT_TRUE(status.has_value()) << "still running " << wait_timeout_s_
                                    << " s after its window was destroyed";
    const std::string err = game_stderr();
    EXPECT_EQ(err.rfind("akasztofa: X-hiba az ablakkal (", 0), 0u) << err;
    EXPECT_NE(err.find("), a program kilep\n"), std::string::npos) << err;
}

} // namespace
} // namespace e2e
