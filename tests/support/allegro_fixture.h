// Shared set-up for the unit tests: Allegro without a display, memory
// bitmaps standing in for `screen` and `vscreen`, and a scratch working
// folder per test (scratch_folder.h) with small, plainly coloured pictures.
#ifndef AKASZTOFA_TESTS_ALLEGRO_FIXTURE_H
#define AKASZTOFA_TESTS_ALLEGRO_FIXTURE_H

#include "scratch_folder.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// A bitmap the test itself owns: destroyed however the test ends, a failed
// ASSERT's early return included.
struct BitmapDeleter {
    void operator()(BITMAP *b) const { destroy_bitmap(b); }
};
using OwnedBitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

// A new w x h memory bitmap, its contents not cleared (as create_bitmap's).
OwnedBitmap new_bitmap(int w, int h);

// A bitmap of b's size holding b's pixels.
OwnedBitmap copy_of(BITMAP *b);

// Colour of a test picture: distinct per name, so a drawn pixel tells which picture it came from.
int test_colour(const std::string &file_name);

// Writes Data/<file_name> as a w x h picture of one colour (test_colour unless given).
void write_test_picture(const std::string &file_name, int w, int h, int colour = -1);

// Every picture the game loads, in test colours at their real sizes.
void write_all_test_pictures();

// The scratch folder of ScratchFolderTest, with the game's state that a test
// of the screens touches put back: no cached pictures, inputs and pointer
// reset, both screens cleared.
class AllegroTest : public ScratchFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The same, with every picture of the game in its test colour (write_all_test_pictures).
class AllPicturesTest : public AllegroTest {
protected:
    void SetUp() override
    {
        AllegroTest::SetUp();
        write_all_test_pictures();
    }
};

// The pixel at (px, py) as (r, g, b) packed in an int, for readable comparisons.
int rgb(BITMAP *bmp, int px, int py);
int rgb(int r, int g, int b);

// Do the two bitmaps hold the same pixels in the rectangle?
bool same_pixels(BITMAP *a, BITMAP *b, int x0, int y0, int w, int h);

#endif
