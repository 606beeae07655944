// The win and loss screens: the game's last frame fades step by step toward
// white or black under a message, one step per `counter` tick, until Escape.
// Run by the game screen. They load nothing, so there is no set-up or
// tear-down: they work on vscreen as the game left it.
#ifndef AKASZTOFA_SCREEN_END_H
#define AKASZTOFA_SCREEN_END_H

// Passes: fade vscreen one step, draw the message, show the frame.
void nyertes_lepes();
void vesztes_lepes();
// One turn of an end screen's loop: on a pending tick, the pass and the
// tick's decrement; then the wait for the next tick (--low-power only).
void vegkepernyo_kor(void (*lepes)());
// Runners: until Escape is held (or the window is closed).
void nyertes_kepernyo();
void vesztes_kepernyo();

#endif
