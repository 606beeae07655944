/*
 * Keeps one revealed flag per position of szo in tomb. For each new word initszo has to run first,
 * since it clears what the last game left; kereses then turns more flags to 1, while nyeres and
 * kiirszo only read them.
 */
#include "szo.h"

#include "grafika.h"
#include "betu.h"
#include "szoveg.h"

#include <cstring>

int tomb[SZO_MERET];

// The key of a letter, or -1 for a character that has none.
static int betu_kulcs(char c) { return c >= 'a' && c <= 'z' ? c - 'a' : -1; }

static void felfed(int p)
{
    tomb[p] = 1;
    const int k = betu_kulcs(szo[p]);
    if (k >= 0)
        betu_hasznalt(k);
}

void initszo()
{
    const int L = static_cast<int>(std::strlen(szo));
    if (L == 0)
        return;
    for (int p = 1; p <= L - 2; p++)
        tomb[p] = 0;
    felfed(0);
    felfed(L - 1);
    // Only flags are set here, as felfed has already marked the keys of both end letters: "kakas"
    // also shows position 2.
    for (int p = 1; p <= L - 2; p++)
        if (szo[p] == szo[0] || szo[p] == szo[L - 1])
            tomb[p] = 1;
}

int kereses(int k)
{
    const int L = static_cast<int>(std::strlen(szo));
    int talalat = 0;
    // The ends are skipped because initszo has revealed them, so a letter found only there returns
    // 0, like 's' in "kakas".
    for (int p = 1; p <= L - 2; p++) {
        if (szo[p] != 'a' + k)
            continue;
        tomb[p] = 1;
        szoveg_tipp("Jo valasz.");
        talalat++;
    }
    return talalat > 0 ? 1 : 0;
}

int nyeres()
{
    const int L = static_cast<int>(std::strlen(szo));
    int felfedve = 0;
    for (int p = 0; p < L; p++)
        if (tomb[p] == 1)
            felfedve++;
    return L > 0 && felfedve == L ? 1 : 0; // an empty word is never a win
}

void kiirszo()
{
    const int L = static_cast<int>(std::strlen(szo));
    const int piros = makecol(255, 0, 0);
    for (int p = 0; p < L; p++) {
        const int xh = SZO_SOR_X + BETU_MERET * p;
        if (tomb[p] == 1) {
            const int k = betu_kulcs(szo[p]);
            if (k >= 0 && x[k].kep)
                blit(x[k].kep, vscreen, 0, 0, xh, SZO_SOR_Y, BETU_MERET, BETU_MERET);
        } else {
            rect(vscreen, xh, SZO_SOR_Y, xh + BETU_MERET, SZO_SOR_Y + BETU_MERET, piros);
        }
    }
}
