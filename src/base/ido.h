// Time on the monotonic clock, which no change of the wall clock moves: how
// long a wait has lasted and how long it may still last.
#ifndef AKASZTOFA_IDO_H
#define AKASZTOFA_IDO_H

#include <ctime>

// Now, on the monotonic clock.
timespec ido_most();

// b - a, in nanoseconds.
long long ido_kozott_ns(const timespec &a, const timespec &b);

// A span of `ns` nanoseconds (not negative) as the system calls take it.
timespec ido_hossz(long long ns);

#endif
