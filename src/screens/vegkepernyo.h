// The win and loss screens: the game's last frame fades step by step toward
// white or black under a message, one step per `counter` tick, until Escape.
// Run by the game screen. They work on vscreen as the game left it.
#ifndef AKASZTOFA_SCREEN_END_H
#define AKASZTOFA_SCREEN_END_H

// Screen places of the messages: the win's, three times the font's size,
// and the loss's.
constexpr int NYERT_X = 100, VESZTETT_X = 200, VEG_UZENET_Y = 250;

// What an end screen's passes note: a step of a fade is a function of the
// frame alone, so once a step left the frame it was given as it was (the
// fade has come to its end), the same step would give it again, and while
// the screen shows that frame it is shown again instead of faded again.
struct Vegkep {
    void (*lepes)(Vegkep &); // the step that left its frame as it was
    unsigned long kocka;     // and that frame's number (kepkocka); 0 while the fade goes on
};

// Set-up: the frame to fade is the one the game left; nothing is loaded.
void vegkepernyo_kezdes(Vegkep &v);
// Passes: fade vscreen one step, draw the message, show the frame; once a
// step leaves the frame as it was, the same frame is shown again.
void vegkepernyo_nyert_lepes(Vegkep &v);
void vegkepernyo_vesztett_lepes(Vegkep &v);
// One turn of an end screen's loop: on a pending tick, the pass and the
// tick's decrement; then the wait for the next tick (--low-power only).
void vegkepernyo_kor(Vegkep &v, void (*lepes)(Vegkep &));
// Tear-down: nothing to release, the end screens load nothing.
void vegkepernyo_vege(Vegkep &v);
// Runners: until Escape is held (or the window is closed).
void vegkepernyo_nyert();
void vegkepernyo_vesztett();

#endif
