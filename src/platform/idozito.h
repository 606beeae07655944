// The program frame: the four tick counters that pace every screen, their
// callbacks, where the ticks come from, and the --low-power setting with the
// wait it changes. The screens install the callbacks and consume the ticks
// (one pass per pending tick, a backlog at full speed); main sets the
// setting, grafika and eger read it. It uses no other platform room.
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
constexpr int LEGHOSSZABB_VARAS_MS = 1000; // idozito_var's longest sleep: a safety net only

// Timer callbacks: each adds one to its counter, then idozito_ebreszt.
void szamlalo();
void szamlalo2();
void menuf();
void villam();

// --low-power, the one setting, set by main before the graphics start: a loop
// with no pending tick sleeps until woken. False (polling stays) without a wake-up channel.
bool idozito_alacsony_fogyasztas_beallit(bool be);
bool idozito_alacsony_fogyasztas();

// Picks the ticks' source by the setting: the library's timer thread, or with
// --low-power the clock, by whole periods passed at every idozito_var (main, once).
void idozito_modul();
// Installs a callback at a period (again: a new period); nothing without timers (unit tests).
void idozito(void (*callback)(), long periodus);
// Holds the program for `ms` (rest(), which with the ticks from the clock would not wait).
void idozito_szunet(int ms);
// Wakes a loop blocked in idozito_var; never blocks (the callbacks, close button, keys).
void idozito_ebreszt();
// After every spin: with --low-power, unless a given counter is pending, sleeps until
// its next tick or a wake-up (an earlier one is not lost); otherwise returns at once.
void idozito_var(std::initializer_list<const std::atomic<int> *> szamlalok);

// -- for tests --
// The callback's ticks stop (the library's remove_int); the probes use it too.
void idozito_le(void (*callback)());

#endif
