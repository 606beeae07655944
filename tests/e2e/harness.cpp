/*
 * Runs the game on a private X server for each test, sends it input and reads its screen back. The
 * picture helpers work on 32-bit Allegro bitmaps and speak 0xRRGGBB, whatever the channel order in
 * memory. Process starts, watches and stops a child; XServer, run_command and the fixture are
 * built on it. SetUp prepares the folders and the server, start_game waits for the window, the
 * input methods call xdotool, and wait_for repeats screenshot and check until the check returns an
 * empty string. The held keys and button are remembered so that TearDown can release them before
 * it stops the game and the server.
 */
#include "harness.h"

#include "leftovers.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::string hex(uint32_t rgb)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(rgb));
    return buf;
}

// A file that cannot be opened gives an empty string, not an error, so this can be used while
// building an error message.
std::string slurp(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// ---- Pictures ---------------------------------------------------------------

void allegro_start()
{
    // Set after everything succeeded, so a call that threw is tried again by the next one.
    static bool started = false;
    if (started)
        return;
    // SYSTEM_NONE gives memory bitmaps without any display, so the test process can use pictures
    // before an X server is up.
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0)
        throw std::runtime_error("Allegro did not start");
    // These two make load_bitmap convert each file to 32 bits, which rgb_at and put_rgb rely on,
    // so they must come before the first load.
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    started = true;
}

std::string game_dir()
{
    // A variable that is set but empty counts as unset, and the path built into the program is
    // used.
    if (const char *dir = std::getenv("AKASZTOFA_E2E_GAME_DIR"); dir && *dir)
        return dir;
    return AKASZTOFA_GAME_DIR;
}

std::string game_exe()
{
    if (const char *exe = std::getenv("AKASZTOFA_E2E_EXE"); exe && *exe)
        return exe;
    return AKASZTOFA_EXE;
}

Picture load_picture(const std::string &path)
{
    allegro_start();
    Picture p(load_bitmap(path.c_str(), nullptr));
    if (!p)
        throw std::runtime_error("cannot load picture " + path);
    if (bitmap_color_depth(p.get()) != 32)
        throw std::runtime_error("picture " + path + " did not load as 32-bit");
    return p;
}

Picture data_picture(const std::string &name)
{
    return load_picture(game_dir() + "/Data/" + name);
}

Picture new_picture(int w, int h, uint32_t rgb)
{
    allegro_start();
    Picture p(create_bitmap_ex(32, w, h));
    if (!p)
        throw std::runtime_error("out of memory for a picture");
    // A new Allegro bitmap holds whatever was in memory, so it is filled before anyone compares
    // it.
    clear_to_color(p.get(), allegro_colour(rgb));
    return p;
}

Picture copy_picture(const BITMAP *src, int x, int y, int w, int h)
{
    // A negative size means up to the right or bottom edge: x = 100 in an 800-pixel source gives a
    // width of 700.
    if (w < 0)
        w = src->w - x;
    if (h < 0)
        h = src->h - y;
    Picture p = new_picture(w, h, BLACK);
    blit(const_cast<BITMAP *>(src), p.get(), x, y, 0, 0, w, h);
    return p;
}

