#include "leutes.h"

#include <atomic>

// One writer (the library's input thread, whose events the library handles
// one at a time) and one reader (the main thread): a ring whose write and
// read counts only grow; their difference is the number of unread presses.
// A full ring gives up its oldest press for the new one (the writer moves
// the read count on), so that the press after any burst is taken.
static std::atomic<int> gyuru[LEUTES_HELY];
static std::atomic<unsigned> irt{0};
static std::atomic<unsigned> olvasott{0};
// The writer's own: the last event it saw, press or release.
static int elozo = -1;

void leutes_rogzit(int scancode)
{
    const bool ismetles = scancode == elozo && !(scancode & LEUTES_ELENGEDES);
    elozo = scancode;
    if ((scancode & LEUTES_ELENGEDES) || ismetles)
        return;
    const unsigned i = irt.load(std::memory_order_relaxed);
    unsigned o = olvasott.load(std::memory_order_acquire);
    while (i - o >= LEUTES_HELY && !olvasott.compare_exchange_weak(o, o + 1, std::memory_order_acq_rel))
        ;
    gyuru[i % LEUTES_HELY].store(scancode, std::memory_order_release);
    irt.store(i + 1, std::memory_order_release);
}

// The oldest unread press and its count; false when none is waiting. A
// press the writer gave up while it was read is not returned.
static bool elso(int *scancode, unsigned *o)
{
    *o = olvasott.load(std::memory_order_acquire);
    for (;;) {
        if (*o == irt.load(std::memory_order_acquire))
            return false;
        *scancode = gyuru[*o % LEUTES_HELY].load(std::memory_order_acquire);
        const unsigned most = olvasott.load(std::memory_order_acquire);
        if (most == *o)
            return true;
        *o = most;
    }
}

bool leutes_elso(int *scancode)
{
    unsigned o;
    return elso(scancode, &o);
}

bool leutes_kovetkezo(int *scancode)
{
    unsigned o;
    while (elso(scancode, &o))
        if (olvasott.compare_exchange_strong(o, o + 1, std::memory_order_acq_rel))
            return true;
    return false;
}

bool leutes_varakozik(int scancode)
{
    const unsigned vege = irt.load(std::memory_order_acquire);
    for (unsigned o = olvasott.load(std::memory_order_acquire); o != vege; o++)
        if (gyuru[o % LEUTES_HELY].load(std::memory_order_acquire) == scancode)
            return true;
    return false;
}

void leutes_torol() { olvasott.store(irt.load(std::memory_order_acquire), std::memory_order_release); }

void leutes_alaphelyzet()
{
    leutes_torol();
    elozo = -1;
}
