// The win and loss screens: the game's last frame fades step by step toward
// white or black under a message, one step per `counter` tick, until Escape.
// Run by the game screen. They work on vscreen as the game left it.
#ifndef AKASZTOFA_SCREEN_END_H
#define AKASZTOFA_SCREEN_END_H

#include "kocka.h"

// Screen places of the messages: the win's, three times the font's size,
// and the loss's.
constexpr int NYERT_X = 100, VESZTETT_X = 200, VEG_UZENET_Y = 250;

struct Vegkepernyo;
// What an end screen's frame shows: the end of the fade of this step, once a
// step left its frame as it was (NULL while the fade goes on). A fade step is
// a function of the frame alone, so the same step would give that frame again.
struct VegTartalom {
    void (*lepes)(Vegkepernyo &);
};
struct Vegkepernyo {
    Kocka<VegTartalom> kocka; // the frame the last composing pass showed
};

// Set-up: the frame to fade is the one the game left; nothing is loaded.
void vegkepernyo_kezdes(Vegkepernyo &v);
// Passes: fade vscreen one step, draw the message, show the frame; once a
// step leaves the frame as it was, the same frame is shown again.
void vegkepernyo_nyert_lepes(Vegkepernyo &v);
void vegkepernyo_vesztett_lepes(Vegkepernyo &v);
// One turn of an end screen's loop: on a pending tick, the pass and the
// tick's decrement; then the wait for the next tick (--low-power only).
void vegkepernyo_kor(Vegkepernyo &v, void (*lepes)(Vegkepernyo &));
// Tear-down: nothing to release, the end screens load nothing.
void vegkepernyo_vege(Vegkepernyo &v);
// Runners: until Escape is held (or the window is closed).
void vegkepernyo_nyert();
void vegkepernyo_vesztett();

#endif
