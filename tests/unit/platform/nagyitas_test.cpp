// The window's scale: the way from a window place back to the picture's,
// the enlarging copy of rows against a pixel-by-pixel reference, and the
// frame copy, the guess verdict, the pointer and the presses at a scale
// above 1.
#include "allegro_fixture.h"

#include "grafika.h"
#include "kocka.h"
#include "eger.h"
#include "nagyitas.h"
#include "szoveg.h"

#include <X11/X.h>

#include <cstdlib>
#include <string>

namespace {

// The reference: each pixel of `kep` an n x n block, one getpixel per pixel.
OwnedBitmap enlarged(BITMAP *kep, int n)
{
    OwnedBitmap r = new_bitmap(kep->w * n, kep->h * n);
    for (int y = 0; y < r->h; y++)
        for (int x = 0; x < r->w; x++)
            putpixel(r.get(), x, y, getpixel(kep, x / n, y / n));
    return r;
}

// Every pixel a colour of its own place, so a pixel out of place shows.
void fill_by_place(BITMAP *b, int salt = 0)
{
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            putpixel(b, x, y, makecol((x * 7 + salt) % 256, (y * 3 + salt) % 256, (x ^ y) % 256));
}

// The first pixel where the two differ, "" when none.
std::string first_difference(BITMAP *a, BITMAP *b)
{
    if (a->w != b->w || a->h != b->h)
        return "sizes differ";
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    return "";
}

// A window of n times the picture's size in place of the test's `screen`,
// at scale n, for as long as it lives; then scale 1 and the old screen.
class Scaled {
public:
    explicit Scaled(int n) : old_(screen), window_(new_bitmap(KEPERNYO_W * n, KEPERNYO_H * n))
    {
        clear_bitmap(window_.get());
        screen = window_.get();
        ok_ = kocka_nagyitas_be(n);
    }
    ~Scaled()
    {
        kocka_nagyitas_be(1);
        screen = old_;
    }
    bool ok() const { return ok_; }

private:
    BITMAP *old_;
    OwnedBitmap window_;
    bool ok_ = false;
};

using WindowScale = AllegroTest;

} // namespace