int allegro_colour(uint32_t rgb)
{
    return makecol32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

uint32_t rgb_at(const BITMAP *b, int x, int y)
{
    // Reads the row directly, without bounds or depth checks: the bitmap must be 32-bit and (x, y)
    // inside it. The unused fourth byte is dropped, so it cannot make two equal colours differ.
    const uint32_t p = reinterpret_cast<const uint32_t *>(b->line[y])[x];
    return (static_cast<uint32_t>(getr32(p)) << 16) | (getg32(p) << 8) | getb32(p);
}

void put_rgb(BITMAP *b, int x, int y, uint32_t rgb)
{
    // Unlike Allegro's own drawing calls this does not clip, so a position outside the bitmap
    // writes to foreign memory.
    reinterpret_cast<uint32_t *>(b->line[y])[x] = static_cast<uint32_t>(allegro_colour(rgb));
}

void draw_text(BITMAP *b, int x, int y, uint32_t rgb, const std::string &s)
{
    // Background -1 leaves the pixels between the strokes as they are, so text can go over a
    // picture.
    textout_ex(b, font, s.c_str(), x, y, allegro_colour(rgb), -1);
}

void draw_outline(BITMAP *b, int x0, int y0, int x1, int y1, uint32_t rgb)
{
    rect(b, x0, y0, x1, y1, allegro_colour(rgb));
}

std::string region_diff(const BITMAP *shot, int x, int y, const BITMAP *expected,
                        const std::string &what)
{
    // Needed because rgb_at checks no bounds. A screenshot that is too small becomes an ordinary
    // mismatch and wait_for keeps trying.
    if (x < 0 || y < 0 || x + expected->w > shot->w || y + expected->h > shot->h)
        return what + ": the region lies outside the screenshot";
    long differing = 0;
    int fx = -1, fy = -1;
    uint32_t fs = 0, fe = 0;
    for (int py = 0; py < expected->h; py++)
        for (int px = 0; px < expected->w; px++) {
            const uint32_t s = rgb_at(shot, x + px, y + py);
            const uint32_t e = rgb_at(expected, px, py);
            if (s == e)
                continue;
            if (differing++ == 0) {
                fx = x + px;
                fy = y + py;
                fs = s;
                fe = e;
            }
        }
    if (differing == 0)
        return "";
    std::ostringstream m;
    m << what << ": " << differing << " of " << expected->w * expected->h
      << " pixels differ, first at (" << fx << "," << fy << "): screen " << hex(fs)
      << ", expected " << hex(fe);
    return m.str();
}

void fade_step(BITMAP *b, Fade f)
{
    uint8_t table[256];
    // A channel moves by 5 and stops where the next step would pass the limit: for White 249 goes
    // to 254 but 250 stays; for Black 6 goes to 1 but 5 stays. So fading ends at 250 ... 255 or 0
    // ... 5, not at one pure colour, and 0 needs 50 steps to reach 250.
    for (int c = 0; c < 256; c++)
        table[c] = static_cast<uint8_t>(f == Fade::White ? (c + 5 <= 254 ? c + 5 : c)
                                                         : (c - 5 > 0 ? c - 5 : c));
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            const uint32_t p = rgb_at(b, x, y);
            put_rgb(b, x, y,
                    (static_cast<uint32_t>(table[(p >> 16) & 0xFF]) << 16) |
                        (table[(p >> 8) & 0xFF] << 8) | table[p & 0xFF]);
        }
}

// ---- Processes --------------------------------------------------------------

