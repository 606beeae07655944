#include "betu.h"

#include "grafika.h"
#include "kep.h"

#include <cstdio>
#include <string>

Betu x[BETU_DB];

static const char *const tovek[BETU_DB] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
    "s", "t", "u", "v", "w", "x", "y", "z", "aa", "ee", "ii", "oo", "ooo", "oooo", "uu", "uuu",
    "uuuu"};

// Each picture is loaded once per run and shared by every game: refreshing the
// keyboard only switches pointers. A file that failed to load is not retried.
static BITMAP *kepek[BETU_DB][3];
static bool betoltve[BETU_DB][3];

static void utvonal(int i, int allapot, char (&str)[15])
{
    const std::string fajl = tovek[i] + std::to_string(allapot) + ".bmp";
    kep_utvonal_be(str, fajl);
}

// The picture of key i in its current state, loaded from the key's own path
// the first time that state is shown.
static BITMAP *allapot_kepe(int i)
{
    const int s = x[i].allapot - 1;
    if (!betoltve[i][s]) {
        betoltve[i][s] = true;
        kepek[i][s] = kep_betolt_ut(x[i].str);
    }
    return kepek[i][s];
}

const char *betu_tov(int i) { return tovek[i]; }

void init_betuk()
{
    for (int i = 0; i < BETU_DB; i++)
        utvonal(i, SZABAD, x[i].str);
    for (int i = 0; i < BETU_DB; i++) {
        Betu &b = x[i];
        b.allapot = SZABAD;
        b.kep = allapot_kepe(i);
        if (i < BETU_ELSO_SOR) {
            b.x = BETU_BAL + BETU_MERET * i;
            b.y = BETU_FELSO;
        } else {
            b.x = BETU_BAL + BETU_MERET * (i - (BETU_ELSO_SOR - 1)); // under key i - 17 of row one
            b.y = BETU_FELSO + BETU_MERET;
        }
        b.xmax = b.x + BETU_MERET;
        b.ymax = b.y + BETU_MERET;
    }
}

void init_kep()
{
    for (int i = 0; i < BETU_DB; i++)
        if (x[i].allapot >= SZABAD && x[i].allapot <= KIEMELT)
            utvonal(i, x[i].allapot, x[i].str);
    // The extra vowel keys keep the state-1 picture they got at the start of the game.
    for (int i = 0; i < SIMA_BETUK; i++)
        if (x[i].allapot >= SZABAD && x[i].allapot <= KIEMELT)
            x[i].kep = allapot_kepe(i);
}

void ki()
{
    init_kep();
    for (int i = 0; i < SIMA_BETUK; i++)
        if (x[i].kep)
            blit(x[i].kep, vscreen, 0, 0, x[i].x, x[i].y, BETU_MERET, BETU_MERET);
}

void ellenoriz(int px, int py)
{
    for (Betu &b : x)
        if (betu_alatt(b, px, py) && b.allapot == SZABAD)
            b.allapot = KIEMELT;
    ki();
    for (Betu &b : x)
        if (b.allapot == KIEMELT)
            b.allapot = SZABAD;
}

bool betu_alatt(const Betu &b, int px, int py)
{
    return b.x <= px && px <= b.xmax && b.y <= py && py <= b.ymax;
}

void betu_hasznalt(int i) { x[i].allapot = HASZNALT; }

void betu_elengedes()
{
    for (int i = 0; i < BETU_DB; i++) {
        for (int s = 0; s < 3; s++) {
            kep_elenged(kepek[i][s]);
            betoltve[i][s] = false;
        }
        x[i].kep = nullptr;
    }
}
