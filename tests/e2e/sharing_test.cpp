// A top list shared by several players, tried as hostile other players
// would, with real accounts made for the test: two players in a group
// (akt_PID_alice, akt_PID_bob in akt_PID_gamers) and a third user in none
// (akt_PID_carol), PID being the test process's, so that runs side by side
// have accounts of their own. Alice plays; her top.top is her own link to
// the list in a shared folder. The accounts need root: as an ordinary user
// every case skips.
#include "game_view.h"
#include "leftovers.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace e2e {
namespace {

// Every account and group a run makes is "akt_PID_...", and the run holds
// the claim RUN_DIR/accounts-PID.in-use while they exist: the next run
// removes those of a run whose claim is gone.
const char *const PREFIX = "akt_";
const std::string RUN = std::to_string(getpid());
const std::string GROUP_NAME = PREFIX + RUN + "_gamers", ALICE_NAME = PREFIX + RUN + "_alice",
                  BOB_NAME = PREFIX + RUN + "_bob", CAROL_NAME = PREFIX + RUN + "_carol";
const char *const GROUP = GROUP_NAME.c_str();
const char *const ALICE = ALICE_NAME.c_str();
const char *const BOB = BOB_NAME.c_str();
const char *const CAROL = CAROL_NAME.c_str();
// Machine-wide (tools/debian_check.sh lends it to its roots too): the runs'
// claims, the turns at the user database and at fs.protected_hardlinks.
const std::string RUN_DIR = "/run/akasztofa-tests";
const std::string ACCOUNTS_CLAIM = RUN_DIR + "/accounts-" + RUN + ".in-use";
const std::string USERDB_TURN = RUN_DIR + "/userdb.lock";
// Held while a case depends on the sysctl's value; ..._WAS keeps the value
// it had while a case changed it, for the next holder when that case was killed.
const std::string HARDLINKS_TURN = RUN_DIR + "/protected_hardlinks.lock";
const std::string HARDLINKS_WAS = RUN_DIR + "/protected_hardlinks.was";
constexpr double TURN_WAIT_S = 300;
const char *const TOP = "ANNA 300\nBELA 200\nCILI 100\n";
const char *const TOP_WON = "ANNA 300\nBELA 200\nNEVTELEN 150\n"; // a win of 150 with an empty name
const char *const SECRET = "PIN 4821\n";                          // Alice's private file
const char *const HARDLINKS = "/proc/sys/fs/protected_hardlinks";
constexpr int MANY = 100000;
const std::vector<std::string> SBIN_PATH = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin"};

std::string slurp(const std::string &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const std::string &p, const std::string &s, mode_t mode, uid_t uid, gid_t gid)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
    ASSERT_EQ(chown(p.c_str(), uid, gid), 0) << p;
    ASSERT_EQ(chmod(p.c_str(), mode), 0) << p;
}

void folder(const std::string &p, mode_t mode, uid_t uid, gid_t gid)
{
    fs::create_directories(p);
    ASSERT_EQ(chown(p.c_str(), uid, gid), 0) << p;
    ASSERT_EQ(chmod(p.c_str(), mode), 0) << p; // after chown, which clears set-group-ID
}

struct stat stat_of(const std::string &p)
{
    struct stat st {};
    lstat(p.c_str(), &st);
    return st;
}

// The names "top.top.pending-*" in `share`.
std::vector<std::string> pending_files(const std::string &share)
{
    std::vector<std::string> v;
    for (const auto &e : fs::directory_iterator(share))
        if (e.path().filename().string().rfind("top.top.pending-", 0) == 0)
            v.push_back(e.path().string());
    return v;
}

// A user of the machine: ids and the groups it belongs to.
struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

Account account(const char *name)
{
    Account a;
    const passwd *p = getpwnam(name);
    if (!p)
        return a;
    a.uid = p->pw_uid;
    a.gid = p->pw_gid;
    int n = 32;
    a.groups.resize(32);
    if (getgrouplist(name, a.gid, a.groups.data(), &n) < 0)
        n = 0;
    a.groups.resize(static_cast<std::size_t>(n));
    return a;
}

std::vector<std::string> as(const char *name)
{
    return {"setpriv", std::string("--reuid=") + name, std::string("--regid=") + name, "--init-groups", "--"};
}

// The accounts, made once for the suite and removed after it.
struct Accounts {
    bool made_group = false;
    std::vector<std::string> made_users;
    std::string why_not; // empty: the accounts are there
    Account alice, bob, carol;
    gid_t gamers = 0;
};
Accounts accounts;