void Process::start(const Options &o)
{
    if (o.argv.empty())
        throw std::runtime_error("no command to start");
    // Ends and reaps an earlier child first. The status is cleared after that, because stop()
    // records the old child's status.
    stop();
    status_.reset();
    std::vector<char *> argv;
    // The pointers borrow the strings in o.argv, which stay alive until execvp has replaced the
    // child.
    for (const std::string &a : o.argv)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        // A test process killed by its time limit must not leave servers behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the test died between fork and prctl, no death signal will come any more; a changed
        // parent pid reveals that case.
        if (getppid() != parent)
            _exit(127);
        // The program gets the signal handling a shell would give it, not
        // the test's (the test process ignores SIGPIPE, for one).
        for (int sig = 1; sig < NSIG; sig++)
            signal(sig, SIG_DFL);
        // The signal mask survives exec just as ignored signals do, so it is emptied too.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0)
            _exit(127);
        // The files are opened after chdir, so relative names in `out` and `err` are taken from
        // o.cwd.
        const int in = open("/dev/null", O_RDONLY);
        int out = -1;
        if (o.out_closed_pipe) {
            int p[2];
            if (pipe(p) == 0) {
                // With no reader left, the program's first write to standard output raises
                // SIGPIPE, or fails with EPIPE if it ignores that signal.
                close(p[0]);
                out = p[1];
            }
        } else {
            out = open(o.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        const int err = open(o.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (o.inherit_fd >= 0)
            fcntl(o.inherit_fd, F_SETFD, 0);
        for (const std::string &kv : o.env) {
            // Splits at the first '=', so a value may contain further ones.
            const std::size_t eq = kv.find('=');
            setenv(kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str(), 1);
        }
        execvp(argv[0], argv.data());
        // Reached only when execvp failed; 127 is what a shell reports for a command it cannot
        // find. _exit skips the exit handlers copied from the test process, which must not run
        // twice.
        _exit(127);
    }
    pid_ = pid;
}

// Not a mere query: when the child has ended this reaps it and stores its status, and wait_exit
// and stop depend on that.
bool Process::running()
{
    if (pid_ <= 0)
        return false;
    int st = 0;
    const pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == 0)
        return true;
    // Death by a signal is reported the shell's way, so SIGSEGV (11) gives 139. 255 stands for a
    // failed waitpid.
    status_ = r < 0 ? 255 : WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    // Once reaped, the number may be given to another process, so it must not be waited for or
    // signalled again.
    pid_ = -1;
    return false;
}

// nullopt means that the time ran out with the child still running; it is left alone, and stopping
// it is up to the caller. The state is looked at before the clock, so a child that has already
// ended is recognised even with a timeout of 0.
std::optional<int> Process::wait_exit(double timeout_s)
{
    const auto t0 = Clock::now();
    while (running()) {
        if (seconds_since(t0) > timeout_s)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

void Process::stop()
{
    if (!running())
        return;
    kill(pid_, SIGTERM);
    // Tests whether there is a status, not its value: an exit with 0 also counts as ended. After 3
    // seconds the child is killed.
    if (wait_exit(3))
        return;
    kill(pid_, SIGKILL);
    wait_exit(5);
}

int run_command(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                double timeout_s, const std::string &err_file)
{
    Process p;
    Process::Options o;
    o.argv = argv;
    o.env = env;
    o.err = err_file;
    p.start(o);
    const std::optional<int> st = p.wait_exit(timeout_s);
    if (!st)
        throw std::runtime_error(argv[0] + " did not finish in time");
    return *st;
}

std::string cannot_run_under(const std::vector<std::string> &as)
{
    // Tries the wrapper on the harmless program `true`: for {"runuser", "-u", "nobody"} it runs
    // "runuser -u nobody true". An empty result means that it works; otherwise the text can serve
    // as the reason for skipping a test.
    std::vector<std::string> cmd = as;
    cmd.push_back("true");
    if (run_command(cmd, {}, 30) == 0)
        return "";
    std::string how;
    for (const std::string &a : as)
        how += (how.empty() ? "" : " ") + a;
    return geteuid() == 0 ? "root cannot run a program as another user here (" + how + " failed)"
                          : "needs root to run the game as another user (" + how + ")";
}

void XServer::start(const std::string &log_file, const std::string &size)
{
    int fds[2];
    // Both ends are close-on-exec; inherit_fd then lifts that for the write end in the server's
    // process, so the read end does not leak into it.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    Process::Options o;
    // The shell scripts share tools/lib/xvfb.sh; this one stays in C++ to own the pid and display.
    // -displayfd: the server picks a free display itself and tells its number when ready.
    o.argv = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", size,
              "-nolisten", "tcp"};
    o.err = log_file;
    o.inherit_fd = fds[1];
    proc_.start(o);
    // While the test held its own copy of the write end, read would never report end of file if
    // the server died early.
    close(fds[1]);
    std::string number;
    const auto t0 = Clock::now();
    bool done = false;
    while (!done && seconds_since(t0) < 20) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c;
        const ssize_t n = read(fds[0], &c, 1);
        // The server writes its display number and a newline, for example "7\n", which becomes
        // ":7". End of file or an error also ends the loop, and then an empty number means
        // failure.
        if (n <= 0 || c == '\n')
            done = true;
        else
            number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        proc_.stop();
        throw std::runtime_error("Xvfb did not start; its log: " + slurp(log_file));
    }
    display_ = ":" + number;
}

// ---- The fixture ------------------------------------------------------------

namespace {

// Xlib's default handler ends the whole process on an error. A window may vanish between
// XQueryTree and a question about it, and the calls then simply report failure.
int ignore_x_errors(Display *, XErrorEvent *) { return 0; }

std::string test_name()
{
    const ::testing::TestInfo *t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string n = std::string(t->test_suite_name()) + "." + t->name();
    // Parameterised tests have '/' in their names, which would turn the one artifact folder into
    // nested ones.
    for (char &c : n)
        if (c == '/')
            c = '_';
    return n;
}

} // namespace

void E2E::SetUp()
{
    allegro_start();
    const char *tmp = std::getenv("TMPDIR");
    root_ = make_scratch_folder(tmp && *tmp ? tmp : "/tmp", "akasztofa-e2e");
    work_ = root_ + "/game";
    scratch_ = root_ + "/scratch";
    fs::create_directories(work_);
    fs::create_directories(scratch_);
    const fs::path data = fs::path(game_dir()) / "Data";
    if (!fs::exists(data / "hatter.bmp") || !fs::exists(data / "menuhatter.bmp"))
        throw std::runtime_error("the game's pictures are missing from " + data.string());
    // Each test plays on its own copy of the pictures, so it can edit or remove them without
    // touching the shipped ones.
    fs::copy(data, fs::path(work_) / "Data", fs::copy_options::recursive);
    if (const char *w = std::getenv("AKASZTOFA_E2E_WRAPPER"); w && *w) {
        // Split at white space with no quoting, so a single argument cannot contain a space.
        std::istringstream words(w);
        for (std::string a; words >> a;)
            wrapper_.push_back(a);
        // Wrappers such as valgrind slow the game down many times.
        window_timeout_s_ = 300;
        wait_timeout_s_ = 120;
    }
    // Arguments for the program itself, e.g. --low-power for a second run of a suite.
    if (const char *a = std::getenv("AKASZTOFA_E2E_ARGS"); a && *a) {
        std::istringstream words(a);
        for (std::string w; words >> w;)
            game_args_.push_back(w);
    }
    x_.start(scratch_ + "/xvfb.log", x_screen_);
}

void E2E::TearDown()
{
    // Best effort: a failed test may have left a key or the button down.
    for (const std::string &k : held_keys_)
        try {
            xdo({"keyup", k});
        } catch (...) {
        }
    if (button_held_)
        try {
            xdo({"mouseup", "1"});
        } catch (...) {
        }
    held_keys_.clear();
    button_held_ = false;
    // Must come before the scratch folder is removed below, since the screenshot and the logs lie
    // in it.
    if (HasFailure())
        keep_artifacts();
    // Closed while the server still runs: Xlib ends the process when it finds its connection
    // broken.
    if (xdpy_) {
        XCloseDisplay(static_cast<Display *>(xdpy_));
        xdpy_ = nullptr;
    }
    game_.stop();
    x_.stop();
    if (!root_.empty())
        remove_scratch_folder(root_);
    if (!exe_copy_.empty())
        remove_scratch_folder(fs::path(exe_copy_).parent_path().string());
}

void E2E::keep_artifacts()
{
    const fs::path dir = fs::path(AKASZTOFA_E2E_ARTIFACTS) / test_name();
    // With an error_code the file calls do not throw, so a log that was never written, such as
    // valgrind.log in a plain run, is passed over and the clean-up goes on.
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (shot_taken_)
        fs::copy_file(scratch_ + "/shot.bmp", dir / "last-screen.bmp", ec);
    for (const char *f : {"game.out", "game.err", "xvfb.log", "valgrind.log"})
        fs::copy_file(fs::path(scratch_) / f, dir / f, ec);
    std::cerr << "[ e2e ] last screenshot and logs kept in " << dir.string() << "\n"
              << "[ e2e ] game's standard error:\n"
              << game_stderr() << std::endl;
}

std::string E2E::path(const std::string &name) const { return work_ + "/" + name; }

void E2E::write_file(const std::string &name, const std::string &content)
{
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path(name));
}

