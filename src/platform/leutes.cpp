#include "leutes.h"

#include <atomic>

// One writer (the library's input thread, whose events the library handles
// one at a time) and one reader (the main thread): a ring whose write and
// read counts only grow; their difference is the number of unread presses.
static int gyuru[LEUTES_HELY];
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
    if (i - olvasott.load(std::memory_order_acquire) >= LEUTES_HELY)
        return; // nobody reads: the press is dropped rather than an unread one
    gyuru[i % LEUTES_HELY] = scancode;
    irt.store(i + 1, std::memory_order_release);
}

bool leutes_elso(int *scancode)
{
    const unsigned o = olvasott.load(std::memory_order_relaxed);
    if (o == irt.load(std::memory_order_acquire))
        return false;
    *scancode = gyuru[o % LEUTES_HELY];
    return true;
}

bool leutes_kovetkezo(int *scancode)
{
    if (!leutes_elso(scancode))
        return false;
    olvasott.store(olvasott.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    return true;
}

bool leutes_varakozik(int scancode)
{
    const unsigned vege = irt.load(std::memory_order_acquire);
    for (unsigned o = olvasott.load(std::memory_order_relaxed); o != vege; o++)
        if (gyuru[o % LEUTES_HELY] == scancode)
            return true;
    return false;
}

void leutes_torol() { olvasott.store(irt.load(std::memory_order_acquire), std::memory_order_release); }

void leutes_alaphelyzet()
{
    leutes_torol();
    elozo = -1;
}