// The token of "akt_TOKEN_name": the run's process id, or "" for another name.
std::string run_of(const std::string &name)
{
    if (name.rfind(PREFIX, 0) != 0)
        return "";
    const std::size_t end = name.find('_', std::strlen(PREFIX));
    const std::string token = name.substr(std::strlen(PREFIX), end == std::string::npos ? 0 : end - std::strlen(PREFIX));
    return !token.empty() && token.find_first_not_of("0123456789") == std::string::npos ? token : "";
}

// Writes `value` ("0\n") to the sysctl; whether it reads back so.
bool set_hardlinks(const std::string &value)
{
    {
        std::ofstream f(HARDLINKS);
        f << value;
    }
    return slurp(HARDLINKS) == value;
}

// With HARDLINKS_TURN held: a killed run's value goes back in place.
void restore_hardlinks_left_behind()
{
    const std::string was = slurp(HARDLINKS_WAS);
    if (!was.empty() && set_hardlinks(was))
        std::cout << "fs.protected_hardlinks set back to " << was.substr(0, 1) << ", as a killed run left it\n";
    unlink(HARDLINKS_WAS.c_str());
}

// What killed runs left: their accounts and groups, their claims, and the
// sysctl's value unless a live run holds it. Called with USERDB_TURN held.
void remove_leftovers()
{
    std::vector<std::string> users, groups;
    setpwent();
    while (const passwd *p = getpwent())
        users.push_back(p->pw_name);
    endpwent();
    setgrent();
    while (const group *g = getgrent())
        groups.push_back(g->gr_name);
    endgrent();
    const auto gone = [](const std::string &name) {
        const std::string token = run_of(name);
        return !token.empty() && token != RUN && !claimed(RUN_DIR + "/accounts-" + token + ".in-use");
    };
    for (const std::string &u : users)
        if (gone(u) && run_command({"userdel", u}, SBIN_PATH, 30) == 0)
            std::cout << "removed the account " << u << " that a killed run left\n";
    for (const std::string &g : groups)
        if (gone(g) && getgrnam(g.c_str()) && run_command({"groupdel", g}, SBIN_PATH, 30) == 0)
            std::cout << "removed the group " << g << " that a killed run left\n";
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(RUN_DIR, ec)) {
        const std::string f = e.path().string();
        const std::string name = e.path().filename().string();
        if (name.rfind("accounts-", 0) == 0 && name.size() > 7 && name.compare(name.size() - 7, 7, ".in-use") == 0 &&
            !claimed(f) && claim(f))
            release_claim(f);
    }
    if (claim(HARDLINKS_TURN)) {
        restore_hardlinks_left_behind();
        release_claim(HARDLINKS_TURN, false);
    }
}

void make_accounts()
{
    if (geteuid() != 0) {
        accounts.why_not = "needs root to make the accounts " + ALICE_NAME + ", " + BOB_NAME + " and " + CAROL_NAME;
        return;
    }
    std::error_code ec;
    fs::create_directories(RUN_DIR, ec);
    if (!claim(ACCOUNTS_CLAIM)) {
        accounts.why_not = "cannot claim " + ACCOUNTS_CLAIM + ": " + std::strerror(errno);
        return;
    }
    // One run at a time changes the user database (useradd gives up on a
    // locked one), and removes what killed runs left there first.
    if (!claim_waiting(USERDB_TURN, TURN_WAIT_S)) {
        accounts.why_not = "no turn at the user database (" + USERDB_TURN + ") in " + std::to_string(TURN_WAIT_S) + " s";
        return;
    }
    struct Turn {
        ~Turn() { release_claim(USERDB_TURN, false); }
    } turn;
    remove_leftovers();
    if (!getgrnam(GROUP)) {
        if (run_command({"groupadd", GROUP}, SBIN_PATH, 30) != 0) {
            accounts.why_not = std::string("groupadd ") + GROUP + " failed";
            return;
        }
        accounts.made_group = true;
    }
    for (const char *u : {ALICE, BOB, CAROL}) {
        if (getpwnam(u))
            continue;
        std::vector<std::string> cmd = {"useradd", "-M", "-U", "-s", "/usr/sbin/nologin"};
        if (u != CAROL)
            cmd.insert(cmd.end(), {"-G", GROUP});
        cmd.push_back(u);
        if (run_command(cmd, SBIN_PATH, 30) != 0) {
            accounts.why_not = std::string("useradd ") + u + " failed";
            return;
        }
        accounts.made_users.push_back(u);
    }
    accounts.alice = account(ALICE);
    accounts.bob = account(BOB);
    accounts.carol = account(CAROL);
    accounts.gamers = getgrnam(GROUP)->gr_gid;
    accounts.why_not = cannot_run_under(as(ALICE));
}

