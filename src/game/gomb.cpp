/*
 * Tests, draws and picks pictures for buttons; click and highlight share gomb_alatt, so they agree
 * at the edges: START_GOMB at x 50 takes px 51 to 219.
 */
#include "gomb.h"

#include "grafika.h"
#include "kep.h"

bool gomb_alatt(Gomb g, int px, int py)
{
    return g.x < px && px <= g.x + GOMB_W - 1 && g.y < py && py <= g.y + GOMB_H - 1;
}

bool gomb_kattintva(Gomb g, const Eger &e) { return e.le && gomb_alatt(g, e.x, e.y); }

void gomb_kep(BITMAP *&kep, Gomb g, const Eger &e, const char *normal, const char *kiemelt)
{
    kep_frissit(kep, gomb_alatt(g, e.x, e.y) ? kiemelt : normal);
}

void gomb_rajz(BITMAP *kep, Gomb g)
{
    if (kep)
        blit(kep, vscreen, 0, 0, g.x, g.y, kep->w, kep->h);
}
