#include "timers.h"

#include "ebreszto.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>

#include <poll.h>

static_assert(JATEK_PERIODUS == MSEC_TO_TIMER(80), "game tick is 80 ms");
static_assert(MENU_PERIODUS == MSEC_TO_TIMER(50), "menu tick is 50 ms");
static_assert(VILLAM_PERIODUS == MSEC_TO_TIMER(100), "lightning tick is 100 ms");

std::atomic<int> counter{0};
std::atomic<int> counter2{0};
std::atomic<int> menu{0};
std::atomic<int> vill{0};

// The wake-up channel of --low-power: an eventfd whose count persists until
// read, so a wake-up between a loop's counter test and its sleep is kept.
// -1 unless that mode is on.
static std::atomic<int> ebreszto{-1};
static int ebreszto_fd = -1; // kept open once made
static std::atomic<Varakozas> varakozas{Varakozas::PORGES};

void szamlalo() { ++counter; ebreszt(); }
void szamlalo2() { ++counter2; ebreszt(); }
void menuf() { ++menu; ebreszt(); }
void villam() { ++vill; ebreszt(); }

bool varakozas_beallit(Varakozas mod)
{
    if (mod == Varakozas::ESEMENY && ebreszto_fd < 0) {
        ebreszto_fd = ebreszto_nyit();
        if (ebreszto_fd < 0) {
            std::perror("akasztofa: --low-power: eventfd");
            return false;
        }
    }
    ebreszto = mod == Varakozas::ESEMENY ? ebreszto_fd : -1;
    varakozas = mod;
    return true;
}

bool alacsony_fogyasztas_be() { return varakozas_beallit(Varakozas::ESEMENY); }

bool alacsony_fogyasztas() { return varakozas != Varakozas::PORGES; }

void ebreszt() { ebreszto_jelez(ebreszto.load(std::memory_order_relaxed)); }

void tikkre_var(std::initializer_list<const std::atomic<int> *> szamlalok)
{
    const Varakozas mod = varakozas;
    if (mod == Varakozas::PORGES)
        return;
    for (const std::atomic<int> *c : szamlalok)
        if (*c > 0)
            return;
    pollfd p{ebreszto, POLLIN, 0};
    if (poll(&p, 1, LEGHOSSZABB_VARAS_MS) > 0)
        ebreszto_urit(p.fd);
}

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
