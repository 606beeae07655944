#include "utem.h"

namespace {

constexpr long long MP_NS = 1'000'000'000LL;

// The moment of tick `n` after the start, in ns: the first nanosecond at
// which n periods have passed. Split so that nothing overflows: n * periodus
// stays far below the limit for centuries of ticks, the remainder times a
// second below 2^51.
long long tikk_ns(long periodus, long long n)
{
    const long long egysegek = n * periodus;
    const long long mp = egysegek / UTEM_EGYSEG, maradek = egysegek % UTEM_EGYSEG;
    return mp * MP_NS + (maradek * MP_NS + UTEM_EGYSEG - 1) / UTEM_EGYSEG;
}

} // namespace

void utem_indit(Utem &u, long periodus, long long most_ns) { u = Utem{most_ns, periodus, 0}; }

long long utem_lejart(Utem &u, long long most_ns)
{
    const long long eltelt = most_ns - u.kezdet_ns;
    if (eltelt <= 0)
        return 0;
    // Whole timer units passed, rounded down, then whole periods.
    const long long egysegek = eltelt / MP_NS * UTEM_EGYSEG + eltelt % MP_NS * UTEM_EGYSEG / MP_NS;
    const long long mind = egysegek / u.periodus;
    const long long uj = mind > u.szamolt ? mind - u.szamolt : 0;
    u.szamolt += uj;
    return uj;
}

long long utem_kovetkezo_ns(const Utem &u) { return u.kezdet_ns + tikk_ns(u.periodus, u.szamolt + 1); }

void utem_periodus(Utem &u, long periodus)
{
    if (periodus == u.periodus)
        return;
    u = Utem{u.kezdet_ns + tikk_ns(u.periodus, u.szamolt), periodus, 0};
}
