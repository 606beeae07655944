/* Linked into every program of the coverage build (tools/mutants): the end-
 * to-end tests stop the game with SIGTERM, which would end it before gcov
 * writes its line counts. A signal whose default action ends the program
 * first has the counts written, then ends it as before; a signal the
 * program was started with ignored stays ignored. */
#include <signal.h>
#include <string.h>

extern void __gcov_dump(void);

static void dump_and_end(int sig)
{
    __gcov_dump();
    signal(sig, SIG_DFL);
    raise(sig);
}

__attribute__((constructor)) static void install(void)
{
    static const int sigs[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
    for (unsigned i = 0; i < sizeof sigs / sizeof sigs[0]; i++) {
        struct sigaction old, sa;
        if (sigaction(sigs[i], NULL, &old) != 0 || old.sa_handler != SIG_DFL)
            continue;
        memset(&sa, 0, sizeof sa);
        sa.sa_handler = dump_and_end;
        sigaction(sigs[i], &sa, NULL);
    }
}
