// A wake-up channel: an eventfd whose count persists until it is drained, so
// a wake-up given between a sleeper's last look and its sleep is not lost.
// The --low-power wait of the screens' loops (timers) and the input thread
// (hatterszal) each sleep on one.
#ifndef AKASZTOFA_EBRESZTO_H
#define AKASZTOFA_EBRESZTO_H

// A new channel, not blocking and closed on exec: its descriptor, or -1 with errno.
int ebreszto_nyit();

// Wakes whoever sleeps on `fd` (or the next one to look). Never blocks (a
// full count already means "wake up") and is safe in a signal handler or a
// timer callback; a negative `fd` is no channel and is ignored.
void ebreszto_jelez(int fd);

// Takes the wake-ups given so far, after a sleep on `fd` has ended.
void ebreszto_urit(int fd);

#endif
