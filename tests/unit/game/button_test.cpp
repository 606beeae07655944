// The menus' button areas.
#include "button.h"

#include <gtest/gtest.h>

// Checks which points count as lying on each of the four menu buttons. The table test builds its
// points from each button's own corner, so it holds wherever a button is placed, while the checks
// after the loop use fixed screen coordinates and so also notice a button that has moved.
struct GombPont {
    const char *nev;
    Gomb gomb;
    int px, py;
    bool benne;
};

// Lower bounds exclusive, upper bounds inclusive: a 169 x 29 area inside each 170 x 30 picture.
TEST(GombTerulet, HatarpontokTablaja)
{
    const Gomb gombok[] = {START_GOMB, TOP_GOMB, EXIT_GOMB, BACK_GOMB};
    for (const Gomb g : gombok) {
        const GombPont pontok[] = {
            {"bal szel", g, g.x, g.y + 15, false},
            {"felso szel", g, g.x + 15, g.y, false},
            {"bal felso sarok", g, g.x, g.y, false},
            {"elso belso pont", g, g.x + 1, g.y + 1, true},
            {"jobb also belso sarok", g, g.x + 169, g.y + 29, true},
            {"jobbra kivul", g, g.x + 170, g.y + 15, false},
            {"alul kivul", g, g.x + 15, g.y + 30, false},
            {"kozep", g, g.x + 85, g.y + 15, true},
        };
        for (const GombPont &p : pontok)
            EXPECT_EQ(gombon(p.gomb, p.px, p.py), p.benne)
                << p.nev << " of the button at (" << g.x << ", " << g.y << "): (" << p.px << ", "
                << p.py << ")";
    }
    // The places the menu's rules name.
    EXPECT_FALSE(gombon(START_GOMB, 50, 160));
    EXPECT_FALSE(gombon(START_GOMB, 100, 150));
    // With the bounds above, 219 needs a left edge of at least 50 (50 + 169) and 179 a top edge of
    // at least 150 (150 + 29).
    EXPECT_TRUE(gombon(START_GOMB, 219, 179));
    EXPECT_TRUE(gombon(TOP_GOMB, 219, 239));
    EXPECT_TRUE(gombon(EXIT_GOMB, 219, 359));
    EXPECT_FALSE(gombon(BACK_GOMB, 315, 510));
    EXPECT_TRUE(gombon(BACK_GOMB, 484, 529));
}
