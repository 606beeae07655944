/*
 * Reads the monotonic clock and converts between timespec values and nanosecond counts.
 */
#include "ido.h"

timespec ido_most()
{
    timespec most;
    clock_gettime(CLOCK_MONOTONIC, &most);
    return most;
}

long long ido_kozott_ns(const timespec &a, const timespec &b)
{
    return (b.tv_sec - a.tv_sec) * 1'000'000'000LL + (b.tv_nsec - a.tv_nsec);
}

timespec ido_hossz(long long ns)
{
    // 1,500,000,000 ns gives {1, 500000000}.
    return timespec{static_cast<time_t>(ns / 1'000'000'000LL), static_cast<long>(ns % 1'000'000'000LL)};
}
