/*
 * Holds the tick counters and the callbacks that raise them; both install functions check for a
 * real system driver first and otherwise do nothing.
 */
#include "timers.h"

#include <allegro.h>

static_assert(JATEK_PERIODUS == MSEC_TO_TIMER(80), "game tick is 80 ms");
static_assert(MENU_PERIODUS == MSEC_TO_TIMER(50), "menu tick is 50 ms");
static_assert(VILLAM_PERIODUS == MSEC_TO_TIMER(100), "lightning tick is 100 ms");

std::atomic<int> counter{0};
std::atomic<int> counter2{0};
std::atomic<int> menu{0};
std::atomic<int> vill{0};

void szamlalo() { ++counter; }
void szamlalo2() { ++counter2; }
void menuf() { ++menu; }
void villam() { ++vill; }

// system_driver is a null pointer until the library is initialised, so it is tested before its id
// is read.
static bool van_idozito() { return system_driver && system_driver->id != SYSTEM_NONE; }

void idozito_modul()
{
    if (van_idozito())
        install_timer();
}

void idozito(void (*callback)(), long periodus)
{
    // Installing an installed callback again only sets its period.
    if (van_idozito())
        install_int_ex(callback, periodus);
}
