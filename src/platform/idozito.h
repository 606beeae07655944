// The program frame: the four tick counters that pace every screen, their
// timer callbacks, and how a loop waits for a tick. The screens install the
// callbacks and consume the ticks: a loop runs one pass per pending tick and
// works off any backlog at full speed. It knows no other module of the game;
// the platform layer uses it for the --low-power wake-up.
#ifndef AKASZTOFA_TIMERS_H
#define AKASZTOFA_TIMERS_H

#include <atomic>
#include <initializer_list>

extern std::atomic<int> counter;   // game frames and the end screens
extern std::atomic<int> counter2;  // name entry
extern std::atomic<int> menu;      // main menu and top-list screen
extern std::atomic<int> vill;      // lightning frames of the top-list screen

// Periods in the library's timer ticks (1193 per millisecond).
constexpr long JATEK_PERIODUS = 95440;   // 80 ms
constexpr long MENU_PERIODUS = 59650;    // 50 ms
constexpr long VILLAM_PERIODUS = 119300; // 100 ms

// Timer callbacks: each adds one to its counter, then wakes a waiting loop
// (nothing more unless --low-power is on). With the ticks counted from the
// clock (below) the counters are counted without them.
void szamlalo();
void szamlalo2();
void menuf();
void villam();

// The screens install their callbacks through these. Without a system driver
// that has timers (the display-less set-up the unit tests use, where the
// library would crash) they do nothing and the counters are driven by hand.
// idozito_modul picks where the ticks come from, for the four callbacks
// above: by default the library's timer thread calls them; when a mode other
// than polling is on, the ticks are counted from the monotonic clock into
// the same counters, the k-th tick one period k times after the callback's
// first install, as the library would count them: by whole periods passed,
// so that none is lost to a late look. They are counted at every
// idozito_var, and its sleep ends at the next tick of the counters it waits
// for; the counters of screens not running count on all the same, for their
// backlogs. No thread wakes for them. Another callback needs the library's
// timer, which install_int_ex then starts; the library's rest() does not
// wait without it (idozito_szunet below does).
void idozito_modul();
void idozito(void (*callback)(), long periodus);
// The callback's ticks stop (the library's remove_int). For tests and probes.
void idozito_le(void (*callback)());

// Holds the program for `ms`: the library's rest(), which with the ticks
// counted from the clock and no library timer running would not wait.
void idozito_szunet(int ms);

// How a loop with no pending tick waits: not at all (it polls, the default),
// or asleep until woken (--low-power). False (and the mode is unchanged) when
// the wake-up channel could not be made. Called by main before the graphics start.
enum class Varakozas { PORGES, ESEMENY };
bool varakozas_beallit(Varakozas mod);
bool alacsony_fogyasztas_be(); // varakozas_beallit(Varakozas::ESEMENY)
bool alacsony_fogyasztas();    // a mode other than polling is on

// Wakes a loop blocked in idozito_var. Called after every increment by the
// timer callbacks, and by the window's close button and every key event;
// never blocks, and does nothing without --low-power.
void idozito_ebreszt();

// Called by each runner after every spin. Without --low-power it returns at
// once (the loop polls, as ever). With it, when none of the given counters
// has a pending tick, it blocks until the next wake-up of any kind (with the
// ticks from the clock: until the next tick of a given counter, a key, the
// close button, whichever is first); the
// caller's loop then tests its conditions again, so it may return with no
// tick pending. A wake-up that came before the call is not lost.
void idozito_var(std::initializer_list<const std::atomic<int> *> szamlalok);

// The longest such a block lasts without a wake-up. A safety net only: every
// screen's own tick wakes its loop far sooner.
constexpr int LEGHOSSZABB_VARAS_MS = 1000;

#endif
