/*
 * Runs unit tests on memory bitmaps instead of a window. One global environment starts Allegro
 * before the first test and stops it after the last, while AllegroTest resets the shared globals
 * (keys, mouse, screens, cached pictures) around each test. The picture writers save under the
 * relative path Data/, so they belong after the base SetUp has put the scratch folder in place.
 */
#include "allegro_fixture.h"

#include "allegro_nodisplay.h"

#include "gomb.h"
#include "grafika.h"
#include "kocka.h"
#include "betu.h"
#include "eger.h"
#include "leutes.h"
#include "jatek.h"
#include "idozito.h"

#include <functional>
#include <sys/stat.h>

namespace {

class AllegroEnvironment : public ::testing::Environment {
public:
    // A fatal failure here makes GoogleTest skip the tests, so none runs without its screens.
    void SetUp() override { ASSERT_TRUE(start_without_display()); }
    void TearDown() override { stop_without_display(); }
};

// Registered during static initialisation, before the tests run; GoogleTest owns the object and
// deletes it.
const auto *environment = ::testing::AddGlobalTestEnvironment(new AllegroEnvironment);

} // namespace

// Nothing is masked, so each part must be 0 to 255: (255, 128, 0) gives 0xFF8000.
int rgb(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

int rgb(BITMAP *bmp, int px, int py)
{
    // Outside the bitmap getpixel gives -1, which unpacks as white, 0xFFFFFF.
    const int c = getpixel(bmp, px, py);
    return rgb(getr32(c), getg32(c), getb32(c));
}

OwnedBitmap new_bitmap(int w, int h) { return OwnedBitmap(create_bitmap(w, h)); }

OwnedBitmap copy_of(BITMAP *b)
{
    OwnedBitmap m = new_bitmap(b->w, b->h);
    blit(b, m.get(), 0, 0, 0, 0, b->w, b->h);
    return m;
}

int test_colour(const std::string &file_name)
{
    // Each channel lands in 40 to 219: a hash of 400 gives (80, 42, 40). The hash is only sure to
    // repeat within one run, so compare with test_colour, not a literal.
    const std::size_t h = std::hash<std::string>{}(file_name);
    // Keep away from magenta and from pure black and white.
    return makecol(40 + h % 180, 40 + (h / 180) % 180, 40 + (h / 32400) % 180);
}

void write_test_picture(const std::string &file_name, int w, int h, int colour)
{
    // The result is ignored because the folder exists from the second picture on.
    mkdir("Data", 0755);
    const OwnedBitmap b = new_bitmap(w, h);
    clear_to_color(b.get(), colour == -1 ? test_colour(file_name) : colour);
    const std::string path = "Data/" + file_name;
    ASSERT_EQ(save_bitmap(path.c_str(), b.get(), nullptr), 0) << path;
}

void write_all_test_pictures()
{
    for (int i = 0; i < BETU_DB; i++)
        for (int s = 1; s <= (i < SIMA_BETUK ? 3 : 1); s++)
            write_test_picture(std::string(betu_tov(i)) + std::to_string(s) + ".bmp", BETU_MERET, BETU_MERET);
    for (int n = 0; n <= 8; n++)
        write_test_picture(std::to_string(n) + ".bmp", EMBER_W, EMBER_H);
    for (const char *name : {"hatter.bmp", "menuhatter.bmp", "villam1.bmp", "villam2.bmp",
                            "villam3.bmp", "villam4.bmp", "villam5.bmp", "villam6.bmp",
                            "villam7.bmp"})
        write_test_picture(name, 800, 600);
    // The overlay: magenta (shows the background) with one opaque band.
    const OwnedBitmap b = new_bitmap(800, 600);
    clear_to_color(b.get(), makecol(255, 0, 255));
    // Both corners are included: 401 x 71 pixels.
    rectfill(b.get(), 300, 20, 700, 90, test_colour("menuhatter2.bmp"));
    save_bitmap("Data/menuhatter2.bmp", b.get(), nullptr);
    for (const char *name : {"start1.bmp", "start2.bmp", "top101.bmp", "top102.bmp", "exit1.bmp",
                            "exit2.bmp", "back1.bmp", "back2.bmp"})
        write_test_picture(name, GOMB_W, GOMB_H);
}

void AllegroTest::SetUp()
{
    ScratchFolderTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so it must be checked for
    // here.
    if (HasFatalFailure())
        return;
    // Pictures are cached per run; each test starts from its own folder's files.
    betu_elengedes();
    for (int i = 0; i < KEY_MAX; i++)
        key[i] = 0;
    leutes_alaphelyzet();
    eger_torol();
    mouse_x = mouse_y = mouse_b = 0;
    clear_bitmap(screen);
    clear_bitmap(vscreen);
    kocka_erintve(); // no screen's noted frame is shown any more
    grafika_bezaras = false;
}

void AllegroTest::TearDown()
{
    betu_elengedes();
    for (int i = 0; i < KEY_MAX; i++)
        key[i] = 0;
    mouse_b = 0;
    ScratchFolderTest::TearDown();
}

bool same_pixels(BITMAP *a, BITMAP *b, int x0, int y0, int w, int h)
{
    // Raw values are compared, so both bitmaps need the same colour depth; an empty rectangle
    // counts as equal.
    for (int py = y0; py < y0 + h; py++)
        for (int px = x0; px < x0 + w; px++)
            if (getpixel(a, px, py) != getpixel(b, px, py))
                return false;
    return true;
}
