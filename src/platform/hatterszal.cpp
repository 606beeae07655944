#include "hatterszal.h"

#include "allegro_belso.h"
#include "ebreszto.h"
#include "ido.h"

#include <allegro.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <ctime>

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

// The library keeps its background manager in a table of functions that it
// starts and stops with the library; its X system uses the table it ships
// (`_bg_man_pthreads`). The table's entries are replaced here, so the X
// system starts this thread where it would start its own; what the handlers
// may rely on stays as it was: they run on one thread, one after the other,
// never while the program has interrupts disabled.
//
// When they run is what changes. The X system's handler flushes the
// connection, reads what the server sent and acts on it; between two turns
// it has nothing to do unless the server sent something. So while it is the
// only handler, the thread sleeps on the connection and runs it as soon as
// there is something to read. Two things used to ride on its turns every
// HATTERSZAL_PERIODUS_MS and are done otherwise: drawn frames are flushed as
// they are drawn (the redraw hook below), and input that another thread's X
// call read off the connection into Xlib's queue gets a turn of its own (the
// same hook, and the check after each turn). The X system's handler counts
// turns while the pointer is warped, and other systems' handlers (a sound
// mixer) poll: with either, the thread keeps HATTERSZAL_PERIODUS_MS.

namespace {

constexpr long MS = 1'000'000; // in nanoseconds

bg_func handlerek[HATTERSZAL_HANDLER_MAX];
int handler_db = 0;

// The connection watched, and the handler that serves it (the first one
// registered while the connection was open: the X system registers its own
// right after it opens the display). -1 and null: none.
int kapcsolat = -1;
bg_func kapcsolat_handler = nullptr;
bool x_kijelzo = false;         // the connection is the library's display
int kapcsolat_felulir = -1;     // hatterszal_kapcsolat

void kapcsolat_elenged()
{
    kapcsolat = -1;
    kapcsolat_handler = nullptr;
    x_kijelzo = false;
}

// "Interrupts disabled": the program's count of DISABLE() calls; handlers
// wait while it is above zero, as with the library's own thread. The same
// lock guards the handler table and the connection.
pthread_mutex_t tiltas_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t tiltas_feloldva = PTHREAD_COND_INITIALIZER;
int tiltas = 0;

// The thread, and the eventfd that wakes it: to stop, for another turn, or
// to look at the table again.
pthread_t szal;
bool fut = false;
std::atomic<int> noszogato{-1};
std::atomic<bool> allj{false};

void (*eredeti_rajzolo)(int, int, int, int) = nullptr;

void noszogat() { ebreszto_jelez(noszogato.load()); }

// How long the thread may sleep, in ns, with the connection it watches
// (-1: none); -1 ns: until woken. Called with tiltas_mutex held.
long alvas_ns(int &fd)
{
    fd = kapcsolat;
    bool van = false;
    bool csak_kapcsolat = kapcsolat >= 0;
    for (int i = 0; i < handler_db; i++) {
        van = van || handlerek[i];
        if (handlerek[i] && handlerek[i] != kapcsolat_handler)
            csak_kapcsolat = false;
    }
    if (!van)
        return -1;
    if (csak_kapcsolat && x_kijelzo && __atomic_load_n(&_xwin.mouse_warped, __ATOMIC_RELAXED))
        csak_kapcsolat = false;
    return (csak_kapcsolat ? HATTERSZAL_TARTALEK_MS : HATTERSZAL_PERIODUS_MS) * MS;
}

// Input that Xlib has already queued leaves nothing to read on the
// connection: it needs a turn of its own. Called under the library's X lock.
bool sorban_all()
{
    return _xwin.display && XEventsQueued(_xwin.display, QueuedAlready) > 0;
}

void *szal_fuggveny(void *)
{
    // Signals go to the program's own threads, as with the library's thread.
    sigset_t mind;
    sigfillset(&mind);
    pthread_sigmask(SIG_BLOCK, &mind, nullptr);
    timespec utolso = ido_most();
    while (!allj) {
        int fd;
        pthread_mutex_lock(&tiltas_mutex);
        const long alvas = alvas_ns(fd);
        pthread_mutex_unlock(&tiltas_mutex);
        pollfd p[2] = {{noszogato.load(), POLLIN, 0}, {fd, POLLIN, 0}};
        const timespec hatra = ido_hossz(std::max(0LL, alvas - ido_kozott_ns(utolso, ido_most())));
        // Whatever ends the wait (input, a nudge, the time, even an error)
        // gives a turn: a spare turn costs one round trip to the server.
        if (ppoll(p, fd >= 0 ? 2 : 1, alvas < 0 ? nullptr : &hatra, nullptr) > 0 &&
            (p[0].revents & POLLIN))
            ebreszto_urit(p[0].fd);
        if (allj)
            break;
        const long long eltelt = ido_kozott_ns(utolso, ido_most());
        if (eltelt < HATTERSZAL_LEGKISEBB_KOZ_NS) {
            const timespec var = ido_hossz(HATTERSZAL_LEGKISEBB_KOZ_NS - eltelt);
            nanosleep(&var, nullptr);
        }
        utolso = ido_most();
        pthread_mutex_lock(&tiltas_mutex);
        while (tiltas > 0)
            pthread_cond_wait(&tiltas_feloldva, &tiltas_mutex);
        for (int i = 0; i < handler_db; i++)
            if (handlerek[i])
                handlerek[i](1);
        // Still under the table's lock: the X system closes its display
        // only after its handler is unregistered, which waits for this.
        if (x_kijelzo) {
            XLOCK();
            const bool maradt = sorban_all();
            XUNLOCK();
            if (maradt)
                noszogat();
        }
        pthread_mutex_unlock(&tiltas_mutex);
    }
    return nullptr;
}

void tilt()
{
    pthread_mutex_lock(&tiltas_mutex);
    tiltas++;
    pthread_mutex_unlock(&tiltas_mutex);
}

void enged()
{
    pthread_mutex_lock(&tiltas_mutex);
    if (--tiltas == 0)
        pthread_cond_signal(&tiltas_feloldva);
    pthread_mutex_unlock(&tiltas_mutex);
}

int tiltva() { return tiltas; }

// The table changes under its lock, which the thread holds for a whole turn:
// no turn sees it half changed.
int regisztral(bg_func f)
{
    pthread_mutex_lock(&tiltas_mutex);
    int ret = -1;
    bool ures = true;
    for (int i = 0; i < handler_db; i++)
        if (handlerek[i])
            ures = false;
    for (int i = 0; i < HATTERSZAL_HANDLER_MAX; i++) {
        if (!handlerek[i]) {
            handlerek[i] = f;
            handler_db = std::max(handler_db, i + 1);
            ret = 0;
            break;
        }
    }
    if (ret == 0 && ures && kapcsolat < 0) {
        if (kapcsolat_felulir >= 0) {
            kapcsolat = kapcsolat_felulir;
        } else if (_xwin.display) {
            kapcsolat = ConnectionNumber(_xwin.display);
            x_kijelzo = true;
        }
        if (kapcsolat >= 0)
            kapcsolat_handler = f;
    }
    pthread_mutex_unlock(&tiltas_mutex);
    noszogat();
    return ret;
}

int torol(bg_func f)
{
    pthread_mutex_lock(&tiltas_mutex);
    for (int i = 0; i < handler_db; i++)
        if (handlerek[i] == f)
            handlerek[i] = nullptr;
    // The X system closes its display right after this: the thread must
    // not watch a connection that is gone (or a number reused).
    if (f == kapcsolat_handler)
        kapcsolat_elenged();
    pthread_mutex_unlock(&tiltas_mutex);
    noszogat();
    return 0;
}

int indit()
{
    for (bg_func &h : handlerek)
        h = nullptr;
    handler_db = 0;
    kapcsolat_elenged();
    tiltas = 0;
    allj = false;
    const int fd = ebreszto_nyit();
    if (fd < 0)
        return -1;
    noszogato = fd;
    if (pthread_create(&szal, nullptr, szal_fuggveny, nullptr) != 0) {
        noszogato = -1;
        close(fd);
        return -1;
    }
    fut = true;
    return 0;
}

void leallit()
{
    if (!fut)
        return;
    allj = true;
    noszogat();
    pthread_join(szal, nullptr);
    close(noszogato.exchange(-1));
    fut = false;
}

// The library's redraw of the window, then the flush that its handler's
// next turn would have made: the frame reaches the server as it is drawn.
// Runs under the library's X lock, on whichever thread drew.
void rajzol_es_kuld(int x, int y, int w, int h)
{
    eredeti_rajzolo(x, y, w, h);
    if (_xwin.display) {
        XFlush(_xwin.display);
        if (sorban_all())
            noszogat();
    }
}

} // namespace

void hatterszal_kapcsolat(int fd) { kapcsolat_felulir = fd; }

void hatterszal_csendes()
{
    // multi_threaded stays 1: the handlers still run on a thread of their own.
    _bg_man_pthreads.init = indit;
    _bg_man_pthreads.exit = leallit;
    _bg_man_pthreads.register_func = regisztral;
    _bg_man_pthreads.unregister_func = torol;
    _bg_man_pthreads.enable_interrupts = enged;
    _bg_man_pthreads.disable_interrupts = tilt;
    _bg_man_pthreads.interrupts_disabled = tiltva;
    if (_xwin_window_redrawer != rajzol_es_kuld) {
        eredeti_rajzolo = _xwin_window_redrawer;
        _xwin_window_redrawer = rajzol_es_kuld;
    }
}
