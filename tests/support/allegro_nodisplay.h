// Allegro without a display, for the unit tests and the benchmarks: the
// display-less system driver, 32-bit colour, and memory bitmaps standing in
// for `screen` and `vscreen`, with SCREEN_W x SCREEN_H reading 800 x 600.
#ifndef AKASZTOFA_TESTS_ALLEGRO_NODISPLAY_H
#define AKASZTOFA_TESTS_ALLEGRO_NODISPLAY_H

// false (with a line on standard error) when the library or a bitmap would not start.
bool start_without_display();
// Releases the key pictures and both bitmaps.
void stop_without_display();

#endif