void remove_accounts()
{
    const bool turn = (!accounts.made_users.empty() || accounts.made_group) && claim_waiting(USERDB_TURN, TURN_WAIT_S);
    for (const std::string &u : accounts.made_users)
        run_command({"userdel", u}, SBIN_PATH, 30);
    if (accounts.made_group)
        run_command({"groupdel", GROUP}, SBIN_PATH, 30);
    if (turn)
        release_claim(USERDB_TURN, false);
    // Whatever could not be removed now goes at the next run's start.
    if (!getpwnam(ALICE) && !getpwnam(BOB) && !getpwnam(CAROL) && !getgrnam(GROUP))
        release_claim(ACCOUNTS_CLAIM);
    accounts = Accounts{};
}

// Where the case takes place: Alice's private file, the shared folder,
// Alice's game folder (with her link "top.top" to "<share>/top.top").
struct Layout {
    std::string base, secret, share, work;
};

class SharingTest;

struct SharingCase {
    const char *label;
    bool hard_links; // the other player makes a hard link: fs.protected_hardlinks must be 0
    std::function<void(SharingTest &, const Layout &)> set_up;
    std::vector<TopLine> shown;       // the top-list screen before the win
    std::vector<TopLine> shown_after; // and after it
    int stderr_lines;                 // lines of Alice's game on standard error
    std::function<void(SharingTest &, const Layout &)> then; // after the second look, still in the game
    std::function<void(const SharingTest &, const Layout &)> check; // the files afterwards
};

void PrintTo(const SharingCase &c, std::ostream *os) { *os << c.label; }

class SharingTest : public GameTest, public ::testing::WithParamInterface<SharingCase> {
public:
    static void SetUpTestSuite() { make_accounts(); }
    static void TearDownTestSuite() { remove_accounts(); }

    // A process of `who` that opens the lock `path` read-only (as `flock`
    // does) and holds it until the test ends; whether it could open it.
    bool hold_lock_as(const Account &who, const std::string &path)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return false;
        const pid_t p = fork();
        if (p == 0) {
            char c = 'r';
            if (setgroups(who.groups.size(), who.groups.data()) == 0 && setresgid(who.gid, who.gid, who.gid) == 0 &&
                setresuid(who.uid, who.uid, who.uid) == 0) {
                const int fd = open(path.c_str(), O_RDONLY);
                if (fd >= 0 && flock(fd, LOCK_EX) == 0)
                    c = 'h';
            }
            (void)!write(ready[1], &c, 1);
            for (;;)
                ::pause();
        }
        holders_.push_back(p);
        char c = 'r';
        (void)!read(ready[0], &c, 1);
        close(ready[0]);
        close(ready[1]);
        return c == 'h';
    }

    void release_locks()
    {
        for (pid_t p : holders_) {
            kill(p, SIGKILL);
            waitpid(p, nullptr, 0);
        }
        holders_.clear();
    }

    // Runs `who`'s command (setpriv'd) with the test's environment; its status.
    int run_as(const char *who, std::vector<std::string> cmd)
    {
        std::vector<std::string> all = as(who);
        all.insert(all.end(), cmd.begin(), cmd.end());
        return run_command(all, {}, 30, scratch_ + "/run_as.err");
    }

    // Bob wins a game of his own, from his own folder with his own link to
    // the shared list: whatever the game leaves beside the list is there.
    void bob_wins_once(const Layout &l)
    {
        const std::string bobs = l.base + "/bob";
        folder(bobs, 0755, accounts.bob.uid, accounts.bob.gid);
        fs::create_symlink(l.work + "/Data", bobs + "/Data");
        fs::copy_file(l.work + "/szavak.txt", bobs + "/szavak.txt");
        fs::create_symlink(l.share + "/top.top", bobs + "/top.top");
        ASSERT_EQ(lchown((bobs + "/top.top").c_str(), accounts.bob.uid, accounts.bob.gid), 0);
        const std::string alices = work_;
        const std::vector<std::string> wrapper = wrapper_;
        work_ = bobs;
        const std::vector<std::string> bob = as(BOB);
        wrapper_.insert(wrapper_.begin(), bob.begin(), bob.end());
        start_at_menu();
        play_a_win();
        leave_through_exit_button();
        work_ = alices;
        wrapper_ = wrapper;
    }

    // From the menu: a won game, an empty name, back at the menu; the time
    // from the name's Return to the menu, measured.
    double play_a_win()
    {
        win_the_game();
        leave_win_screen();
        const auto t0 = std::chrono::steady_clock::now();
        press_key("Return", "the main menu after the name", [](const BITMAP *s) { return menu_diff(s); });
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }

    void look_at_top_list(const std::vector<TopLine> &lines, const std::string &what)
    {
        std::vector<TopLine> all = lines;
        all.resize(10, TopLine{"", 0});
        // A wrong list fails the test, but the game goes on to the win, so
        // that what the win does to the files is seen too.
        try {
            click(Button::Top, what, [&](const BITMAP *s) { return toplist_diff(s, all); });
        } catch (const std::runtime_error &e) {
            ADD_FAILURE() << e.what();
            button_up();
        }
        click(Button::Back, "the main menu", [](const BITMAP *s) { return menu_diff(s); });
    }

    double record_s = 1e9; // the last win's time from Return to the menu (not seen: very long)