TEST(ScaleMapping, AWindowPlaceFallsInTheBlockOfItsPicturePixel)
{
    struct Case {
        int v, n, want;
    };
    const Case cases[] = {
        {0, 1, 0},     {799, 1, 799},  {-1, 1, -1},   {0, 2, 0},    {1, 2, 0},
        {2, 2, 1},     {1599, 2, 799}, {-1, 2, -1},   {-2, 2, -1},  {-3, 2, -2},
        {2, 3, 0},     {3, 3, 1},      {2399, 3, 799}, {-1, 3, -1}, {3199, 4, 799},
        {3196, 4, 799}, {3195, 4, 798}, {-4, 4, -1},  {-5, 4, -2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(nagyitas_vissza(c.v, c.n), c.want) << c.v << " at scale " << c.n;
    // Every window place, at every scale: the block k holds places k*n to k*n + n - 1.
    for (int n = 1; n <= 4; n++)
        for (int v = -2 * n; v < KEPERNYO_W * n + 2 * n; v++) {
            const int k = nagyitas_vissza(v, n);
            ASSERT_TRUE(k * n <= v && v < k * n + n) << v << " at scale " << n << " gave " << k;
        }
}

// A band of rows in the middle, the first and the last rows, and a band
// that runs past the end of the picture, at each scale: the rows written
// equal the reference, every other row of the target stays as it was.
TEST_F(WindowScale, TheEnlargedRowsAreThoseOfTheReference)
{
    OwnedBitmap kep = new_bitmap(53, 41);
    fill_by_place(kep.get());
    struct Case {
        const char *label;
        int fy, db;
    };
    const Case cases[] = {
        {"a band in the middle", 10, 7}, {"the first row", 0, 1}, {"the last row", 40, 1},
        {"the whole picture", 0, 41},    {"past the end", 35, 20},
    };
    for (int n = 1; n <= 4; n++) {
        OwnedBitmap ref = enlarged(kep.get(), n);
        for (const Case &c : cases) {
            OwnedBitmap cel = new_bitmap(53 * n, 41 * n);
            const int mark = makecol(1, 2, 3);
            clear_to_color(cel.get(), mark);
            nagyitas_sorok(kep.get(), c.fy, c.db, cel.get(), c.fy * n, n);
            for (int y = 0; y < cel->h; y++) {
                const bool in_band = y >= c.fy * n && y < (c.fy + c.db) * n;
                for (int x = 0; x < cel->w; x++) {
                    const int want = in_band ? getpixel(ref.get(), x, y) : mark;
                    ASSERT_EQ(getpixel(cel.get(), x, y), want)
                        << c.label << " at scale " << n << ", (" << x << "," << y << ")";
                }
            }
        }
    }
}

// A target narrower than the enlarged picture takes what fits; one row of
// the source goes anywhere in the target.
TEST_F(WindowScale, TheEnlargedRowsStayInsideTheTarget)
{
    OwnedBitmap kep = new_bitmap(20, 5);
    fill_by_place(kep.get(), 9);
    OwnedBitmap cel = new_bitmap(31, 9);
    const int mark = makecol(4, 5, 6);
    clear_to_color(cel.get(), mark);
    nagyitas_sorok(kep.get(), 3, 1, cel.get(), 7, 2); // rows 7 and 8 of 9
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 31; x++) {
            const bool written = y >= 7 && x < 30; // 15 whole pixels fit in 31 columns
            EXPECT_EQ(getpixel(cel.get(), x, y), written ? getpixel(kep.get(), x / 2, 3) : mark)
                << "(" << x << "," << y << ")";
        }
}

// After each copy the window is the frame enlarged, whatever changed.
TEST_F(WindowScale, TheWindowShowsTheFrameEnlarged)
{
    for (int n = 2; n <= 4; n++) {
        Scaled s(n);
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(nagyitas, n);
        EXPECT_EQ(kocka_kepernyo()->w, KEPERNYO_W);
        EXPECT_NE(kocka_kepernyo(), screen);
        fill_by_place(vscreen, n);
        kocka_kirajzol();
        EXPECT_EQ(first_difference(screen, enlarged(vscreen, n).get()), "") << "scale " << n;
        EXPECT_TRUE(same_pixels(kocka_kepernyo(), vscreen, 0, 0, KEPERNYO_W, KEPERNYO_H));
        // A change in one band of rows, then one in the last row only.
        rectfill(vscreen, 30, 200, 700, 260, makecol(200, 10, 10));
        kocka_kirajzol();
        EXPECT_EQ(first_difference(screen, enlarged(vscreen, n).get()), "") << "scale " << n;
        putpixel(vscreen, KEPERNYO_W - 1, KEPERNYO_H - 1, makecol(9, 9, 9));
        kocka_kirajzol();
        EXPECT_EQ(first_difference(screen, enlarged(vscreen, n).get()), "") << "scale " << n;
    }
}

// Only the band that changed is enlarged into the window: a mark made in
// the window behind the program's back outside it stays; an unchanged frame
// rewrites the first row's block alone.
TEST_F(WindowScale, OnlyTheChangedBandIsEnlarged)
{
    Scaled s(2);
    ASSERT_TRUE(s.ok());
    fill_by_place(vscreen, 3);
    kocka_kirajzol();
    const int mark = makecol(0, 255, 0);
    putpixel(screen, 100, 2 * 100, mark);  // above the band
    putpixel(screen, 100, 2 * 400, mark);  // below it
    putpixel(screen, 100, 2 * 300, mark);  // inside it
    hline(vscreen, 0, 250, 799, makecol(1, 1, 1));
    hline(vscreen, 0, 350, 799, makecol(1, 1, 1));
    const unsigned long before = kocka_szam();
    EXPECT_NE(kocka_kirajzol(), before);
    EXPECT_EQ(getpixel(screen, 100, 200), mark) << "a row above the band was enlarged again";
    EXPECT_EQ(getpixel(screen, 100, 800), mark) << "a row below the band was enlarged again";
    EXPECT_EQ(getpixel(screen, 100, 600), getpixel(vscreen, 50, 300)) << "inside the band";
    EXPECT_EQ(getpixel(screen, 1599, 701), getpixel(vscreen, 799, 350));
    // Nothing changed: the same frame, and only the first row's block is written.
    putpixel(screen, 7, 1, mark);
    putpixel(screen, 7, 2, mark);
    const unsigned long same = kocka_szam();
    EXPECT_EQ(kocka_kirajzol(), same);
    EXPECT_EQ(getpixel(screen, 7, 1), getpixel(vscreen, 3, 0)) << "the first row's block";
    EXPECT_EQ(getpixel(screen, 7, 2), mark) << "an unchanged frame enlarged more than one row";
}

// The verdict is drawn as at scale 1, into the picture the window shows,
// and shows in the window enlarged; the next frame covers it.
TEST_F(WindowScale, TheGuessVerdictShowsEnlarged)
{
    fill_by_place(vscreen, 5);
    kocka_kirajzol();
    szoveg_tipp("Rossz valasz.");
    OwnedBitmap at_1x = copy_of(screen);
    ASSERT_FALSE(same_pixels(at_1x.get(), vscreen, 0, 0, KEPERNYO_W, KEPERNYO_H))
        << "the verdict drew nothing at scale 1";

    Scaled s(3);
    ASSERT_TRUE(s.ok());
    kocka_kirajzol();
    const unsigned long frame = kocka_szam();
    szoveg_tipp("Rossz valasz.");
    EXPECT_NE(kocka_szam(), frame) << "the frame shown is no longer the one noted";
    EXPECT_TRUE(same_pixels(kocka_kepernyo(), at_1x.get(), 0, 0, KEPERNYO_W, KEPERNYO_H));
    EXPECT_EQ(first_difference(screen, enlarged(at_1x.get(), 3).get()), "");
    kocka_kirajzol();
    EXPECT_EQ(first_difference(screen, enlarged(vscreen, 3).get()), "") << "after the next frame";
}

// The pointer and every recorded press are read at their place in the
// picture: the key border, a corner and the window's last pixel as at 1x.
TEST_F(WindowScale, ThePointerAndThePressesAreTakenBackToThePicture)
{
    struct Case {
        int n, wx, wy, px, py;
    };
    const Case cases[] = {
        {1, 85, 435, 85, 435},   {2, 170, 870, 85, 435},  {2, 171, 871, 85, 435},
        {2, 169, 869, 84, 434},  {3, 255, 1305, 85, 435}, {3, 257, 1307, 85, 435},
        {4, 3199, 2399, 799, 599}, {2, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        Scaled s(c.n);
        ASSERT_TRUE(s.ok());
        eger_torol();
        mouse_x = c.wx;
        mouse_y = c.wy;
        mouse_b = 0;
        Eger e = eger_olvas();
        EXPECT_FALSE(e.le);
        EXPECT_EQ(e.x, c.px) << "pointer at scale " << c.n << ", window x " << c.wx;
        EXPECT_EQ(e.y, c.py) << "pointer at scale " << c.n << ", window y " << c.wy;
        eger_x_esemeny(ButtonPress, Button1, c.wx, c.wy);
        e = eger_olvas();
        EXPECT_TRUE(e.nyomas);
        EXPECT_EQ(e.x, c.px) << "press at scale " << c.n << ", window x " << c.wx;
        EXPECT_EQ(e.y, c.py) << "press at scale " << c.n << ", window y " << c.wy;
    }
    mouse_x = mouse_y = 0;
}
