// Shared set-up for the unit tests: Allegro without a display, memory
// bitmaps standing in for `screen` and `vscreen`, and a scratch working
// folder per test (mappa_fixture.h) with small, plainly coloured pictures.
#ifndef AKASZTOFA_TESTS_ALLEGRO_FIXTURE_H
#define AKASZTOFA_TESTS_ALLEGRO_FIXTURE_H

#include "mappa_fixture.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// A bitmap the test itself owns: destroyed however the test ends, a failed
// ASSERT's early return included.
struct BitmapTorlo {
    void operator()(BITMAP *b) const { destroy_bitmap(b); }
};
using Kep = std::unique_ptr<BITMAP, BitmapTorlo>;

// A new w x h memory bitmap, its contents not cleared (as create_bitmap's).
Kep uj_kep(int w, int h);

// A bitmap of b's size holding b's pixels.
Kep masolat(BITMAP *b);

// Colour of a test picture: distinct per name, so a drawn pixel tells which picture it came from.
int tesztszin(const std::string &fajlnev);

// Writes Data/<fajlnev> as a w x h picture of one colour (tesztszin unless given).
void tesztkep(const std::string &fajlnev, int w, int h, int szin = -1);

// Every picture the game loads, in test colours at their real sizes.
void minden_tesztkep();

// The scratch folder of MappaTeszt, with the game's state that a test of the
// screens touches put back: no cached pictures, inputs and pointer reset,
// both screens cleared.
class MunkaTeszt : public MappaTeszt {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The same, with every picture of the game in its test colour (minden_tesztkep).
class KepesTeszt : public MunkaTeszt {
protected:
    void SetUp() override
    {
        MunkaTeszt::SetUp();
        minden_tesztkep();
    }
};

// The pixel at (px, py) as (r, g, b) packed in an int, for readable comparisons.
int rgb(BITMAP *bmp, int px, int py);
int rgb(int r, int g, int b);

// Do the two bitmaps hold the same pixels in the rectangle?
bool egyezik(BITMAP *a, BITMAP *b, int x0, int y0, int w, int h);

#endif
