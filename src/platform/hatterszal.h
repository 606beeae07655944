// The library's background thread, which runs its X input handlers
// (keyboard, mouse, the close button) and sends the drawn frames to the X
// server. Part of the platform layer; used only by it.
#ifndef AKASZTOFA_BG_THREAD_H
#define AKASZTOFA_BG_THREAD_H

// Puts a quieter background thread in place of the library's own, for the
// next start of the library and every start after it. The library's thread
// wakes every millisecond to run its handlers every 10 ms, whether or not
// anything happened. This one sleeps until the X connection has something
// to read, and then runs the same handlers at once; a drawn frame is sent
// to the server as it is drawn instead of at the handlers' next turn. So an
// idle --low-power program is woken only by its own ticks. Call before the
// library starts (from grafika_be, with --low-power only).
void hatterszal_csendes();

// How long the thread sleeps at most while it watches the connection: a
// safety net for input that another thread's X call has already read off
// the connection and nothing else gave a turn (each of the program's
// redraws checks for such input), so a second: each turn costs two
// wake-ups, as it waits for the server's reply. Handlers that the
// connection does not serve (another system's, or the X system's own while
// it counts turns) keep the library's 10 ms.
constexpr int HATTERSZAL_TARTALEK_MS = 1000;
constexpr int HATTERSZAL_PERIODUS_MS = 10;

// Handlers the thread has room for (the library registers two or three).
constexpr int HATTERSZAL_HANDLER_MAX = 16;
// Turns never come closer than this: a connection that stays readable
// without the handler draining it would otherwise spin the thread.
constexpr long HATTERSZAL_LEGKISEBB_KOZ_NS = 1 * 1'000'000; // 1 ms

// The connection the thread watches, in place of the X display's (tests
// give a pipe; -1 goes back to the display). Takes effect at the next start.
void hatterszal_kapcsolat(int fd);

#endif
