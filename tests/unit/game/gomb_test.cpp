// The menus' button areas.
#include "gomb.h"

#include <gtest/gtest.h>

struct ButtonPoint {
    const char *label;
    Gomb button;
    int px, py;
    bool inside;
};

// Lower bounds exclusive, upper bounds inclusive: a (GOMB_W - 1) x (GOMB_H - 1) area inside
// each GOMB_W x GOMB_H picture.
TEST(ButtonArea, TableOfEdgePoints)
{
    const Gomb buttons[] = {START_GOMB, TOP_GOMB, EXIT_GOMB, BACK_GOMB};
    for (const Gomb g : buttons) {
        const ButtonPoint points[] = {
            {"left edge", g, g.x, g.y + GOMB_H / 2, false},
            {"top edge", g, g.x + 15, g.y, false},
            {"top left corner", g, g.x, g.y, false},
            {"first point inside", g, g.x + 1, g.y + 1, true},
            {"bottom right corner inside", g, g.x + GOMB_W - 1, g.y + GOMB_H - 1, true},
            {"just right of it", g, g.x + GOMB_W, g.y + GOMB_H / 2, false},
            {"just below it", g, g.x + 15, g.y + GOMB_H, false},
            {"middle", g, g.x + GOMB_W / 2, g.y + GOMB_H / 2, true},
        };
        for (const ButtonPoint &p : points)
            EXPECT_EQ(gomb_alatt(p.button, p.px, p.py), p.inside)
                << p.label << " of the button at (" << g.x << ", " << g.y << "): (" << p.px << ", "
                << p.py << ")";
    }
    // The places the menu's rules name.
    EXPECT_FALSE(gomb_alatt(START_GOMB, 50, 160));
    EXPECT_FALSE(gomb_alatt(START_GOMB, 100, 150));
    EXPECT_TRUE(gomb_alatt(START_GOMB, 219, 179));
    EXPECT_TRUE(gomb_alatt(TOP_GOMB, 219, 239));
    EXPECT_TRUE(gomb_alatt(EXIT_GOMB, 219, 359));
    EXPECT_FALSE(gomb_alatt(BACK_GOMB, 315, 510));
    EXPECT_TRUE(gomb_alatt(BACK_GOMB, 484, 529));
}

// The menu tests its buttons in any order: no point is on two of them.
TEST(ButtonArea, TheMenuButtonsDoNotOverlap)
{
    const Gomb buttons[] = {START_GOMB, TOP_GOMB, EXIT_GOMB};
    int shared = 0;
    for (int px = 0; px < 800; px++)
        for (int py = 0; py < 600; py++) {
            int on = 0;
            for (const Gomb g : buttons)
                on += gomb_alatt(g, px, py);
            shared += on > 1;
        }
    EXPECT_EQ(shared, 0);
}