std::optional<std::string> E2E::read_file(const std::string &name) const
{
    // Keeps a missing file apart from an empty one. put_file takes the same optional, so a state
    // that was read can be put back, absence included.
    if (!fs::exists(path(name)))
        return std::nullopt;
    return slurp(path(name));
}

void E2E::remove_file(const std::string &name) { fs::remove(path(name)); }

void E2E::put_file(const std::string &name, const std::optional<std::string> &content)
{
    if (content)
        write_file(name, *content);
    else
        remove_file(name);
}

std::string E2E::game_stdout() const { return slurp(scratch_ + "/game.out"); }
std::string E2E::game_stderr() const { return slurp(scratch_ + "/game.err"); }

void *E2E::xdisplay()
{
    // Opened on first use, since the display is not known until the server has started. One
    // connection then serves until TearDown or fresh_x_server closes it.
    if (!xdpy_) {
        xdpy_ = XOpenDisplay(x_.display().c_str());
        if (!xdpy_)
            throw std::runtime_error("cannot connect to " + x_.display());
        XSetErrorHandler(ignore_x_errors);
    }
    return xdpy_;
}

bool E2E::runs_as_another_user() const
{
    return std::any_of(wrapper_.begin(), wrapper_.end(), [](const std::string &w) {
        // Compares file names, so "/usr/bin/setpriv" counts as well as "setpriv".
        const std::string name = fs::path(w).filename().string();
        return name == "setpriv" || name == "runuser" || name == "su";
    });
}