protected:
    void SetUp() override
    {
        if (!accounts.why_not.empty())
            GTEST_SKIP() << accounts.why_not;
        if (GetParam().hard_links) {
            // The value is the kernel's, for every run on the machine: held
            // from here to the end of the case, and set back.
            if (!claim_waiting(HARDLINKS_TURN, TURN_WAIT_S))
                GTEST_SKIP() << "another run held fs.protected_hardlinks (" << HARDLINKS_TURN << ") for "
                             << TURN_WAIT_S << " s";
            holds_hardlinks_ = true;
            restore_hardlinks_left_behind();
            const std::string was = slurp(HARDLINKS);
            if (was.empty())
                GTEST_SKIP() << "no " << HARDLINKS << " here";
            if (was != "0\n") {
                // Written down first: a run killed in the case leaves it to the next.
                if (!(std::ofstream(HARDLINKS_WAS) << was))
                    GTEST_SKIP() << "cannot write " << HARDLINKS_WAS;
                if (!set_hardlinks("0\n")) {
                    unlink(HARDLINKS_WAS.c_str());
                    GTEST_SKIP() << "fs.protected_hardlinks is " << was.substr(0, 1)
                                 << " and cannot be set to 0 here: no other user can link the player's file";
                }
                hardlinks_was_ = was;
            }
        }
        GameTest::SetUp();
    }

    void TearDown() override
    {
        release_locks();
        if (!hardlinks_was_.empty() && set_hardlinks(hardlinks_was_))
            unlink(HARDLINKS_WAS.c_str());
        if (holds_hardlinks_)
            release_claim(HARDLINKS_TURN, false);
        GameTest::TearDown();
    }

private:
    std::vector<pid_t> holders_;
    std::string hardlinks_was_;
    bool holds_hardlinks_ = false;
};

// The group set-up of docs/sharing.md: a root-owned set-group-ID folder, the list
// writable by the group.
void readme_share(const Layout &l, mode_t mode = 02775)
{
    folder(l.share, mode, 0, accounts.gamers);
    put(l.share + "/top.top", TOP, 0664, 0, accounts.gamers);
}

const std::vector<TopLine> EMPTY = {};
const std::vector<TopLine> THE_LIST = {{"ANNA", 300}, {"BELA", 200}, {"CILI", 100}};
// As written after the win: every empty entry gets a name.
std::vector<TopLine> the_list_won()
{
    std::vector<TopLine> v = {{"ANNA", 300}, {"BELA", 200}, {"NEVTELEN", 150}};
    v.resize(10, TopLine{"NEVTELEN", 0});
    return v;
}

void expect_list_won(const Layout &l)
{
    const std::string list = slurp(l.share + "/top.top");
    EXPECT_EQ(list.substr(0, std::strlen(TOP_WON)), TOP_WON) << list;
}

void expect_secret_untouched(const Layout &l)
{
    EXPECT_EQ(slurp(l.secret), SECRET);
    EXPECT_EQ(stat_of(l.secret).st_mode & 07777, 0600u);
    EXPECT_EQ(stat_of(l.secret).st_uid, accounts.alice.uid);
}

// The win went in, and Alice's private file neither went into the list
// nor was touched.
void expect_secret_kept_out(const SharingTest &, const Layout &l)
{
    expect_list_won(l);
    EXPECT_EQ(slurp(l.share + "/top.top").find("PIN"), std::string::npos);
    expect_secret_untouched(l);
}

