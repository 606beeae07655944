// What every screen's loop promises, checked the same way for each screen:
// an idle pass shows the frame the screen already shows instead of composing
// it again (with the same pixels either way), and with --low-power a turn of
// the loop sleeps until a tick of its own counter.
#ifndef AKASZTOFA_TESTS_SCREEN_PASSES_H
#define AKASZTOFA_TESTS_SCREEN_PASSES_H

#include <allegro.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

// A pixel drawn on the screen behind the program's back (no
// kocka_erintve): a composing pass covers it, a pass that shows the same
// frame again leaves it.
constexpr int MARK_X = 700, MARK_Y = 590;
int mark_colour();

struct IdleCase {
    const char *label;
    std::function<void()> change; // what happens between the two passes
    bool composes;                // does the second pass compose its frame?
};

// For each case: `start`, a pass, the change, the hidden mark, a second
// pass. The mark tells whether the second pass composed; then a pass forced
// to compose (kocka_erintve) on the same state must give the same screen.
// `pass` must not change the screen's state without input.
void check_idle_passes(const std::function<void()> &start, const std::function<void()> &pass,
                       const IdleCase *cases, std::size_t count);

// Another screen's frame is shown in between.
void other_frame_shown();

// Rewrites a picture in another colour, as an editor would; one pixel wider,
// so that the change shows even within one tick of the file clock.
void repaint(const char *file, int w, int h);

// With --low-power, one turn of a screen's loop (`turn`) must not return
// before a tick of `tick`, which another thread gives 30 ms later. The
// counters the turn waits on (`own`; just `tick` when empty) start at 0, all
// others with a tick pending: another counter's tick must not end the wait.
// The mode is switched off again afterwards.
void expect_turn_sleeps_until_its_tick(const char *label, const std::function<void()> &turn,
                                       std::atomic<int> *tick, std::vector<std::atomic<int> *> own = {});

#endif
