// The win and loss screens: the game's last frame fades step by step toward
// white or black under a message, one step per `counter` tick, until Escape.
// Run by the game screen. They work on vscreen as the game left it.
#ifndef AKASZTOFA_SCREEN_END_H
#define AKASZTOFA_SCREEN_END_H

// Set-up: the frame to fade is the one the game left; nothing is loaded.
void vegkepernyo_kezdes();
// Passes: fade vscreen one step, draw the message, show the frame; once a
// step leaves the frame as it was, the same frame is shown again.
void nyertes_lepes();
void vesztes_lepes();
// One turn of an end screen's loop: on a pending tick, the pass and the
// tick's decrement; then the wait for the next tick (--low-power only).
void vegkepernyo_kor(void (*lepes)());
// Tear-down: empty, the end screens hold nothing of their own.
void vegkepernyo_vege();
// Runners: until Escape is held (or the window is closed).
void nyertes_kepernyo();
void vesztes_kepernyo();

#endif
