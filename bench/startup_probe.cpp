// Watches the X server's screen for the main menu's exit button picture
// (Data/exit1.bmp at (50, 330) of a window at (0, 0)), reading back the root
// window's pixels under the button every millisecond: a 170 x 30 GetImage
// round trip, far finer than a screenshot tool.
//
//   DISPLAY=:N akasztofa_startup_probe run WORKDIR TIMEOUT_S COMMAND [ARG...]
//       Starts COMMAND in WORKDIR (in a process group of its own), times it
//       from just before the start to the first look that finds the button,
//       then stops the whole group. Prints one line of NAME=VALUE fields.
//   DISPLAY=:N akasztofa_startup_probe wait WORKDIR TIMEOUT_S [PICTURE X Y]
//       Only waits until the button (or Data/PICTURE at (X, Y)) is on the screen.
//
// With BENCH_SCALE=N in the environment the window is the game's at --scale
// N: the picture is looked for at N times its place, each pixel an N x N block.
//
// Exit status 0 only when the button was seen.
#include <allegro.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

int gomb_x = 50, gomb_y = 330; // where the picture is looked for
constexpr long SZUNET_NS = 1000000; // between two looks

double ora(clockid_t melyik)
{
    timespec t;
    clock_gettime(melyik, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}
double most() { return ora(CLOCK_MONOTONIC); }

void idozito_szunet()
{
    const timespec sz{0, SZUNET_NS};
    nanosleep(&sz, nullptr);
}

// Does the screen under the button hold the picture, pixel for pixel?
bool latszik(Display *dpy, Window gyoker, BITMAP *kep, int n)
{
    XImage *img = XGetImage(dpy, gyoker, gomb_x * n, gomb_y * n, kep->w * n, kep->h * n,
                            AllPlanes, ZPixmap);
    if (!img)
        return false;
    bool egyezik = true;
    for (int py = 0; py < kep->h * n && egyezik; py++)
        for (int px = 0; px < kep->w * n; px++) {
            const unsigned long p = XGetPixel(img, px, py);
            const int c = getpixel(kep, px / n, py / n);
            const unsigned long vart = (static_cast<unsigned long>(getr32(c)) << 16) |
                                       (getg32(c) << 8) | getb32(c);
            // A 24-bit TrueColor root: red, green, blue in the low three bytes.
            if ((p & 0xffffff) != vart) {
                egyezik = false;
                break;
            }
        }
    XDestroyImage(img);
    return egyezik;
}

// TERM to the whole group (the command and whatever it started), then KILL.
void leallit(pid_t pid)
{
    kill(-pid, SIGTERM);
    for (int i = 0; i < 200; i++) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            kill(-pid, SIGKILL); // anything of the group still left
            return;
        }
        usleep(10000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int opciok_hasznalat(const char *nev)
{
    std::fprintf(stderr,
                 "usage: %s run WORKDIR TIMEOUT_S COMMAND [ARG...]\n"
                 "       %s wait WORKDIR TIMEOUT_S [PICTURE X Y]\n",
                 nev, nev);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return opciok_hasznalat(argv[0]);
    const std::string mod = argv[1];
    const std::string mappa = argv[2];
    const double hatarido = std::atof(argv[3]);
    if ((mod != "run" && mod != "wait") || (mod == "run" && argc < 5) ||
        (mod == "wait" && argc != 4 && argc != 7) || hatarido <= 0)
        return opciok_hasznalat(argv[0]);
    std::string kepnev = "exit1.bmp";
    if (mod == "wait" && argc == 7) {
        kepnev = argv[4];
        gomb_x = std::atoi(argv[5]);
        gomb_y = std::atoi(argv[6]);
    }

    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 2;
    set_color_depth(32);
    const std::string kepfajl = mappa + "/Data/" + kepnev;
    BITMAP *kep = load_bitmap(kepfajl.c_str(), nullptr);
    if (!kep || bitmap_color_depth(kep) != 32) {
        std::fprintf(stderr, "probe: cannot load %s\n", kepfajl.c_str());
        return 2;
    }
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        const char *d = std::getenv("DISPLAY");
        std::fprintf(stderr, "probe: no X display (DISPLAY=%s)\n", d ? d : "");
        return 2;
    }
    const Window gyoker = DefaultRootWindow(dpy);
    const char *sz = std::getenv("BENCH_SCALE");
    const int n = sz && std::atoi(sz) > 1 ? std::atoi(sz) : 1;
    if (DefaultDepth(dpy, DefaultScreen(dpy)) != 24) {
        std::fprintf(stderr, "probe: the X screen must be 24 bits deep\n");
        return 2;
    }

    if (mod == "wait") {
        for (const double t0 = most(); most() - t0 < hatarido; idozito_szunet())
            if (latszik(dpy, gyoker, kep, n))
                return 0;
        std::fprintf(stderr, "probe: no %s at (%d, %d) within %.0f s\n", kepnev.c_str(), gomb_x,
                     gomb_y, hatarido);
        return 1;
    }

    // A button left over from an earlier run would be seen at once.
    for (const double t = most(); latszik(dpy, gyoker, kep, n); usleep(10000))
        if (most() - t > 5) {
            std::fprintf(stderr, "probe: the button is on the screen before the start\n");
            return 2;
        }

    std::vector<char *> parancs(argv + 4, argv + argc);
    parancs.push_back(nullptr);
    const double t0 = most();
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        setpgid(0, 0);
        if (chdir(mappa.c_str()) != 0)
            _exit(127);
        execvp(parancs[0], parancs.data());
        _exit(127);
    }
    setpgid(pid, pid); // also here, so the group exists whichever side runs first

    long nezes = 0;
    double nezes_ido = 0;
    double t1 = -1, t1_fali = 0;
    while (most() - t0 < hatarido) {
        const double a = most();
        const bool ott = latszik(dpy, gyoker, kep, n);
        const double b = most();
        nezes++;
        nezes_ido += b - a;
        if (ott) {
            t1 = b;
            t1_fali = ora(CLOCK_REALTIME);
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "probe: the command ended before the menu showed\n");
            return 1;
        }
        idozito_szunet();
    }
    leallit(pid);
    XCloseDisplay(dpy);
    destroy_bitmap(kep);
    if (t1 < 0) {
        std::fprintf(stderr, "probe: no menu within %.0f s\n", hatarido);
        return 1;
    }
    // The button appeared at most one pause and one look before the look that saw it.
    const double nezes_ms = nezes_ido / nezes * 1e3;
    std::printf("startup_ms=%.1f looks=%ld look_ms=%.2f resolution_ms=%.2f seen_at=%.6f\n",
                (t1 - t0) * 1e3, nezes, nezes_ms, SZUNET_NS / 1e6 + nezes_ms, t1_fali);
    return 0;
}
