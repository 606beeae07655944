/*
 * Opens regular files and reads them to a limit: fajl_mind_olvas gathers chunks through
 * fajl_olvas, which hides short reads and signals, so a short chunk means the end.
 */
#include "fajl.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Leiro::~Leiro()
{
    if (fd >= 0)
        close(fd);
}

int fajl_nyit(const char *ut, struct stat *st, Link link)
{
    const int fd = open(ut, O_RDONLY | O_NONBLOCK | O_CLOEXEC | (link == Link::NEM_KOVET ? O_NOFOLLOW : 0));
    if (fd < 0)
        return -1;
    // Checked on the descriptor, not the path, so the status belongs to the file actually opened.
    if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        close(fd);
        // Set after close, which may itself change errno.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

ssize_t fajl_olvas(int fd, void *cel, std::size_t n)
{
    std::size_t van = 0;
    while (van < n) {
        const ssize_t k = read(fd, static_cast<unsigned char *>(cel) + van, n - van);
        if (k < 0 && errno == EINTR)
            continue;
        if (k < 0)
            return -1;
        if (k == 0)
            break;
        van += static_cast<std::size_t>(k);
    }
    return static_cast<ssize_t>(van);
}

bool fajl_mind_olvas(int fd, long long korlat, std::string *s)
{
    char puffer[4096];
    while (static_cast<long long>(s->size()) < korlat) {
        // From an empty *s, a korlat of 5000 asks for 4096 and then 904 bytes.
        const std::size_t kell =
            static_cast<std::size_t>(std::min<long long>(sizeof puffer, korlat - static_cast<long long>(s->size())));
        const ssize_t n = fajl_olvas(fd, puffer, kell);
        if (n < 0)
            return false;
        s->append(puffer, static_cast<std::size_t>(n));
        if (static_cast<std::size_t>(n) < kell)
            break;
    }
    return true;
}
