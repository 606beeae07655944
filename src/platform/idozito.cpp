#include "idozito.h"

#include "ebreszto.h"
#include "ido.h"
#include "utem.h"
#include "uzenet.h"

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <poll.h>
#include <time.h>

static_assert(JATEK_PERIODUS == MSEC_TO_TIMER(80), "game tick is 80 ms");
static_assert(MENU_PERIODUS == MSEC_TO_TIMER(50), "menu tick is 50 ms");
static_assert(VILLAM_PERIODUS == MSEC_TO_TIMER(100), "lightning tick is 100 ms");

std::atomic<int> counter{0};
std::atomic<int> counter2{0};
std::atomic<int> menu{0};
std::atomic<int> vill{0};

// --low-power, the one setting: the wake-up channel a waiting loop sleeps
// on, -1 while the loops poll. An eventfd whose count persists until read,
// so a wake-up between a loop's counter test and its sleep is kept. Made
// once, the first time the setting is switched on, and kept open after.
static std::atomic<int> csatorna{-1};
static int nyitott_csatorna = -1;

void szamlalo() { ++counter; idozito_ebreszt(); }
void szamlalo2() { ++counter2; idozito_ebreszt(); }
void menuf() { ++menu; idozito_ebreszt(); }
void villam() { ++vill; idozito_ebreszt(); }

// The ticks of --low-power, counted from the clock into the callbacks'
// counters (utem) whenever a loop waits, instead of by the library's timer
// thread: that thread never sleeps longer than 0x8000 of its units (27.5 ms)
// and had the waiting loop woken by every tick of every timer, those of
// screens long left included. A loop now sleeps until the next tick of the
// counters it waits for; the others go on counting, for their backlogs, and
// are brought up to date at every wait. Only the main thread touches these.
namespace {

struct Ora {
    void (*callback)();
    std::atomic<int> *szamlalo;
    bool fut;
    Utem utem;
};
Ora orak[] = {{szamlalo, &counter, false, {}},
              {szamlalo2, &counter2, false, {}},
              {menuf, &menu, false, {}},
              {villam, &vill, false, {}}};
bool orarol = false; // the ticks come from the clock, not from the library's timer

long long most_ns() { return ido_kozott_ns(timespec{}, ido_most()); }

Ora *ora(void (*callback)())
{
    for (Ora &o : orak)
        if (o.callback == callback)
            return &o;
    return nullptr;
}

// Every tick that has come, of every running clock, goes on its counter.
void orak_frissit(long long most)
{
    for (Ora &o : orak)
        if (o.fut)
            if (const long long n = utem_lejart(o.utem, most))
                *o.szamlalo += static_cast<int>(n);
}

bool varja(std::initializer_list<const std::atomic<int> *> szamlalok, const std::atomic<int> *c)
{
    return std::find(szamlalok.begin(), szamlalok.end(), c) != szamlalok.end();
}

// The clocks' wait: counts what came; unless a tick of the given counters is
// pending, sleeps until the next one of theirs or a wake-up, whichever is
// first, and counts again.
void orara_var(std::initializer_list<const std::atomic<int> *> szamlalok, int fd)
{
    const long long most = most_ns();
    orak_frissit(most);
    for (const std::atomic<int> *c : szamlalok)
        if (*c > 0)
            return;
    long long hatra = LEGHOSSZABB_VARAS_MS * 1'000'000LL;
    for (const Ora &o : orak)
        if (o.fut && varja(szamlalok, o.szamlalo))
            hatra = std::min(hatra, utem_kovetkezo_ns(o.utem) - most);
    pollfd p{fd, POLLIN, 0};
    const timespec t = ido_hossz(std::max(0LL, hatra));
    if (ppoll(&p, 1, &t, nullptr) > 0)
        ebreszto_urit(p.fd);
    orak_frissit(most_ns());
}

} // namespace

bool idozito_alacsony_fogyasztas_beallit(bool be)
{
    if (be && nyitott_csatorna < 0) {
        nyitott_csatorna = ebreszto_nyit();
        if (nyitott_csatorna < 0) {
            std::perror(_("akasztofa: --low-power: eventfd"));
            return false;
        }
    }
    csatorna = be ? nyitott_csatorna : -1;
    return true;
}

bool idozito_alacsony_fogyasztas() { return csatorna >= 0; }

void idozito_ebreszt() { ebreszto_jelez(csatorna.load(std::memory_order_relaxed)); }

void idozito_var(std::initializer_list<const std::atomic<int> *> szamlalok)
{
    const int fd = csatorna;
    if (fd < 0)
        return;
    if (orarol) {
        orara_var(szamlalok, fd);
        return;
    }
    for (const std::atomic<int> *c : szamlalok)
        if (*c > 0)
            return;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, LEGHOSSZABB_VARAS_MS) > 0)
        ebreszto_urit(p.fd);
}

static bool van_idozito() { return system_driver && system_driver->id != SYSTEM_NONE; }

void idozito_modul()
{
    if (!van_idozito())
        return;
    orarol = idozito_alacsony_fogyasztas();
    if (!orarol) {
        for (Ora &o : orak)
            o.fut = false;
        install_timer();
    } else if (timer_driver) {
        for (Ora &o : orak) // counted twice otherwise
            remove_int(o.callback);
    }
}

void idozito(void (*callback)(), long periodus)
{
    if (!van_idozito())
        return;
    if (Ora *o = orarol ? ora(callback) : nullptr) {
        // Installing an installed callback again only sets its period.
        const long long most = most_ns();
        orak_frissit(most); // what came at the old period
        if (o->fut) {
            utem_periodus(o->utem, periodus);
        } else {
            utem_indit(o->utem, periodus, most);
            o->fut = true;
        }
        return;
    }
    // The library, too, only sets the period of an installed callback. A
    // callback other than the four needs its timer, which this then starts.
    install_int_ex(callback, periodus);
}

void idozito_le(void (*callback)())
{
    if (!van_idozito())
        return;
    if (Ora *o = ora(callback))
        o->fut = false;
    if (timer_driver)
        remove_int(callback);
}

void idozito_szunet(int ms)
{
    if (!orarol || timer_driver) {
        rest(ms);
        return;
    }
    // Without the library's timer its rest() would not wait at all.
    const timespec cel = ido_hossz(most_ns() + ms * 1'000'000LL);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &cel, nullptr) == EINTR)
        ;
}
