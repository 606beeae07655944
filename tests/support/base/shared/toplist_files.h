// The top list's files as the base layer's tests set them up and look at
// them: entries as (name, score) pairs, the lists the tests start from, a
// write in a child process (as "nobody" when the tests run as root), a
// process that holds a lock, the pending files, and the table of write
// environments that the replacement and lock tests each fill with their own
// rows. It reaches behind the shared list's door (src/base/shared/).
#ifndef AKASZTOFA_TESTS_TOPLIST_FILES_H
#define AKASZTOFA_TESTS_TOPLIST_FILES_H

#include "scratch_folder.h"

#include "kozos.h"
#include "toplista.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/types.h>

struct Entry {
    std::string name;
    int score;
    bool operator==(const Entry &o) const { return name == o.name && score == o.score; }
};
std::ostream &operator<<(std::ostream &o, const Entry &e);

std::vector<Entry> entries(const Toplista &t);
// Writes `text` as top.top and reads it back the game's way (kozos_mutat).
std::vector<Entry> entries_of_file(const std::string &text);
// The ten entries a list's text gives, read from memory, without a file.
std::vector<Entry> entries_of_text(const std::string &text);

// Ten entries, A 100 down to J 10.
extern const char *const HUNDRED_TO_TEN;
// HUNDRED_TO_TEN after a win of "UJ" with 85, and nothing else.
extern const char *const AFTER_UJ_85;

// Ids of no one on the machine: another player's files and links.
constexpr uid_t OTHER_USER = 4242;
constexpr gid_t OTHER_GROUP = 4343;

// Giving a file to another uid takes root; a package build runs as an
// ordinary user. False there, with the reason a skipped case gives.
bool other_user_possible(std::string *why);
// Whether a child process can become "nobody" (uid and gid 65534): root
// only, and not the root of a user namespace that lacks the ids; the
// reason when not.
bool nobody_possible(std::string *why);

// Runs `step` in a child process, as the unprivileged user "nobody" when
// `as_nobody` and the tests run as root (root ignores file modes), and at
// most 20 s: a write that hangs fails instead of stopping the tests. The
// child's standard error is the test's. Its exit status: 0 when `step` was
// true, 1 when false, -1 when it did not end by itself.
int run_in_child(bool as_nobody, const std::function<bool()> &step);

// Runs `step` in a child process in which every call of system call
// `number` fails at once with `error` (a seccomp filter), at most 20 s; with
// `only_if_arg` from 0 to 5, only the calls whose argument of that index is
// not 0 in its low 32 bits (renameat2 with flags, say). Its exit status: 0
// when `step` was true, 1 when false, 3 when there are no seccomp filters
// here (as under qemu-user), -1 when it did not end by itself.
int run_with_syscall_failing(long number, int error, const std::function<bool()> &step, int only_if_arg = -1);

// A process that holds an exclusive flock on `path` (made if missing)
// until release() ends it.
pid_t hold_lock(const std::string &path);
void release(pid_t holder);

// The names in a folder, sorted, each followed by a space.
std::string names_in(const std::string &folder);

// The shell pattern of the temporary files beside `list` ("top.top.tmp-??????"),
// for count_matching_names.
std::string temporary_pattern(const std::string &list);

// The results waiting in pending files beside `folder`/top.top, one after
// the other, in the order they would be entered.
std::string pending_results(const std::string &folder);
// The paths of the pending files beside `list` this user would enter now, in that order.
std::vector<std::string> pending_paths(const std::string &list);

// The whole list `t` put in the place of `path` by the crash-safe
// replacement, over whatever stands there, without the lock or the pending
// results: the write the replacement's own tests drive. False on failure
// (one line on standard error), the old file kept.
bool write_list(const char *path, const Toplista &t);

// The permission bits of `path` (0 when it cannot be seen).
mode_t mode_of(const std::string &path);

// One way to meet a win: folder "k" set up, a win of "UJ" with 85 written
// into k/top.top in a child process, then its result, its lines on
// standard error and the files afterwards checked.
struct WriteRow {
    const char *label;
    bool other_user;            // needs files of another uid: skipped where that takes root
    bool as_nobody;             // the write runs as "nobody" (under root)
    std::function<void()> set_up; // as the test's own user, in a fresh, open folder "k"
    bool success;               // the write's result
    int stderr_lines;
    std::function<void()> check;
    std::function<bool()> write = nullptr; // instead of the win into k/top.top
};

// In a row's set-up: holds a lock on `path` until the row's write is done.
void hold_during_write(const std::string &path);

// Runs every row in `test_folder` (the scratch folder, the current one).
void run_write_rows(const std::string &test_folder, const std::vector<WriteRow> &rows);

#endif
