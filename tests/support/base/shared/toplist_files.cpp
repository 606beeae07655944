/*
 * Puts top lists in place for tests, runs writes to them in child processes and reads back what
 * they left. run_write_rows ties the helpers together: for a row it makes folder "k" anew, calls
 * set_up, runs the write through run_in_child, ends the lock holders gathered in row_holders and
 * compares exit status, standard error and files. The child runners hand back only an exit status,
 * so what a step changes in memory does not reach the test. "k" and "top.top" are relative names,
 * so the scratch folder must be the current directory.
 */
#include "toplist_files.h"

#include "csere.h"
#include "fuggo.h"
#include "ideiglenes.h"
#include "utvonal.h"
#include "uzenet.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <cstddef>

#include <dirent.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

const char *const HUNDRED_TO_TEN = "A 100\nB 90\nC 80\nD 70\nE 60\nF 50\nG 40\nH 30\nI 20\nJ 10\n";
// UJ 85 stands in the row of C 80, the first score below it; D 70 to J 10 keep their rows instead
// of moving down, so the list still has ten.
const char *const AFTER_UJ_85 = "A 100\nB 90\nUJ 85\nD 70\nE 60\nF 50\nG 40\nH 30\nI 20\nJ 10\n";

// GoogleTest prints entries through this when a comparison fails.
std::ostream &operator<<(std::ostream &o, const Entry &e) { return o << e.name << " " << e.score; }

std::vector<Entry> entries(const Toplista &t)
{
    std::vector<Entry> v;
    for (int i = 0; i < TOP_DB; i++)
        v.push_back({t.nevek[i], t.pontok[i]});
    return v;
}

std::vector<Entry> entries_of_file(const std::string &text)
{
    write_file("top.top", text);
    Toplista t;
    kozos_mutat("top.top", t);
    return entries(t);
}

std::vector<Entry> entries_of_text(const std::string &text)
{
    Toplista t;
    toplista_szovegbol(text, t);
    return entries(t);
}