std::vector<SharingCase> sharing_cases()
{
    return {
        // Bob owns the shared folder and puts his link at the list, to a
        // private file of Alice's: her win must not follow it.
        {"FolderOwnersLinkToThePlayersFile", false,
         [](SharingTest &, const Layout &l) {
             folder(l.share, 02775, accounts.bob.uid, accounts.gamers);
             fs::create_symlink(l.secret, l.share + "/top.top");
             ASSERT_EQ(lchown((l.share + "/top.top").c_str(), accounts.bob.uid, accounts.gamers), 0);
         },
         EMPTY, EMPTY, 1, nullptr,
         [](const SharingTest &, const Layout &l) {
             expect_secret_untouched(l);
             EXPECT_FALSE(fs::exists(fs::symlink_status(l.secret + ".lock")));
             EXPECT_TRUE(S_ISLNK(stat_of(l.share + "/top.top").st_mode));
         }},
        // Carol, in no group, may make files in the folder (3777) but not
        // write the list; the folder gives her file the list's group.
        {"NonMembersResultInASetGidFolder", false,
         [](SharingTest &t, const Layout &l) {
             readme_share(l, 03777);
             ASSERT_EQ(t.run_as(CAROL, {"sh", "-c", "echo CAROLFAKE 999 > \"$0\"",
                                        l.share + "/top.top.pending-EVIL01"}),
                       0);
             ASSERT_EQ(stat_of(l.share + "/top.top.pending-EVIL01").st_gid, accounts.gamers);
         },
         THE_LIST, the_list_won(), 0, nullptr,
         [](const SharingTest &, const Layout &l) {
             expect_list_won(l);
             EXPECT_EQ(slurp(l.share + "/top.top").find("CAROLFAKE"), std::string::npos);
             EXPECT_EQ(slurp(l.share + "/top.top.pending-EVIL01"), "CAROLFAKE 999\n") << "left alone";
         }},
        // Bob hard-links Alice's private file as a waiting result.
        {"MembersHardLinkToThePlayersFile", true,
         [](SharingTest &t, const Layout &l) {
             readme_share(l);
             ASSERT_EQ(t.run_as(BOB, {"ln", l.secret, l.share + "/top.top.pending-LEAK01"}), 0);
         },
         THE_LIST, the_list_won(), 1, nullptr,
         expect_secret_kept_out},
        // The same in Bob's folder, which Alice may not write (the list she
        // may): the name cannot be removed, and the file must not be emptied.
        {"MembersHardLinkInAFolderThePlayerMayNotWrite", true,
         [](SharingTest &t, const Layout &l) {
             folder(l.share, 0755, accounts.bob.uid, accounts.bob.gid);
             put(l.share + "/top.top", TOP, 0666, accounts.bob.uid, accounts.bob.gid);
             ASSERT_EQ(t.run_as(BOB, {"ln", l.secret, l.share + "/top.top.pending-LEAK01"}), 0);
         },
         THE_LIST, the_list_won(), 1, nullptr,
         expect_secret_kept_out},
        // Carol may not write the list, so she must not be able to hold its
        // lock either: the lock is the one Bob's game made.
        {"StrangerTriesToHoldTheLock", false,
         [](SharingTest &t, const Layout &l) {
             readme_share(l);
             t.bob_wins_once(l);
             put(l.share + "/top.top", TOP, 0664, 0, accounts.gamers);
             const std::string lock = l.share + "/top.top.lock";
             ASSERT_TRUE(fs::exists(lock)) << "Bob's win made no lock";
             t.hold_lock_as(accounts.carol, lock);
         },
         THE_LIST, the_list_won(), 0, nullptr,
         [](const SharingTest &t, const Layout &l) {
             expect_list_won(l);
             EXPECT_TRUE(pending_files(l.share).empty());
             const struct stat lock = stat_of(l.share + "/top.top.lock");
             EXPECT_EQ(lock.st_mode & 07777, 0660u);
             EXPECT_EQ(lock.st_gid, accounts.gamers);
             EXPECT_LT(t.record_s, 1.5) << "the win waited for the lock";
         }},
        // Bob may hold the lock: the win waits for it, leaves its result
        // waiting, and the top list shows it placed at once; once Bob lets
        // go, the next look at the top list enters it.
        {"MemberHoldsTheLock", false,
         [](SharingTest &t, const Layout &l) {
             readme_share(l);
             const std::string lock = l.share + "/top.top.lock";
             put(lock, "", 0660, 0, accounts.gamers);
             ASSERT_TRUE(t.hold_lock_as(accounts.bob, lock));
         },
         THE_LIST, {{"ANNA", 300}, {"BELA", 200}, {"NEVTELEN", 150}}, 1,
         [](SharingTest &t, const Layout &l) {
             EXPECT_EQ(slurp(l.share + "/top.top"), TOP) << "entered while Bob held the lock";
             EXPECT_EQ(pending_files(l.share).size(), 1u);
             t.release_locks();
             t.look_at_top_list(the_list_won(), "the top list, the result entered");
         },
         [](const SharingTest &t, const Layout &l) {
             expect_list_won(l);
             EXPECT_TRUE(pending_files(l.share).empty());
             EXPECT_GE(t.record_s, 1.5) << "the win did not wait for the lock";
         }},
        // Bob's empty files by the hundred thousand in a sticky folder:
        // Alice may not remove them, they hold no result, and the win must
        // not freeze on them.
        {"HundredThousandEmptyResults", false,
         [](SharingTest &, const Layout &l) {
             readme_share(l, 03777);
             char name[32];
             for (int i = 0; i < MANY; i++) {
                 std::snprintf(name, sizeof name, "/top.top.pending-E%05d", i);
                 const std::string p = l.share + name;
                 const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0664);
                 ASSERT_GE(fd, 0) << p;
                 ASSERT_EQ(fchown(fd, accounts.bob.uid, accounts.gamers), 0);
                 close(fd);
             }
         },
         THE_LIST, the_list_won(), 0, nullptr,
         [](const SharingTest &t, const Layout &l) {
             expect_list_won(l);
             const std::vector<std::string> left = pending_files(l.share);
             EXPECT_EQ(left.size(), static_cast<std::size_t>(MANY));
             EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](const std::string &p) {
                 return stat_of(p).st_size == 0 && stat_of(p).st_uid == accounts.bob.uid;
             }));
             EXPECT_LT(t.record_s, 5.0) << "the win froze on the waiting files";
         }},
    };
}

