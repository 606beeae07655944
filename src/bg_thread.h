// The library's background thread, which runs its X input handlers
// (keyboard, mouse, the close button) every 10 ms. Part of the platform
// layer; used only by it.
#ifndef AKASZTOFA_BG_THREAD_H
#define AKASZTOFA_BG_THREAD_H

// Puts a quieter background thread in place of the library's own, for the
// next start of the library and every start after it. The library's thread
// wakes every millisecond to see whether 10 ms have passed; this one runs
// the same handlers at the same 10 ms cadence and sleeps in between, so an
// idle --low-power program is not woken a thousand times a second. Call
// before the library starts (from grafika_be, with --low-power only).
void hatterszal_csendes();

#endif
