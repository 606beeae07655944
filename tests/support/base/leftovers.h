// What a test run leaves on the machine, and how the next run tells a killed
// run's leftovers from those of a run still going: a claim is a lock file
// with an flock on it, which the kernel lets go when its process dies.
// Nothing here needs Allegro or GoogleTest.
#ifndef AKASZTOFA_TESTS_LEFTOVERS_H
#define AKASZTOFA_TESTS_LEFTOVERS_H

#include <string>

// Claims `lock_file` (made if need be) for as long as this process lives or
// until release_claim; false when it cannot be made or another process
// holds it.
bool claim(const std::string &lock_file);
// Lets the claim go and removes its lock file, or keeps the file where
// several processes take turns at it (a file removed under a waiter would
// let two hold it at once).
void release_claim(const std::string &lock_file, bool remove_file = true);
// Whether some live process (this one too) holds the claim `lock_file`;
// false for a lock file that is not there.
bool claimed(const std::string &lock_file);
// As claim, but waits for another process's claim to end, at most
// `timeout_s`; false when it did not.
bool claim_waiting(const std::string &lock_file, double timeout_s);

// Removes `path` and everything below it, also folders a test made read-only.
// True when nothing is left there (as when there was nothing to begin with).
bool remove_tree(const std::string &path);

// A new scratch folder BASE/PREFIX-XXXXXX, claimed by this process through
// "FOLDER.in-use" beside it. First removes this user's folders of the same
// prefix whose claim is gone (a killed run's), and those older than a day
// that never had one.
std::string make_scratch_folder(const std::string &base, const std::string &prefix);
// Removes the folder and lets its claim go.
void remove_scratch_folder(const std::string &folder);

#endif
