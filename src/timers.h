// The four tick counters that pace every screen, and their timer callbacks.
// The screens install the callbacks and consume the ticks: a loop runs one
// pass per pending tick and works off any backlog at full speed.
#ifndef AKASZTOFA_TIMERS_H
#define AKASZTOFA_TIMERS_H

#include <atomic>

extern std::atomic<int> counter;   // game frames and the end screens
extern std::atomic<int> counter2;  // name entry
extern std::atomic<int> menu;      // main menu and top-list screen
extern std::atomic<int> vill;      // lightning frames of the top-list screen

// Periods in the library's timer ticks (1193 per millisecond).
constexpr long JATEK_PERIODUS = 95440;   // 80 ms
constexpr long MENU_PERIODUS = 59650;    // 50 ms
constexpr long VILLAM_PERIODUS = 119300; // 100 ms

// Timer callbacks: each adds one to its counter and does nothing else.
void szamlalo();
void szamlalo2();
void menuf();
void villam();

// The screens install their callbacks through these. Without a system driver
// that has timers (the display-less set-up the unit tests use, where the
// library would crash) they do nothing and the counters are driven by hand.
void idozito_modul();
void idozito(void (*callback)(), long periodus);

#endif
