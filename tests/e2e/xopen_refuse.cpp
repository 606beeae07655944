// Preloaded into the game by the start tests: refuses some of its
// connections to the X server, as a display that has only just started now
// and then does. AKASZTOFA_REFUSE=first refuses the first call, =odd every
// odd-numbered one, =all every one; anything else refuses none. With AKASZTOFA_REFUSE_LOG
// set, each call adds a line "refused" or "opened" to that file.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <X11/Xlib.h>

extern "C" Display *XOpenDisplay(const char *name)
{
    static int calls = 0;
    calls++;
    const char *how = std::getenv("AKASZTOFA_REFUSE");
    const bool refused = how && ((std::strcmp(how, "first") == 0 && calls == 1) ||
                                 (std::strcmp(how, "odd") == 0 && calls % 2 == 1) ||
                                 std::strcmp(how, "all") == 0);
    if (const char *log = std::getenv("AKASZTOFA_REFUSE_LOG"))
        if (std::FILE *f = std::fopen(log, "a")) {
            std::fputs(refused ? "refused\n" : "opened\n", f);
            std::fclose(f);
        }
    if (refused)
        return nullptr;
    using Open = Display *(*)(const char *);
    static Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    return real(name);
}
