#include "allegro_fixture.h"

#include "allegro_nodisplay.h"

#include "grafika.h"
#include "keyboard.h"
#include "kattintas.h"
#include "leutes.h"
#include "timers.h"

#include <functional>
#include <sys/stat.h>

namespace {

class AllegroKornyezet : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(kijelzo_nelkul_indit()); }
    void TearDown() override { kijelzo_nelkul_leallit(); }
};

const auto *kornyezet = ::testing::AddGlobalTestEnvironment(new AllegroKornyezet);

} // namespace

int rgb(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

int rgb(BITMAP *bmp, int px, int py)
{
    const int c = getpixel(bmp, px, py);
    return rgb(getr32(c), getg32(c), getb32(c));
}

Kep uj_kep(int w, int h) { return Kep(create_bitmap(w, h)); }

Kep masolat(BITMAP *b)
{
    Kep m = uj_kep(b->w, b->h);
    blit(b, m.get(), 0, 0, 0, 0, b->w, b->h);
    return m;
}

int tesztszin(const std::string &fajlnev)
{
    const std::size_t h = std::hash<std::string>{}(fajlnev);
    // Keep away from magenta and from pure black and white.
    return makecol(40 + h % 180, 40 + (h / 180) % 180, 40 + (h / 32400) % 180);
}

void tesztkep(const std::string &fajlnev, int w, int h, int szin)
{
    mkdir("Data", 0755);
    const Kep b = uj_kep(w, h);
    clear_to_color(b.get(), szin == -1 ? tesztszin(fajlnev) : szin);
    const std::string ut = "Data/" + fajlnev;
    ASSERT_EQ(save_bitmap(ut.c_str(), b.get(), nullptr), 0) << ut;
}

void minden_tesztkep()
{
    for (int i = 0; i < BETU_DB; i++)
        for (int s = 1; s <= (i < SIMA_BETUK ? 3 : 1); s++)
            tesztkep(std::string(betu_tov(i)) + std::to_string(s) + ".bmp", 35, 35);
    for (int n = 0; n <= 8; n++)
        tesztkep(std::to_string(n) + ".bmp", 100, 175);
    for (const char *nev : {"hatter.bmp", "menuhatter.bmp", "villam1.bmp", "villam2.bmp",
                            "villam3.bmp", "villam4.bmp", "villam5.bmp", "villam6.bmp",
                            "villam7.bmp"})
        tesztkep(nev, 800, 600);
    // The overlay: magenta (shows the background) with one opaque band.
    const Kep b = uj_kep(800, 600);
    clear_to_color(b.get(), makecol(255, 0, 255));
    rectfill(b.get(), 300, 20, 700, 90, tesztszin("menuhatter2.bmp"));
    save_bitmap("Data/menuhatter2.bmp", b.get(), nullptr);
    for (const char *nev : {"start1.bmp", "start2.bmp", "top101.bmp", "top102.bmp", "exit1.bmp",
                            "exit2.bmp", "back1.bmp", "back2.bmp"})
        tesztkep(nev, 170, 30);
}

void MunkaTeszt::SetUp()
{
    MappaTeszt::SetUp();
    if (HasFatalFailure())
        return;
    // Pictures are cached per run; each test starts from its own folder's files.
    betuk_elengedese();
    for (int i = 0; i < KEY_MAX; i++)
        key[i] = 0;
    leutes_alaphelyzet();
    kattintas_torol();
    mouse_x = mouse_y = mouse_b = 0;
    clear_bitmap(screen);
    clear_bitmap(vscreen);
    kepernyo_erintve(); // no screen's noted frame is shown any more
    bezaras = false;
}

void MunkaTeszt::TearDown()
{
    betuk_elengedese();
    for (int i = 0; i < KEY_MAX; i++)
        key[i] = 0;
    mouse_b = 0;
    MappaTeszt::TearDown();
}

bool egyezik(BITMAP *a, BITMAP *b, int x0, int y0, int w, int h)
{
    for (int py = y0; py < y0 + h; py++)
        for (int px = x0; px < x0 + w; px++)
            if (getpixel(a, px, py) != getpixel(b, px, py))
                return false;
    return true;
}