bool nobody_possible(std::string *why)
{
    if (geteuid() != 0) {
        *why = "only root can run a write as \"nobody\"";
        return false;
    }
    // Root of a user namespace may lack the ids: a child tries.
    const pid_t child = fork();
    // The ids are given up in the child, so the test process stays root. It exits with 0 only when
    // all three calls succeed.
    if (child == 0)
        _exit(setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    *why = "root here cannot become uid 65534 (\"nobody\"): a user namespace without it?";
    return false;
}

bool other_user_possible(std::string *why)
{
    if (geteuid() != 0) {
        *why = "files of another user (uid 4242) can be made only as root";
        return false;
    }
    // Root alone is not enough: a user namespace without uid 65534 gives false here too, with the
    // reason from nobody_possible.
    return nobody_possible(why);
}

int run_in_child(bool as_nobody, const std::function<bool()> &step)
{
    // Text still buffered at the fork would be in both processes and could be written twice.
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        alarm(20);
        // Groups go before the uid: once setuid has given up root, setgroups and setgid would be
        // refused. Status 3 keeps a failure here apart from a step that returned false.
        if (as_nobody && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        const bool ok = step();
        std::fflush(stderr);
        // _exit skips the exit handlers and static destructors copied from the test process, which
        // must run only there.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal, as by the alarm after 20 s, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run_with_syscall_failing(long number, int error, const std::function<bool()> &step, int only_if_arg)
{
    std::fflush(stderr);
    const pid_t p = fork();
    if (p == 0) {
        alarm(20);
        const unsigned nr = static_cast<unsigned>(number);
        const sock_filter fail = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA));
        // Arguments are 8 bytes each and the filter loads 4 at a time. For index 4, the flags of
        // renameat2, the offset is 16 + 32 = 48 on a little-endian machine and 52 on a big-endian
        // one.
        const sock_filter allow = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
        // The low half of the argument, whatever the byte order.
        const unsigned arg_low = only_if_arg < 0 ? 0
                                 : static_cast<unsigned>(offsetof(seccomp_data, args) + 8 * only_if_arg +
                                                         (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0));
        // Jump counts are relative to the next instruction: an equal number goes on to fail,
        // another skips one to allow.
        sock_filter every[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, nr, 0, 1),
            fail,
            allow,
        };
        // Another call number skips three instructions to allow. For the wanted one the argument's
        // low half is loaded: 0 skips fail, anything else runs into it. Adding an instruction
        // means counting the jumps again.
        sock_filter flagged[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, nr, 0, 3),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, arg_low),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 1, 0),
            fail,
            allow,
        };
        sock_fprog program = only_if_arg < 0
                                 ? sock_fprog{static_cast<unsigned short>(sizeof every / sizeof every[0]), every}
                                 : sock_fprog{static_cast<unsigned short>(sizeof flagged / sizeof flagged[0]), flagged};
        // Without no_new_privs the kernel refuses a filter from an unprivileged process. The
        // filter cannot be taken off again, which is why it is set in a child.
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            _exit(3);
        const bool ok = step();
        std::fflush(stderr);
        _exit(ok ? 0 : 1);
    }
    // -1 does not count as a normal exit, so a failed fork also gives -1.
    int status = -1;
    if (p > 0)
        waitpid(p, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The pipe makes the parent wait until the child has been through flock, so a test does not start
// its write too early. The child opens the file itself, after the fork, so the parent has no
// descriptor that would keep the lock alive.
pid_t hold_lock(const std::string &path)
{
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t p = fork();
    if (p == 0) {
        const int fd = open(path.c_str(), O_RDONLY | O_CREAT, 0644);
        flock(fd, LOCK_EX);
        (void)!write(ready[1], "x", 1);
        for (;;)
            pause();
    }
    char c;
    (void)!read(ready[0], &c, 1);
    close(ready[0]);
    close(ready[1]);
    return p;
}

void release(pid_t holder)
{
    kill(holder, SIGKILL);
    // Waiting for the end matters: the lock goes when the dying process's descriptor is closed,
    // and after waitpid that has happened.
    waitpid(holder, nullptr, 0);
}

std::string names_in(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(folder.c_str())) {
        while (const dirent *e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    // readdir promises no order; sorted, a folder with b and a gives "a b " each time.
    std::sort(names.begin(), names.end());
    std::string s;
    for (const std::string &n : names)
        s += n + " ";
    return s;
}

std::string temporary_pattern(const std::string &list)
{
    return list + IDEIGLENES_JEL + std::string(UTVONAL_BETUK, '?');
}

std::string pending_results(const std::string &folder)
{
    std::string s;
    for (const std::string &path : pending_paths(folder + "/top.top"))
        s += read_file(path);
    return s;
}

std::vector<std::string> pending_paths(const std::string &list)
{
    std::vector<std::string> paths;
    for (const Fuggo &f : fuggo_valaszt(list, FuggoCel::BEIRAS))
        paths.push_back(f.ut);
    return paths;
}

bool write_list(const char *path, const Toplista &t)
{
    std::string cel;
    if (!utvonal_cel(path, &cel)) {
        csere_hiba("the top list", path, uzenet_ok(errno));
        return false;
    }
    // What stands there is expected; a file that cannot be read (a FIFO, one
    // with two names) is refused by the replacement itself.
    Elvart elvart;
    if (!csere_olvas(cel, CSERE_KORLAT, &elvart.tartalom, &elvart.van))
        elvart = {true, ""};
    std::string other;
    // Only KESZ counts as written; every other outcome is false.
    return csere_ir("the top list", path, cel, toplista_szoveg(t), elvart, &other) == Csere::KESZ;
}

mode_t mode_of(const std::string &path)
{
    struct stat st;
    // The mask drops the file type but keeps setuid, setgid and sticky: 0100644 becomes 0644.
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

namespace {
std::vector<pid_t> row_holders; // released once the row's write is done
}

void hold_during_write(const std::string &path) { row_holders.push_back(hold_lock(path)); }

void run_write_rows(const std::string &test_folder, const std::vector<WriteRow> &rows)
{
    chmod(test_folder.c_str(), 0755); // "nobody" must reach the folders below
    for (const WriteRow &r : rows) {
        std::string why;
        // The nobody check applies only under root; an ordinary user runs such a row under their
        // own uid.
        if ((r.other_user && !other_user_possible(&why)) ||
            (r.as_nobody && geteuid() == 0 && !nobody_possible(&why))) {
            std::printf("skipped row \"%s\": %s\n", r.label, why.c_str());
            continue;
        }
        ASSERT_TRUE(remove_tree("k"));
        ASSERT_EQ(mkdir("k", 0777), 0);
        // mkdir is cut by the umask (0777 becomes 0755 under 022), chmod is not.
        chmod("k", 0777);
        r.set_up();
        // Capturing starts before the fork, so the child inherits the redirected standard error
        // and its lines can be counted.
        testing::internal::CaptureStderr();
        const int status = run_in_child(r.as_nobody, [&] {
            return r.write ? r.write() : kozos_frissit("k/top.top", "UJ", 85);
        });
        const std::string err = testing::internal::GetCapturedStderr();
        for (pid_t p : row_holders)
            release(p);
        row_holders.clear();
        SCOPED_TRACE(r.label);
        // A child that timed out (-1) or could not become "nobody" (3) fails the row, also where
        // the write is expected to fail.
        EXPECT_EQ(status, r.success ? 0 : 1) << "standard error:\n" << err;
        EXPECT_EQ(static_cast<int>(std::count(err.begin(), err.end(), '\n')), r.stderr_lines) << err;
        r.check();
    }
    EXPECT_TRUE(remove_tree("k"));
}
