// A periodic tick counted from a clock: how many periods have passed since
// it started, whenever it is asked and however late, so that no tick is lost
// to a late look. The --low-power ticks (timers) are counted so, instead of
// by a thread that wakes for each. Times are nanoseconds of the monotonic
// clock; periods are in the timer units of the library (UTEM_EGYSEG a
// second), so that the ticks fall where the library's timer would put them.
#ifndef AKASZTOFA_UTEM_H
#define AKASZTOFA_UTEM_H

constexpr long long UTEM_EGYSEG = 1193181; // timer units a second

struct Utem {
    long long kezdet_ns; // the moment the count starts from
    long periodus;       // in timer units, above zero
    long long szamolt;   // ticks counted since kezdet_ns
};

// Starts the count at `most_ns`: the first tick comes one period later.
void utem_indit(Utem &u, long periodus, long long most_ns);

// Counts the ticks that came up to `most_ns` (a tick due at that very
// nanosecond included) and returns how many were not counted before.
long long utem_lejart(Utem &u, long long most_ns);

// The moment of the next tick not yet counted.
long long utem_kovetkezo_ns(const Utem &u);

// A new period, as the library sets one on a timer already running: the
// next tick comes one new period after the last counted one. The same
// period changes nothing.
void utem_periodus(Utem &u, long periodus);

#endif
