// End-to-end harness: a private X server per test, the game started in a
// scratch folder, real input through xdotool, and screenshots read back with
// Allegro so that screen regions can be compared with the game's pictures.
#ifndef AKASZTOFA_E2E_HARNESS_H
#define AKASZTOFA_E2E_HARNESS_H

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace e2e {

// ---- Pictures ---------------------------------------------------------------

struct BitmapDeleter {
    void operator()(BITMAP *b) const
    {
        if (b)
            destroy_bitmap(b);
    }
};
using Picture = std::unique_ptr<BITMAP, BitmapDeleter>;

// Allegro without a display, 32-bit colour: enough to load, draw and compare.
void allegro_start();

// The folder holding the shipped Data/ (AKASZTOFA_E2E_GAME_DIR overrides the built-in path).
std::string game_dir();
// The program under test (AKASZTOFA_E2E_EXE overrides the built one, e.g. to run a sanitizer build).
std::string game_exe();

// Throw std::runtime_error when the file cannot be loaded.
Picture load_picture(const std::string &path);
Picture data_picture(const std::string &name); // from game_dir()/Data

Picture new_picture(int w, int h, uint32_t rgb);
// A copy of a part of `src` (the whole of it by default).
Picture copy_picture(const BITMAP *src, int x = 0, int y = 0, int w = -1, int h = -1);

// Pixels as 0xRRGGBB, whatever the bitmap's channel order.
uint32_t rgb_at(const BITMAP *b, int x, int y);
void put_rgb(BITMAP *b, int x, int y, uint32_t rgb);
int allegro_colour(uint32_t rgb);

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t RED = 0xFF0000;

// Text in Allegro's built-in 8x8 font, transparent background.
void draw_text(BITMAP *b, int x, int y, uint32_t rgb, const std::string &s);
// An outline rectangle, corners inclusive.
void draw_outline(BITMAP *b, int x0, int y0, int x1, int y1, uint32_t rgb);

// "" when the screen at (x, y) equals `expected` (all of it), otherwise what differs.
std::string region_diff(const BITMAP *shot, int x, int y, const BITMAP *expected,
                        const std::string &what);

// One step of the end screens' fades, per channel: toward white a channel
// rises by 5 while it stays at or below 254; toward black it falls by 5
// while it stays above 0.
enum class Fade { White, Black };
void fade_step(BITMAP *b, Fade f);

// ---- Processes --------------------------------------------------------------

// A child process with its own working directory, extra environment and
// output files. Stopped (TERM, then KILL) when destroyed; it also dies with
// the test process.
class Process {
public:
    struct Options {
        std::vector<std::string> argv;
        std::string cwd;                  // empty: the test's own
        std::vector<std::string> env;     // NAME=VALUE added to the test's environment
        std::string out = "/dev/null";    // standard output goes here
        std::string err = "/dev/null";    // standard error goes here
        int inherit_fd = -1;              // a descriptor the child keeps open
        bool out_closed_pipe = false;     // standard output a pipe whose reader is gone, instead of `out`
    };
    Process() = default;
    Process(const Process &) = delete;
    Process &operator=(const Process &) = delete;
    ~Process() { stop(); }

    void start(const Options &o);
    bool running();
    // The exit status (128 + signal number for a killed process), or nothing on timeout.
    std::optional<int> wait_exit(double timeout_s);
    void stop();
    std::optional<int> status() const { return status_; }
    // The child's process id while it runs, -1 otherwise.
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a command to its end and returns its exit status; throws on timeout.
int run_command(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                double timeout_s, const std::string &err_file = "/dev/null");

// Why a program cannot run under `as` (setpriv and its options, ending in
// "--") on this machine: as an ordinary user, or as the root of a user
// namespace that lacks those ids; "" when it can. A test skips with it.
std::string cannot_run_under(const std::vector<std::string> &as);

// A private virtual X server on a display number it picks itself.
class XServer {
public:
    // `size` is the screen's, WIDTHxHEIGHTxDEPTH.
    void start(const std::string &log_file, const std::string &size = "1024x768x24");
    void stop() { proc_.stop(); }
    const std::string &display() const { return display_; }

private:
    Process proc_;
    std::string display_;
};

// ---- The fixture ------------------------------------------------------------

// A screen test: the check returns "" once the screen shows what is wanted,
// otherwise a short account of what it still shows instead.
using ScreenCheck = std::function<std::string(const BITMAP *)>;

class E2E : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The game's working folder: a copy of Data/ plus the files a test writes.
    std::string path(const std::string &name) const;
    void write_file(const std::string &name, const std::string &content);
    std::optional<std::string> read_file(const std::string &name) const;
    void remove_file(const std::string &name);
    // Writes the file when there is content, otherwise makes sure there is none.
    void put_file(const std::string &name, const std::optional<std::string> &content);

    // Starts the game (under wrapper_, if set) and waits up to window_timeout_s_
    // for its window at (0, 0), 800 x 600 times window_scale_; nothing else of
    // the screen is awaited. Under setpriv, runuser or su the game is a copy in
    // a folder any user may reach, so that its other user needs no way into
    // the build folder.
    void start_game();
    // Stops the game and the X server and starts a fresh X server in their
    // place, returning as soon as it has told its display number.
    void fresh_x_server();
    std::optional<int> wait_exit(double timeout_s) { return game_.wait_exit(timeout_s); }
    std::string game_stdout() const;
    std::string game_stderr() const;

    // Real input events. Presses are remembered and let go at teardown.
    // move takes a place of the 800 x 600 picture: with a window_scale_
    // above 1, the window's pixel at the top-left of its block.
    void move(int x, int y);
    void button_down();
    void button_up();
    void key_down(const std::string &name);
    void key_up(const std::string &name);
    // Holds the key for `seconds`, then lets it go.
    void hold_key(const std::string &name, double seconds);
    // Types `text` as xdotool does (each key held about a millisecond), with
    // `delay_ms` from one key to the next ("\n" is not Return: see tap_keys).
    void type_text(const std::string &text, int delay_ms);
    // Taps the keys (X key names, such as "a", "space", "Return") in one go,
    // the same way, `delay_ms` apart.
    void tap_keys(const std::vector<std::string> &keys, int delay_ms);
    // The window manager's close request (WM_DELETE_WINDOW) to the game's window.
    void close_window();
    // Runs xdotool with these arguments on the test's display; throws when it fails.
    // One run may chain several actions ("mousedown 1 sleep 0.02 mouseup 1"),
    // so that no process start falls between them.
    void xdo(const std::vector<std::string> &args);

    // The screen; with a window_scale_ above 1, the window's picture taken
    // back to 800 x 600 (every window_scale_-th pixel of every such row), the
    // whole screen in full_shot_.
    Picture screenshot();
    // Screenshots until `check` passes; throws with its last account after the timeout
    // (wait_timeout_s_ when none is given) or as soon as the game has ended.
    Picture wait_for(const std::string &what, const ScreenCheck &check, double timeout_s = -1);
    // A pause for a fixed time, only where nothing on the screen can be awaited.
    static void pause(double seconds);
    // The test's own X connection (a Display *), for window queries and the close request.
    void *xdisplay();

    std::string work_;      // the game's working folder
    std::string scratch_;   // screenshots, logs
    XServer x_;
    Process game_;

    // A command the game is run under, e.g. {"valgrind", "--log-file=..."}.
    // Set from AKASZTOFA_E2E_WRAPPER (split at spaces) when that is given,
    // together with the long waits below.
    std::vector<std::string> wrapper_;
    std::vector<std::string> game_args_; // after the program's name: AKASZTOFA_E2E_ARGS, split on white space
    bool stdout_closed_pipe_ = false;    // the game's standard output a pipe nobody reads
    // The game's language for messages: "C" gives the English lines the tests
    // read; a test of the translations sets another.
    std::string game_lc_all_ = "C";
    std::string game_language_;
    std::string game_locpath_; // where game_lc_all_ is found, when not among the machine's
    // A slow wrapper needs longer waits: for the window, and wait_for's default
    // (also the wait for the program's end after an exit click or a close request).
    double window_timeout_s_ = 15;
    double wait_timeout_s_ = 10;
    // The virtual screen's size, for the X servers SetUp and fresh_x_server
    // start: set it before SetUp.
    std::string x_screen_ = "1024x768x24";
    // The game's window is this many times 800 x 600 (the game started with
    // --scale in game_args_); move and screenshot follow it.
    int window_scale_ = 1;
    Picture full_shot_;

private:
    void keep_artifacts();
    bool runs_as_another_user() const;
    std::string reachable_game_exe();

    std::string root_;
    std::string exe_copy_; // the program's copy for another user, once made
    void *xdpy_ = nullptr;
    std::vector<std::string> held_keys_;
    bool button_held_ = false;
    bool shot_taken_ = false;
};

} // namespace e2e

#endif
