// The ring of presses that one thread records and another reads: the key
// presses (`leutes`) and the mouse presses (`eger`) each keep theirs in one.
// Only atomics, no lock: the writer never waits for the reader.
#ifndef AKASZTOFA_GYURU_H
#define AKASZTOFA_GYURU_H

#include <array>
#include <atomic>
#include <cstddef>

// N presses of M whole numbers each. One writer at a time and one reader;
// the write and read counts only grow, their difference is what is unread.
// A full ring gives up its oldest press for the new one (the writer moves the
// read count on), so that the press after any burst is taken.
template <unsigned N, std::size_t M = 1> struct Gyuru {
    static_assert(N > 0 && (N & (N - 1)) == 0, "the counts wrap round: N a power of two");
    std::atomic<int> hely[N][M];
    std::atomic<unsigned> irt{0};
    std::atomic<unsigned> olvasott{0};
};
template <std::size_t M> using Nyomas = std::array<int, M>;

// Records a press (the writer's side); on a full ring the oldest is given up.
template <unsigned N, std::size_t M> void gyuru_ir(Gyuru<N, M> &g, const Nyomas<M> &p)
{
    const unsigned i = g.irt.load(std::memory_order_relaxed);
    unsigned o = g.olvasott.load(std::memory_order_acquire);
    while (i - o >= N && !g.olvasott.compare_exchange_weak(o, o + 1, std::memory_order_acq_rel))
        ;
    for (std::size_t k = 0; k < M; k++)
        g.hely[i % N][k].store(p[k], std::memory_order_release);
    g.irt.store(i + 1, std::memory_order_release);
}

// The press of count o as it is in its place now (the reader's side).
template <unsigned N, std::size_t M> Nyomas<M> gyuru_hely(const Gyuru<N, M> &g, unsigned o)
{
    Nyomas<M> p;
    for (std::size_t k = 0; k < M; k++)
        p[k] = g.hely[o % N][k].load(std::memory_order_acquire);
    return p;
}

// The oldest unread press into *p, without taking it; false when none is
// waiting. A press the writer gave up while it was read is not returned.
template <unsigned N, std::size_t M> bool gyuru_elso(const Gyuru<N, M> &g, Nyomas<M> *p)
{
    unsigned o = g.olvasott.load(std::memory_order_acquire);
    for (;;) {
        if (o == g.irt.load(std::memory_order_acquire))
            return false;
        *p = gyuru_hely(g, o);
        const unsigned most = g.olvasott.load(std::memory_order_acquire);
        if (most == o)
            return true;
        o = most;
    }
}

// Takes the oldest unread press into *p; false when none is waiting.
template <unsigned N, std::size_t M> bool gyuru_kovetkezo(Gyuru<N, M> &g, Nyomas<M> *p)
{
    unsigned o = g.olvasott.load(std::memory_order_acquire);
    for (;;) {
        if (o == g.irt.load(std::memory_order_acquire))
            return false;
        const Nyomas<M> ez = gyuru_hely(g, o);
        // Fails when the writer gave this press up meanwhile: o is then the next one.
        if (g.olvasott.compare_exchange_strong(o, o + 1, std::memory_order_acq_rel)) {
            *p = ez;
            return true;
        }
    }
}

// Whether press p is among the unread ones.
template <unsigned N, std::size_t M> bool gyuru_van(const Gyuru<N, M> &g, const Nyomas<M> &p)
{
    const unsigned vege = g.irt.load(std::memory_order_acquire);
    for (unsigned o = g.olvasott.load(std::memory_order_acquire); o != vege; o++)
        if (gyuru_hely(g, o) == p)
            return true;
    return false;
}

// Forgets the unread presses (the reader's side).
template <unsigned N, std::size_t M> void gyuru_torol(Gyuru<N, M> &g)
{
    g.olvasott.store(g.irt.load(std::memory_order_acquire), std::memory_order_release);
}

#endif
