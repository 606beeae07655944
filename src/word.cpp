/*
 * Picks a random word from a list and tracks which of its letters are shown. Loading fills szo;
 * initszo then sets tomb, where entry p is 1 once letter p is shown. kereses reveals guessed
 * letters, nyeres tests whether none is left hidden, and kiirszo draws the row. initszo has to
 * follow each load, because loading leaves tomb as it was for the previous word.
 */
#include "word.h"

#include "grafika.h"
#include "keyboard.h"
#include "text.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

char szo[SZO_MERET];
int tomb[SZO_MERET];

// Where the word row starts and how long a guess message stays on screen.
constexpr int SOR_X = 50;
constexpr int SOR_Y = 85;
constexpr int UZENET_X = 100;
constexpr int UZENET_Y = 300;
constexpr int UZENET_SZUNET_MS = 300;

// The length given back is that of the whole token, even when buf holds only its first cap - 1
// characters. With cap 5, "kutyak" stores "kuty" and gives 6, so a length of cap or more means the
// token was cut.
bool token_olvas(std::FILE *f, char *buf, std::size_t cap, std::size_t *hossz)
{
    int c;
    do
        c = std::getc(f);
    while (c != EOF && std::isspace(c));
    std::size_t n = 0;
    while (c != EOF && !std::isspace(c)) {
        if (n + 1 < cap)
            buf[n] = static_cast<char>(c);
        n++;
        c = std::getc(f);
    }
    if (cap > 0)
        buf[n + 1 < cap ? n : cap - 1] = '\0';
    if (c != EOF)
        std::ungetc(c, f); // the separator belongs to whatever is read next
    *hossz = n;
    return n > 0;
}

// On failure *ertek keeps its old value and the character that is no digit goes back to the
// stream, but a sign read before it stays consumed.
bool egesz_olvas(std::FILE *f, int *ertek)
{
    int c;
    do
        c = std::getc(f);
    while (c != EOF && std::isspace(c));
    bool negativ = false;
    if (c == '+' || c == '-') {
        negativ = c == '-';
        c = std::getc(f);
    }
    if (c == EOF || !std::isdigit(c)) {
        if (c != EOF)
            std::ungetc(c, f);
        return false;
    }
    long long v = 0;
    // Digits beyond the limit are still consumed but no longer added, so v stays below 2.2e10 and
    // cannot overflow; the result is clamped to int afterwards.
    for (; c != EOF && std::isdigit(c); c = std::getc(f))
        if (v <= INT_MAX)
            v = v * 10 + (c - '0');
    if (c != EOF)
        std::ungetc(c, f);
    if (negativ)
        v = -v;
    *ertek = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    return true;
}

// A word the player can complete: letters a-z only, and it fits szo.
static bool jatszhato(const char *w, std::size_t hossz)
{
    // token_olvas reports the uncut length, so an overlong word is rejected here rather than
    // accepted in its cut form.
    if (hossz == 0 || hossz >= SZO_MERET)
        return false;
    for (std::size_t i = 0; i < hossz; i++)
        if (w[i] < 'a' || w[i] > 'z')
            return false;
    return true;
}

void beolvas()
{
    szo[0] = '\0';
    std::FILE *f = std::fopen("szavak.txt", "rt");
    if (!f) {
        std::fprintf(stderr, "akasztofa: a szavak.txt nem nyithato meg\n");
        return;
    }
    beolvas_fajlbol(f);
    std::fclose(f);
}

void beolvas_fajlbol(std::FILE *f)
{
    szo[0] = '\0';
    int n = 0;
    if (!egesz_olvas(f, &n) || n <= 0) {
        std::fprintf(stderr, "akasztofa: a szavak.txt elejen nincs pozitiv szoszam\n");
        return;
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // k is 0 ... n - 1, but n is only the count the file claims. With n = 10, k = 7 and four
    // playable words, the fourth is chosen.
    const int k = std::rand() % n;

    // Walk the usable words up to index k; when the file runs out first, the
    // last usable word stays in szo.
    char token[SZO_MERET];
    std::size_t hossz;
    int index = 0;
    int kihagyott = 0;
    while (index <= k && token_olvas(f, token, sizeof token, &hossz)) {
        if (!jatszhato(token, hossz)) {
            kihagyott++;
            continue;
        }
        // The extra byte is the terminator; jatszhato has ensured that both fit.
        std::memcpy(szo, token, hossz + 1);
        index++;
    }
    if (kihagyott > 0)
        std::fprintf(stderr, "akasztofa: a szavak.txt %d hasznalhatatlan szavat tartalmaz "
                             "(csak a-z betuk, legfeljebb %d)\n",
                     kihagyott, SZO_MERET - 1);
    if (szo[0] == '\0')
        std::fprintf(stderr, "akasztofa: a szavak.txt nem tartalmaz hasznalhato szot\n");
}

// The key of a letter, or -1 for a character that has none.
static int betu_kulcs(char c) { return c >= 'a' && c <= 'z' ? c - 'a' : -1; }

static void felfed(int p)
{
    tomb[p] = 1;
    const int k = betu_kulcs(szo[p]);
    if (k >= 0)
        x[k].allapot = HASZNALT;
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
    // Inner letters equal to either end are shown too, as their keys are already marked used:
    // "kakas" gives tomb 1 0 1 0 1.
    for (int p = 1; p <= L - 2; p++)
        if (szo[p] == szo[0] || szo[p] == szo[L - 1])
            tomb[p] = 1;
}

// k counts from 0 for 'a'. The end letters are skipped because initszo has shown them. Each match
// draws the message and pauses, so a letter found twice holds the game for 600 ms.
int kereses(int k)
{
    const int L = static_cast<int>(std::strlen(szo));
    int talalat = 0;
    for (int p = 1; p <= L - 2; p++) {
        if (szo[p] != 'a' + k)
            continue;
        tomb[p] = 1;
        textout_hack(screen, font, UZENET_X, UZENET_Y, 2.0, "Jo valasz.",
                     makecol(255, 255, 255));
        rest(UZENET_SZUNET_MS);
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
        const int xh = SOR_X + KEY_SIZE * p;
        if (tomb[p] == 1) {
            const int k = betu_kulcs(szo[p]);
            // A shown letter whose key has no picture leaves its cell undrawn.
            if (k >= 0 && x[k].kep)
                blit(x[k].kep, vscreen, 0, 0, xh, SOR_Y, KEY_SIZE, KEY_SIZE);
        } else {
            rect(vscreen, xh, SOR_Y, xh + KEY_SIZE, SOR_Y + KEY_SIZE, piros);
        }
    }
}
