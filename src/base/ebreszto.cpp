/*
 * Signals add up in one eventfd counter, which a single read empties.
 */
#include "ebreszto.h"

#include <cstdint>

#include <sys/eventfd.h>
#include <unistd.h>

int ebreszto_nyit() { return eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); }

void ebreszto_jelez(int fd)
{
    if (fd < 0)
        return;
    // An eventfd refuses writes shorter than eight bytes.
    const std::uint64_t egy = 1;
    [[maybe_unused]] const ssize_t irt = write(fd, &egy, sizeof egy);
}

void ebreszto_urit(int fd)
{
    std::uint64_t n;
    [[maybe_unused]] const ssize_t olvasott = read(fd, &n, sizeof n); // resets the count
}