// The build folder may lie where only its owner can go (a clone in a 0700
// home): another user gets a copy of the program, and of the catalogues
// beside it, in a folder of its own that everyone may enter.
std::string E2E::reachable_game_exe()
{
    if (!exe_copy_.empty())
        return exe_copy_;
    const fs::path exe = game_exe();
    const std::string folder = make_scratch_folder("/tmp", "akasztofa-e2e-exe");
    // Mode 0755: everyone may enter and read, and only the owner may change anything.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const fs::path copy = fs::path(folder) / exe.filename();
    fs::copy_file(exe, copy);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    std::error_code ec;
    if (fs::is_directory(exe.parent_path() / "locale", ec))
        fs::copy(exe.parent_path() / "locale", fs::path(folder) / "locale", fs::copy_options::recursive, ec);
    // Remembered for later calls in the same test; TearDown deletes the folder around it.
    exe_copy_ = copy.string();
    return exe_copy_;
}

void E2E::start_game()
{
    Process::Options o;
    o.argv = wrapper_;
    // The wrapper's words come first, then the program, then its own arguments, so a command such
    // as valgrind receives the game as its argument.
    o.argv.push_back(runs_as_another_user() ? reachable_game_exe() : game_exe());
    o.argv.insert(o.argv.end(), game_args_.begin(), game_args_.end());
    o.cwd = work_;
    // The language of game_lc_all_ and game_language_, whatever the machine speaks.
    o.env = {"DISPLAY=" + x_.display(), "LC_ALL=" + game_lc_all_, "LANGUAGE=" + game_language_};
    if (!game_locpath_.empty())
        o.env.push_back("LOCPATH=" + game_locpath_);
    o.out = scratch_ + "/game.out";
    o.out_closed_pipe = stdout_closed_pipe_;
    o.err = scratch_ + "/game.err";
    game_.start(o);

    // With no window manager the window keeps the place it asked for, so
    // window coordinates are screen coordinates. Checked here once.
    Display *d = static_cast<Display *>(xdisplay());
    const auto t0 = Clock::now();
    std::string seen = "no window";
    while (seconds_since(t0) < window_timeout_s_) {
        // Checked on each round, so a game that dies at once is reported with its standard error
        // instead of after the full timeout.
        if (!game_.running())
            throw std::runtime_error("the game ended (status " +
                                     std::to_string(game_.status().value_or(-1)) +
                                     ") before its window appeared: " + game_stderr());
        Window root_ret, parent, *children = nullptr;
        unsigned n = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &children, &n)) {
            for (unsigned i = 0; i < n; i++) {
                XWindowAttributes a;
                if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
                    continue;
                // Size and place must both fit. Another visible window is remembered in `seen` for
                // the error message, and the search goes on.
                if (a.x == 0 && a.y == 0 && a.width == 800 * window_scale_ &&
                    a.height == 600 * window_scale_) {
                    XFree(children);
                    return;
                }
                seen = "a window " + std::to_string(a.width) + "x" + std::to_string(a.height) +
                       "+" + std::to_string(a.x) + "+" + std::to_string(a.y);
            }
            if (children)
                XFree(children);
        }
        pause(0.05);
    }
    throw std::runtime_error("no " + std::to_string(800 * window_scale_) + "x" +
                             std::to_string(600 * window_scale_) +
                             " game window at (0,0) appeared; saw " + seen);
}

void E2E::xdo(const std::vector<std::string> &args)
{
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string err = scratch_ + "/xdotool.err";
    // run_command returns after xdotool has ended, so calls reach the server in the order they are
    // made.
    if (run_command(argv, {"DISPLAY=" + x_.display()}, 10, err) != 0)
        throw std::runtime_error("xdotool failed: " + slurp(err));
}

void E2E::move(int x, int y)
{
    // Callers use 800 x 600 game coordinates: with a scale of 2, (760, 560) becomes (1520, 1120).
    xdo({"mousemove", std::to_string(x * window_scale_), std::to_string(y * window_scale_)});
}

void E2E::button_down()
{
    xdo({"mousedown", "1"});
    button_held_ = true;
}

void E2E::button_up()
{
    xdo({"mouseup", "1"});
    button_held_ = false;
}

void E2E::key_down(const std::string &name)
{
    xdo({"keydown", name});
    // Recorded after xdotool succeeded, so TearDown releases the keys that really went down.
    held_keys_.push_back(name);
}

void E2E::key_up(const std::string &name)
{
    xdo({"keyup", name});
    for (auto it = held_keys_.begin(); it != held_keys_.end(); ++it)
        if (*it == name) {
            held_keys_.erase(it);
            // Removes one entry per release, so a name that was recorded twice stays listed until
            // its second release.
            break;
        }
}