TEST_P(SharingTest, NoOtherPlayerTurnsTheListAgainstThePlayer)
{
    const SharingCase &c = GetParam();
    Layout l;
    l.work = work_;
    l.base = fs::path(work_).parent_path().string();
    l.share = l.base + "/share";
    l.secret = l.base + "/alice/secret.txt";
    ASSERT_EQ(chmod(l.base.c_str(), 0755), 0);
    folder(l.base + "/alice", 0711, accounts.alice.uid, accounts.alice.gid);
    put(l.secret, SECRET, 0600, accounts.alice.uid, accounts.alice.gid);
    write_file("szavak.txt", ONE_WORD);
    folder(l.work, 0755, accounts.alice.uid, accounts.alice.gid);
    fs::create_symlink(l.share + "/top.top", l.work + "/top.top");
    ASSERT_EQ(lchown((l.work + "/top.top").c_str(), accounts.alice.uid, accounts.alice.gid), 0);
    c.set_up(*this, l);
    if (HasFatalFailure())
        return;

    const std::vector<std::string> alice = as(ALICE);
    wrapper_.insert(wrapper_.begin(), alice.begin(), alice.end());
    // What the files became is checked even when the screens went wrong.
    try {
        start_at_menu();
        look_at_top_list(c.shown, "the top list before the win");
        record_s = play_a_win();
        std::cout << c.label << ": the win was recorded in " << record_s << " s (Return to the menu)\n";
        look_at_top_list(c.shown_after, "the top list after the win");
        if (c.then)
            c.then(*this, l);
        leave_through_exit_button();
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
        game_.stop();
    }
    const std::string err = game_stderr();
    EXPECT_EQ(static_cast<int>(std::count(err.begin(), err.end(), '\n')), c.stderr_lines) << err;
    c.check(*this, l);
    for (const auto &e : fs::recursive_directory_iterator(l.base))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Sharing, SharingTest, ::testing::ValuesIn(sharing_cases()),
                         [](const ::testing::TestParamInfo<SharingCase> &i) { return std::string(i.param.label); });


// ---- Members and a stranger at a shared folder: every file the game makes
// there, and the list it makes first ---------------------------------------

// Alice's game and the shared folder of docs/sharing.md, as in the cases above, with
// a stranger watching the folder and other members' wins.
class SharedFolderTest : public SharingTest {
protected:
    Layout layout()
    {
        Layout l;
        l.work = work_;
        l.base = fs::path(work_).parent_path().string();
        l.share = l.base + "/share";
        l.secret = l.base + "/alice/secret.txt";
        chmod(l.base.c_str(), 0755);
        folder(l.base + "/alice", 0711, accounts.alice.uid, accounts.alice.gid);
        write_file("szavak.txt", ONE_WORD);
        folder(l.work, 0755, accounts.alice.uid, accounts.alice.gid);
        fs::create_symlink(l.share + "/top.top", l.work + "/top.top");
        lchown((l.work + "/top.top").c_str(), accounts.alice.uid, accounts.alice.gid);
        return l;
    }

    void as_alice(const std::vector<std::string> &more = {})
    {
        const std::vector<std::string> alice = as(ALICE);
        wrapper_.insert(wrapper_.begin(), more.begin(), more.end());
        wrapper_.insert(wrapper_.begin(), alice.begin(), alice.end());
    }

