#include "leftovers.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The descriptors that hold this process's claims, by lock file.
std::map<std::string, int> &claims()
{
    static std::map<std::string, int> held;
    return held;
}

// The claim's descriptor with the lock taken, or -1 (errno EWOULDBLOCK: held elsewhere).
int take_existing(const std::string &lock_file)
{
    const int fd = open(lock_file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

// As take_existing, making the file where there is none. A new file gets
// its name only once it is locked (made under another name, then linked):
// a cleaner never finds it there unlocked and takes it for a dead run's.
int take(const std::string &lock_file, bool create)
{
    for (int tries = 0; tries < 100; tries++) {
        const int fd = take_existing(lock_file);
        if (fd >= 0 || !create || errno != ENOENT)
            return fd;
        std::string tmp = lock_file + ".new-XXXXXX";
        const int nfd = mkostemp(&tmp[0], O_CLOEXEC);
        if (nfd < 0)
            return -1;
        fchmod(nfd, 0644);
        const bool mine = flock(nfd, LOCK_EX | LOCK_NB) == 0 && link(tmp.c_str(), lock_file.c_str()) == 0;
        unlink(tmp.c_str());
        if (mine)
            return nfd;
        close(nfd); // another process made it meanwhile: take that one
    }
    errno = EAGAIN;
    return -1;
}

const char *const IN_USE = ".in-use";

} // namespace

bool claim(const std::string &lock_file)
{
    if (claims().count(lock_file))
        return true;
    const int fd = take(lock_file, true);
    if (fd < 0)
        return false;
    claims()[lock_file] = fd;
    return true;
}

bool claim_waiting(const std::string &lock_file, double timeout_s)
{
    const auto t0 = std::chrono::steady_clock::now();
    while (!claim(lock_file)) {
        if (errno != EWOULDBLOCK ||
            std::chrono::steady_clock::now() - t0 > std::chrono::duration<double>(timeout_s))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void release_claim(const std::string &lock_file, bool remove_file)
{
    const auto i = claims().find(lock_file);
    if (i == claims().end())
        return;
    if (remove_file)
        unlink(lock_file.c_str()); // before the lock goes: no one finds it unclaimed
    close(i->second);
    claims().erase(i);
}

bool claimed(const std::string &lock_file)
{
    if (claims().count(lock_file))
        return true;
    const int fd = take(lock_file, false);
    if (fd >= 0) {
        close(fd);
        return false;
    }
    return errno == EWOULDBLOCK;
}

bool remove_tree(const std::string &path)
{
    std::error_code err;
    // A folder without write (or search) permission keeps its entries from
    // anyone but root: give it back to the owner before removing.
    if (fs::is_directory(fs::symlink_status(path, err))) {
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, err);
        for (fs::recursive_directory_iterator i(path, err), end; !err && i != end; i.increment(err))
            if (i->is_directory(err) && !i->is_symlink(err))
                fs::permissions(i->path(), fs::perms::owner_all, fs::perm_options::add, err);
    }
    err.clear();
    fs::remove_all(path, err);
    const bool removed = !err;
    return removed && fs::symlink_status(path, err).type() == fs::file_type::not_found;
}

std::string make_scratch_folder(const std::string &base, const std::string &prefix)
{
    const std::string start = prefix + "-";
    std::error_code err;
    for (fs::directory_iterator i(base, err), end; !err && i != end; i.increment(err)) {
        const std::string name = i->path().filename().string();
        const std::string folder = i->path().string();
        struct stat st;
        if (name.rfind(start, 0) != 0 || name.find('.') != std::string::npos ||
            lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        // This user's: the claim is (a test may give the folder to another user).
        const std::string lock = folder + IN_USE;
        struct stat ls;
        const bool had_claim = lstat(lock.c_str(), &ls) == 0 && S_ISREG(ls.st_mode);
        if ((had_claim ? ls.st_uid : st.st_uid) != geteuid())
            continue;
        const bool old = std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(st.st_mtime) >
                         std::chrono::hours(24);
        if (had_claim ? claimed(lock) : !old)
            continue;
        // Taken before the removal: a second cleaner leaves the folder alone.
        if (had_claim && !claim(lock))
            continue;
        remove_tree(folder);
        release_claim(lock);
    }
    std::string templ = base + "/" + start + "XXXXXX";
    if (!mkdtemp(&templ[0]))
        throw std::runtime_error("mkdtemp " + templ + " failed");
    // Found without its claim until this is done: a day's grace covers that.
    if (!claim(templ + IN_USE))
        throw std::runtime_error("cannot claim " + templ);
    return templ;
}

void remove_scratch_folder(const std::string &folder)
{
    remove_tree(folder);
    release_claim(folder + IN_USE);
}
