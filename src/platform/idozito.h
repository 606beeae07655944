// The program frame: the four tick counters that pace every screen, their
// callbacks, where the ticks come from, and the --low-power setting with the
// wait it changes. The screens install the callbacks and consume the ticks
// (one pass per pending tick, a backlog at full speed); main sets the
// setting; grafika, hatterszal and eger read it. It uses no other platform room.
#ifndef AKASZTOFA_IDOZITO_H
#define AKASZTOFA_IDOZITO_H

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
// The longest idozito_var sleeps without a wake-up: a safety net only.
constexpr int LEGHOSSZABB_VARAS_MS = 1000;

// Timer callbacks: each adds one to its counter, then idozito_ebreszt.
void szamlalo();
void szamlalo2();
void menuf();
void villam();

// --low-power, the one setting (set by main before the graphics start): a
// loop with no pending tick sleeps until woken instead of polling. False,
// and polling stays, when the wake-up channel cannot be made.
bool idozito_alacsony_fogyasztas_beallit(bool be);
bool idozito_alacsony_fogyasztas();

// Picks where the ticks come from, from the setting: the library's timer
// thread, or with --low-power the monotonic clock, counted by whole periods
// passed at every idozito_var. Called by main once the graphics are on.
void idozito_modul();
// Installs a callback at a period (again: only the period changes). Without
// a system driver with timers (the display-less unit tests) it does nothing.
void idozito(void (*callback)(), long periodus);
// Holds the program for `ms` (the library's rest(), which would not wait
// with the ticks from the clock).
void idozito_szunet(int ms);
// Wakes a loop blocked in idozito_var; never blocks. Called by the callbacks,
// the close button and every key event.
void idozito_ebreszt();
// Called by each runner after every spin: with --low-power and none of the
// given counters pending, sleeps until the next tick of one of them or a
// wake-up (one that came before the call is not lost); otherwise returns.
void idozito_var(std::initializer_list<const std::atomic<int> *> szamlalok);

// -- for tests --
// The callback's ticks stop (the library's remove_int); also the probes'.
void idozito_le(void (*callback)());

#endif