    // Carol, in no group, watches the folder and opens every file that
    // appears in it, holding a shared lock on each for as long as the test
    // runs: the files she got hold of are counted in held().
    void carol_holds_every_new_file(const std::string &share)
    {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(held_), 0);
        const pid_t p = fork();
        if (p == 0) {
            char c = 'r';
            const Account &who = accounts.carol;
            const int in = setgroups(who.groups.size(), who.groups.data()) == 0 &&
                                   setresgid(who.gid, who.gid, who.gid) == 0 &&
                                   setresuid(who.uid, who.uid, who.uid) == 0
                               ? inotify_init1(0)
                               : -1;
            if (in >= 0 && inotify_add_watch(in, share.c_str(), IN_CREATE | IN_MOVED_TO) >= 0)
                c = 'w';
            (void)!write(ready[1], &c, 1);
            alignas(inotify_event) char buf[4096];
            for (ssize_t n; in >= 0 && (n = read(in, buf, sizeof buf)) > 0;)
                for (char *e = buf; e < buf + n; e += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(e)->len) {
                    const inotify_event *ev = reinterpret_cast<inotify_event *>(e);
                    const int fd = ev->len ? open((share + "/" + ev->name).c_str(), O_RDONLY | O_NONBLOCK) : -1;
                    if (fd >= 0 && flock(fd, LOCK_SH | LOCK_NB) == 0)
                        (void)!write(held_[1], "h", 1); // and kept open
                }
            for (;;)
                ::pause();
        }
        watchers_.push_back(p);
        char c = 'r';
        (void)!read(ready[0], &c, 1);
        close(ready[0]);
        close(ready[1]);
        close(held_[1]);
        ASSERT_EQ(c, 'w') << "Carol cannot watch the shared folder";
    }
    int held()
    {
        fcntl(held_[0], F_SETFL, O_NONBLOCK);
        char buf[256];
        int n = 0;
        for (ssize_t r; (r = read(held_[0], buf, sizeof buf)) > 0;)
            n += static_cast<int>(r);
        return n;
    }

    // Twice as many processes spinning as the test may use cores.
    void load_twice_the_cores()
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 2;
        spinners_.resize(static_cast<std::size_t>(2 * cores));
        for (auto &p : spinners_) {
            p = std::make_unique<Process>();
            p->start({{"sh", "-c", "while :; do :; done"}, "", {}, "/dev/null"});
        }
        std::cout << "load: " << spinners_.size() << " spinning processes on " << cores << " cores\n";
    }

    void TearDown() override
    {
        spinners_.clear();
        for (pid_t p : watchers_) {
            kill(p, SIGKILL);
            waitpid(p, nullptr, 0);
        }
        watchers_.clear();
        if (held_[0] >= 0)
            close(held_[0]);
        SharingTest::TearDown();
    }

private:
    std::vector<pid_t> watchers_;
    std::vector<std::unique_ptr<Process>> spinners_;
    int held_[2] = {-1, -1};
};

struct StrangerRow {
    const char *label;
    bool load;                       // twice as many spinning processes as cores
    std::vector<std::string> under;  // Alice's game runs under this (after setpriv)
};

// Every file the game makes in the folder is the writer's alone until it is
// written, and its lock is never waited for: Carol, who may not write the
// list, cannot stop a win, neither with the machine busy nor when the writer
// is made slow (strace holds back each of its flock calls after the first,
// the lock's, for 0.3 s) right where she would get in.
class StrangerTest : public SharedFolderTest {};

constexpr double ZAR_WAIT_S = 1.5; // how long a win waits for the list's lock