void E2E::hold_key(const std::string &name, double seconds)
{
    key_down(name);
    pause(seconds);
    key_up(name);
}

void E2E::type_text(const std::string &text, int delay_ms)
{
    xdo({"type", "--delay", std::to_string(delay_ms), text});
}

void E2E::tap_keys(const std::vector<std::string> &keys, int delay_ms)
{
    std::vector<std::string> args{"key", "--delay", std::to_string(delay_ms)};
    args.insert(args.end(), keys.begin(), keys.end());
    xdo(args);
}

void E2E::fresh_x_server()
{
    // The clients go before the server: first the game, then the test's own connection. The new
    // server may get another display number, so the game has to be started again with start_game.
    game_.stop();
    if (xdpy_) {
        XCloseDisplay(static_cast<Display *>(xdpy_));
        xdpy_ = nullptr;
    }
    x_.stop();
    x_.start(scratch_ + "/xvfb.log", x_screen_);
}

void E2E::close_window()
{
    Display *d = static_cast<Display *>(xdisplay());
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
    Window root_ret, parent, *children = nullptr;
    unsigned n = 0;
    int sent = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &children, &n)) {
        for (unsigned i = 0; i < n; i++) {
            Atom *list = nullptr;
            int count = 0;
            if (!XGetWMProtocols(d, children[i], &list, &count))
                continue;
            // Only a window that lists WM_DELETE_WINDOW among its protocols has agreed to be
            // closed by a message; the others are left alone.
            bool wants = false;
            for (int k = 0; k < count; k++)
                wants = wants || list[k] == del;
            XFree(list);
            if (!wants)
                continue;
            // What a window manager sends when the title bar's close button is pressed.
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = children[i];
            e.xclient.message_type = protocols;
            e.xclient.format = 32;
            e.xclient.data.l[0] = static_cast<long>(del);
            e.xclient.data.l[1] = CurrentTime;
            // With an empty event mask the event goes to the client that created the window,
            // whatever events it selected.
            XSendEvent(d, children[i], False, NoEventMask, &e);
            sent++;
        }
        if (children)
            XFree(children);
    }
    // Events wait in Xlib's buffer; this sends them and waits until the server has handled them,
    // so the request is under way on return.
    XSync(d, False);
    if (sent == 0)
        throw std::runtime_error("no window accepts WM_DELETE_WINDOW");
}

Picture E2E::screenshot()
{
    const std::string file = scratch_ + "/shot.bmp";
    const std::string err = scratch_ + "/import.err";
    // Captures the root window, which matches window coordinates because start_game insisted on a
    // window at (0, 0).
    if (run_command({"import", "-window", "root", "-depth", "8", "BMP3:" + file},
                    {"DISPLAY=" + x_.display()}, 20, err) != 0)
        throw std::runtime_error("import failed: " + slurp(err));
    shot_taken_ = true;
    if (window_scale_ <= 1)
        return load_picture(file);
    full_shot_ = load_picture(file);
    const int n = window_scale_;
    if (full_shot_->w < 800 * n || full_shot_->h < 600 * n)
        throw std::runtime_error("the screen is smaller than the scaled window");
    Picture p = new_picture(800, 600, BLACK);
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++)
            reinterpret_cast<uint32_t *>(p->line[y])[x] =
                reinterpret_cast<const uint32_t *>(full_shot_->line[y * n])[x * n];
    return p;
}

Picture E2E::wait_for(const std::string &what, const ScreenCheck &check, double timeout_s)
{
    if (timeout_s < 0)
        timeout_s = wait_timeout_s_;
    const auto t0 = Clock::now();
    for (;;) {
        Picture shot = screenshot();
        const std::string left = check(shot.get());
        // The check comes before the questions about the game and the clock, so a screen that fits
        // is accepted even at the last moment, and at least one screenshot is examined with a
        // timeout of 0.
        if (left.empty())
            return shot;
        if (!game_.running())
            throw std::runtime_error("the game ended (status " +
                                     std::to_string(game_.status().value_or(-1)) +
                                     ") while waiting for " + what + "; the screen: " + left);
        if (seconds_since(t0) > timeout_s)
            throw std::runtime_error("waited " + std::to_string(static_cast<int>(timeout_s)) +
                                     " s for " + what + "; the screen: " + left);
        pause(0.02);
    }
}

void E2E::pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace e2e
