// The win and loss screens: one pass each, on a plain grey frame.
#include "allegro_fixture.h"

#include <algorithm>

#include "grafika.h"
#include "screen_end.h"
#include "timers.h"

using VegKepernyo = AllegroTest;

TEST_F(VegKepernyo, UzenetekMindenLepesben)
{
    clear_to_color(vscreen, makecol(100, 100, 100));
    nyertes_lepes();
    // The win message, near-black and three times enlarged, at (100, 250).
    EXPECT_EQ(getpixel(vscreen, 99, 260), makecol(105, 105, 105));
    int betuk = 0;
    for (int py = 250; py < 274; py++)
        for (int px = 100; px < 100 + 21 * 24; px++)
            betuk += getpixel(vscreen, px, py) == 1;
    EXPECT_GT(betuk, 300);
    EXPECT_TRUE(same_pixels(vscreen, screen, 0, 0, 800, 600));

    clear_to_color(vscreen, makecol(100, 100, 100));
    vesztes_lepes();
    const OwnedBitmap vart = new_bitmap(800, 600);
    clear_to_color(vart.get(), makecol(95, 95, 95));
    textout_ex(vart.get(), font, "Veszitettel.Nyomj ESC-et.", 200, 250, makecol(255, 255, 255), -1);
    EXPECT_TRUE(same_pixels(vscreen, vart.get(), 0, 0, 800, 600));
}

// One tick, one fade step: each turn of the loop works off one pending
// tick (a backlog takes as many turns), and a turn without a tick leaves
// the frame alone.
TEST_F(VegKepernyo, EgyTikkEgyLepes)
{
    struct Eset {
        const char *nev;
        void (*lepes)();
        int lepeskoz; // the grey level's change per step
    };
    const Eset esetek[] = {{"nyeres", nyertes_lepes, 5}, {"vesztes", vesztes_lepes, -5}};
    for (const Eset &e : esetek) {
        clear_to_color(vscreen, makecol(100, 100, 100));
        counter = 2;
        for (int kor = 1; kor <= 3; kor++) {
            vegkepernyo_kor(e.lepes);
            const int lepesek = std::min(kor, 2);
            const int szurke = 100 + lepesek * e.lepeskoz;
            EXPECT_EQ(counter, 2 - lepesek) << e.nev << ", turn " << kor;
            EXPECT_EQ(getpixel(vscreen, 5, 5), makecol(szurke, szurke, szurke)) << e.nev << ", turn " << kor;
        }
    }
}
