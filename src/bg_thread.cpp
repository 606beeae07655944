#include "bg_thread.h"

#include <allegro.h>
#include <allegro/platform/aintunix.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>

#include <pthread.h>

// The library keeps its background manager in a table of functions that it
// starts and stops with the library; its X system uses the table it ships
// (`_bg_man_pthreads`). The table's entries are replaced here, so the X
// system starts this thread where it would start its own; what the handlers
// may rely on stays as it was: they run on one thread, one after the other,
// never while the program has interrupts disabled, about every 10 ms.

namespace {

constexpr int HANDLER_MAX = 16;   // the library registers two or three
constexpr long PERIODUS_NS = 10'000'000; // the library's own 10 ms

bg_func handlerek[HANDLER_MAX];
int handler_db = 0;

// "Interrupts disabled": the program's count of DISABLE() calls; handlers
// wait while it is above zero, as with the library's own thread.
pthread_mutex_t tiltas_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t tiltas_feloldva = PTHREAD_COND_INITIALIZER;
int tiltas = 0;

// The thread and the way it is stopped: a condition it sleeps on with a
// deadline, so that exit does not wait out a period.
pthread_t szal;
pthread_mutex_t allj_mutex = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t allj_cond;
bool fut = false;
bool allj = false;

void ido_hozzaad(timespec &t, long ns)
{
    t.tv_nsec += ns;
    while (t.tv_nsec >= 1'000'000'000L) {
        t.tv_nsec -= 1'000'000'000L;
        t.tv_sec++;
    }
}

void *szal_fuggveny(void *)
{
    // Signals go to the program's own threads, as with the library's thread.
    sigset_t mind;
    sigfillset(&mind);
    pthread_sigmask(SIG_BLOCK, &mind, nullptr);
    timespec kovetkezo;
    clock_gettime(CLOCK_MONOTONIC, &kovetkezo);
    pthread_mutex_lock(&allj_mutex);
    for (;;) {
        ido_hozzaad(kovetkezo, PERIODUS_NS);
        while (!allj && pthread_cond_timedwait(&allj_cond, &allj_mutex, &kovetkezo) != ETIMEDOUT) {
        }
        if (allj)
            break;
        pthread_mutex_unlock(&allj_mutex);
        pthread_mutex_lock(&tiltas_mutex);
        while (tiltas > 0)
            pthread_cond_wait(&tiltas_feloldva, &tiltas_mutex);
        for (int i = 0; i < handler_db; i++)
            if (handlerek[i])
                handlerek[i](1);
        pthread_mutex_unlock(&tiltas_mutex);
        // After a long stall (a stopped process) the next period starts now:
        // the handlers are not run again and again to catch up.
        timespec most;
        clock_gettime(CLOCK_MONOTONIC, &most);
        if (most.tv_sec > kovetkezo.tv_sec + 1)
            kovetkezo = most;
        pthread_mutex_lock(&allj_mutex);
    }
    pthread_mutex_unlock(&allj_mutex);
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

int regisztral(bg_func f)
{
    tilt();
    int ret = -1;
    for (int i = 0; i < HANDLER_MAX; i++) {
        if (!handlerek[i]) {
            handlerek[i] = f;
            handler_db = std::max(handler_db, i + 1);
            ret = 0;
            break;
        }
    }
    enged();
    return ret;
}

int torol(bg_func f)
{
    tilt();
    for (int i = 0; i < handler_db; i++)
        if (handlerek[i] == f)
            handlerek[i] = nullptr;
    enged();
    return 0;
}

int indit()
{
    for (bg_func &h : handlerek)
        h = nullptr;
    handler_db = 0;
    tiltas = 0;
    allj = false;
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&allj_cond, &attr);
    pthread_condattr_destroy(&attr);
    if (pthread_create(&szal, nullptr, szal_fuggveny, nullptr) != 0) {
        pthread_cond_destroy(&allj_cond);
        return -1;
    }
    fut = true;
    return 0;
}

void leallit()
{
    if (!fut)
        return;
    pthread_mutex_lock(&allj_mutex);
    allj = true;
    pthread_cond_signal(&allj_cond);
    pthread_mutex_unlock(&allj_mutex);
    pthread_join(szal, nullptr);
    pthread_cond_destroy(&allj_cond);
    fut = false;
}

} // namespace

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
}
