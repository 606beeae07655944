#include "ideiglenes.h"

#include "fajl.h"
#include "utvonal.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Held under flock while it is written: a file of the pattern that nobody
// holds is a leftover of a killed writer. Only this user (and root) can open
// it, and its lock is never waited for: nobody else can stop the writer here.
int ideiglenes_nyit(const std::string &cel, std::string *nev)
{
    int hiba = EEXIST;
    for (int proba = 0; proba < IDEIGLENES_PROBAK; proba++) {
        *nev = utvonal_veletlen(cel, IDEIGLENES_JEL);
        const int fd = open(nev->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        struct stat nyitott, most_ott;
        const bool zarva = flock(fd, LOCK_EX | LOCK_NB) == 0;
        const bool helyen = fstat(fd, &nyitott) == 0 && lstat(nev->c_str(), &most_ott) == 0 &&
                            utvonal_ugyanaz(nyitott, most_ott);
        if (zarva && helyen)
            return fd;
        // Someone holds it (a cleaner took it for a leftover): this name is
        // given up, and removed while it is still ours.
        if (!zarva) {
            hiba = EWOULDBLOCK;
            if (helyen)
                unlink(nev->c_str());
        }
        close(fd);
    }
    errno = hiba;
    return -1;
}

void ideiglenes_maradekok_torlese(const std::string &cel)
{
    for (const std::string &ut : utvonal_mintas(cel, IDEIGLENES_JEL)) {
        struct stat nyitott, most;
        Leiro fd;
        fd.fd = fajl_nyit(ut.c_str(), &nyitott, Link::NEM_KOVET);
        if (fd.fd >= 0 && flock(fd.fd, LOCK_EX | LOCK_NB) == 0 && lstat(ut.c_str(), &most) == 0 &&
            utvonal_ugyanaz(nyitott, most))
            unlink(ut.c_str());
    }
}
