// With --low-power, the library's background thread, which runs its X input
// handlers (keyboard, mouse, the close button) and sends the drawn frames to
// the X server, replaced by a quieter one. Used only by grafika.
#ifndef AKASZTOFA_HATTERSZAL_H
#define AKASZTOFA_HATTERSZAL_H

// The longest the thread sleeps while it watches the connection: a safety
// net for input another thread's X call already read off it, each turn two
// wake-ups. Handlers the connection does not serve (another system's, or the
// X system's while the pointer is warped) keep the library's period.
constexpr int HATTERSZAL_TARTALEK_MS = 1000;
constexpr int HATTERSZAL_PERIODUS_MS = 10;
// Handlers the thread has room for (the library registers two or three).
constexpr int HATTERSZAL_HANDLER_MAX = 16;
// Turns never come closer than this, so that a connection that stays
// readable without the handler draining it does not spin the thread.
constexpr long HATTERSZAL_LEGKISEBB_KOZ_NS = 1 * 1'000'000; // 1 ms

// Puts the quieter thread in place of the library's for its next start and
// every start after: it sleeps until the X connection has something to read
// and runs the handlers at once, and a frame is sent as it is drawn, so an
// idle program is woken only by its own ticks. Called by grafika_be before
// the library starts.
void hatterszal_csendes();

// -- for tests --
// The connection watched in place of the X display's (-1: the display's
// again), from the next start.
void hatterszal_kapcsolat(int fd);

#endif