TEST_P(StrangerTest, AStrangerHoldingEveryNewFileCannotDelayAWin)
{
    const StrangerRow rows[] = {
        {"machine busy", true, {}},
        {"writer slowed at its own files",
         false,
         {"strace", "-f", "-o", "/dev/null", "-e", "trace=flock", "-e", "inject=flock:delay_enter=300000:when=2+"}},
    };
    const StrangerRow &r = rows[GetParam().label == std::string("machine busy") ? 0 : 1];
    const Layout l = layout();
    readme_share(l);
    as_alice(r.under);
    if (r.load)
        load_twice_the_cores();
    // A first win without Carol gives the time a win takes here; the second,
    // with Carol holding whatever she can, may take no more than the lock's wait longer.
    double alone_s = 0;
    try {
        start_at_menu();
        alone_s = play_a_win();
        carol_holds_every_new_file(l.share);
        if (HasFatalFailure()) {
            game_.stop();
            return;
        }
        record_s = play_a_win();
        std::cout << r.label << ": the win was recorded in " << record_s << " s (Return to the menu), "
                  << alone_s << " s without Carol; Carol held " << held() << " files\n";
        look_at_top_list(the_list_won(), "the top list after the wins");
        leave_through_exit_button();
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
        game_.stop();
    }
    expect_list_won(l);
    EXPECT_TRUE(pending_files(l.share).empty());
    const std::string err = game_stderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 0) << err;
    EXPECT_LT(record_s - alone_s, ZAR_WAIT_S) << "Carol delayed the win";
    for (const auto &e : fs::directory_iterator(l.share))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(Sharing, StrangerTest,
                         ::testing::Values(SharingCase{"machine busy", false, nullptr, {}, {}, 0, nullptr, nullptr},
                                           SharingCase{"writer slowed", false, nullptr, {}, {}, 0, nullptr, nullptr}),
                         [](const ::testing::TestParamInfo<SharingCase> &i) {
                             return std::string(i.param.label) == "machine busy" ? "MachineBusy" : "WriterSlowed";
                         });

class MembersTest : public SharedFolderTest {};

// The first list in the shared folder (none there, or one a member removed:
// the folder is not sticky) is every member's: Alice's win makes it 0664 in
// the folder's group, and Bob's win goes in after hers. Her umask is the usual.
TEST_P(MembersTest, TheFirstListInASharedFolderIsEveryMembers)
{
    const Layout l = layout();
    folder(l.share, 02775, 0, accounts.gamers);
    const mode_t old = umask(022);
    as_alice();
    try {
        start_at_menu();
        record_s = play_a_win();
        leave_through_exit_button();
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
        game_.stop();
    }
    umask(old);
    const struct stat list = stat_of(l.share + "/top.top");
    EXPECT_EQ(list.st_mode & 07777, 0664u);
    EXPECT_EQ(list.st_gid, accounts.gamers);
    EXPECT_EQ(list.st_uid, accounts.alice.uid);
    const struct stat lock = stat_of(l.share + "/top.top.lock");
    EXPECT_EQ(lock.st_mode & 07777, 0660u);
    EXPECT_EQ(lock.st_gid, accounts.gamers);

    // Bob's equal score takes no place (a tie is not placed), but his game
    // rewrites the list all the same: a list he may not write would say so.
    const struct stat before = stat_of(l.share + "/top.top");
    wrapper_.clear();
    umask(022);
    try {
        bob_wins_once(l);
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
        game_.stop();
    }
    umask(old);
    const std::string err = game_stderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 0) << "Bob's game: " << err;
    const struct stat after = stat_of(l.share + "/top.top");
    EXPECT_TRUE(after.st_mtim.tv_sec != before.st_mtim.tv_sec || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec)
        << "Bob's win did not write the list";
    const std::string text = slurp(l.share + "/top.top");
    EXPECT_EQ(text.substr(0, 24), "NEVTELEN 150\nNEVTELEN 0\n") << text;
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_TRUE(pending_files(l.share).empty());
}

// A result Bob left waiting in the shared folder, which is not sticky:
// Alice may remove his file, so her game enters it when it starts.
TEST_P(MembersTest, AnotherMembersWaitingResultIsEnteredFromANonStickyFolder)
{
    const Layout l = layout();
    readme_share(l);
    ASSERT_EQ(run_as(BOB, {"sh", "-c", "umask 002; echo BOBI 250 > \"$0\"", l.share + "/top.top.pending-Bob001"}), 0);
    ASSERT_EQ(stat_of(l.share + "/top.top.pending-Bob001").st_uid, accounts.bob.uid);
    as_alice();
    try {
        start_at_menu();
        // His result takes the place it beats, BELA's.
        std::vector<TopLine> shown = {{"ANNA", 300}, {"BOBI", 250}, {"CILI", 100}};
        shown.resize(10, TopLine{"NEVTELEN", 0});
        look_at_top_list(shown, "the top list with Bob's result");
        leave_through_exit_button();
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
        game_.stop();
    }
    const std::string text = slurp(l.share + "/top.top");
    EXPECT_EQ(text.substr(0, 27), "ANNA 300\nBOBI 250\nCILI 100\n") << text;
    EXPECT_TRUE(pending_files(l.share).empty()) << "entered but left waiting, or never entered";
}

INSTANTIATE_TEST_SUITE_P(Sharing, MembersTest,
                         ::testing::Values(SharingCase{"members", false, nullptr, {}, {}, 0, nullptr, nullptr}),
                         [](const ::testing::TestParamInfo<SharingCase> &) { return std::string("Members"); });

} // namespace
} // namespace e2e
