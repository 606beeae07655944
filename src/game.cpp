#include "game.h"

#include "grafika.h"
#include "keyboard.h"
#include "text.h"
#include "timers.h"
#include "word.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Screen places of the game.
constexpr int EMBER_X = 573, EMBER_Y = 97, EMBER_W = 100, EMBER_H = 175;
constexpr int PONT_X = 500, PONT_Y = 10;
constexpr int KERDES_X = 100, KERDES_Y = 250;
constexpr int UZENET_X = 100, UZENET_Y = 300;
constexpr int UZENET_SZUNET_MS = 300;
constexpr int STR_SZAMJEGY = 5; // "Data/N.bmp": the stage digit

static int feher() { return makecol(255, 255, 255); }

// ---- Game loop --------------------------------------------------------------

void jatek_kezdes(Jatek &j)
{
    j = Jatek{};
    j.elet = 0;
    j.pontszam = 0;
    for (Betu &b : x)
        b.allapot = SZABAD;
    j.hatter = kep_betolt("hatter.bmp");
    std::snprintf(j.str, sizeof j.str, "Data%c0.bmp", OTHER_PATH_SEPARATOR);
    idozito_modul();
    idozito(szamlalo, JATEK_PERIODUS);
    idozito(szamlalo2, JATEK_PERIODUS);
    init_betuk();
    beolvas();
    initszo();
    show_mouse(screen);
    j.kilep = 0;
}

// The click pass: every free key under the sampled pointer, in index order,
// while the button is still held (a pause of an earlier key may have let it go).
static void kattintasok(Jatek &j)
{
    for (int i = 0; i < BETU_DB; i++) {
        if (!betun_van(x[i], j.xm, j.ym) || x[i].allapot != SZABAD || !(mouse_b & 1))
            continue;
        x[i].allapot = HASZNALT;
        // The extra vowel keys hold no letter of the word: such a click only
        // uses the key up, with no verdict at all.
        if (i >= SIMA_BETUK)
            continue;
        j.jo = kereses(i);
        if (j.jo == 1) {
            j.pontszam += JO_PONT;
        } else {
            textout_hack(screen, font, UZENET_X, UZENET_Y, 2.0, "Rossz valasz.", feher());
            rest(UZENET_SZUNET_MS);
            j.elet += 1;
        }
    }
}

void jatek_rajz(Jatek &j)
{
    clear_bitmap(vscreen);
    j.xm = mouse_x;
    j.ym = mouse_y;
    if (j.hatter)
        blit(j.hatter, vscreen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
    kattintasok(j);
    ki();
    ellenoriz();
    // Past the last stage (two wrong keys in one frame) the full figure still shows.
    j.str[STR_SZAMJEGY] = static_cast<char>('0' + (j.elet < ELETEK ? j.elet : ELETEK));
    kep_elenged(j.ember);
    j.ember = load_bitmap(j.str, nullptr);
    if (j.ember)
        blit(j.ember, vscreen, 0, 0, EMBER_X, EMBER_Y, EMBER_W, EMBER_H);
    kiirszo();
    textprintf_ex(vscreen, font, PONT_X, PONT_Y, makecol(0, 0, 0), -1, "Pontszam:%d", j.pontszam);
    textout_hack(vscreen, font, KERDES_X, KERDES_Y, 2.0, "Valassz egy betut.", feher());
    vscreen_kirajzol();
}

void jatek_keret(Jatek &j)
{
    jatek_rajz(j);
    if (nyeres()) {
        nyertes_kepernyo();
        j.kilep = 1;
        j.nyert = true;
    } else if (j.elet >= ELETEK) {
        // A won game is never also shown as lost.
        vesztes_kepernyo();
        j.kilep = 1;
    }
    counter -= 1;
}

void jatek_rogzites(Jatek &j)
{
    j.rogzitve = true;
    nevmegadas(j.nev);
    if (bezaras)
        return; // the window was closed during the entry: nothing is written on the way out
    std::fputs(j.nev, stdout);
    std::fflush(stdout);
    toplista_frissit(TOP_FAJL, j.nev, j.pontszam);
}

void jatek_vege(Jatek &j)
{
    kep_elenged(j.hatter);
    kep_elenged(j.ember);
}

// Shown instead of a game when the word list gave no word; ends on Escape
// or on a fresh click (the click that started the game does not count).
static void hiba_kepernyo()
{
    bool elengedve = false;
    while (!key[KEY_ESC] && !bezaras) {
        if (counter <= 0)
            continue;
        const bool lenyomva = mouse_b & 1;
        if (elengedve && lenyomva)
            break;
        elengedve = elengedve || !lenyomva;
        clear_to_color(vscreen, makecol(40, 20, 20));
        textout_ex(vscreen, font, "Nincs hasznalhato szo a szavak.txt fajlban.", 200, 280,
                   feher(), -1);
        textout_ex(vscreen, font, "Nyomj ESC-et.", 200, 300, feher(), -1);
        vscreen_kirajzol();
        counter -= 1;
    }
}

void jatek_menet(Jatek &j)
{
    if (counter > 0)
        jatek_keret(j);
    // Recorded only after the win screen, and once: never before the first frame.
    if (j.nyert && !j.rogzitve)
        jatek_rogzites(j);
}

void play()
{
    Jatek j;
    jatek_kezdes(j);
    if (szo[0] == '\0') {
        hiba_kepernyo();
        jatek_vege(j);
        return;
    }
    while (j.kilep != 1 && !key[KEY_ESC] && !bezaras)
        jatek_menet(j);
    jatek_vege(j);
}

// ---- End-of-game screens ----------------------------------------------------

constexpr int FADE_W = 800, FADE_H = 600;
constexpr int LEPES = 5;

// A channel rises by 5 while it stays at or below 254, falls by 5 while it stays above 0.
static int fel(int c) { return c + LEPES <= 254 ? c + LEPES : c; }
static int le(int c) { return c - LEPES > 0 ? c - LEPES : c; }

// Sixteen bytes of a row at once, each by the rule of fel or le: on 32-bit
// pixels with one channel per byte this is what the tables do, once the
// byte that holds no channel is cleared. Keeps a fade step near the cost of
// a plain copy of the screen.
using Bajtok = uint8_t __attribute__((vector_size(16)));
static Bajtok fel16(Bajtok v) { return v + ((Bajtok)(v <= 254 - LEPES) & LEPES); }
static Bajtok le16(Bajtok v) { return v - ((Bajtok)(v >= 1 + LEPES) & LEPES); }

// Rewrites every pixel by the channel rule F: sixteen bytes at a time where
// the channels are whole bytes, through per-channel tables for the rest of a
// row. Works on the rows directly for 32-bit bitmaps; the result equals
// reading and writing each pixel with getpixel/makecol/putpixel.
template <int (*F)(int), Bajtok (*V)(Bajtok)>
static void fakulas(BITMAP *bmp)
{
    const int w = bmp->w < FADE_W ? bmp->w : FADE_W;
    const int h = bmp->h < FADE_H ? bmp->h : FADE_H;
    if (bitmap_color_depth(bmp) != 32) {
        for (int px = 0; px < w; px++)
            for (int py = 0; py < h; py++) {
                const int c = getpixel(bmp, px, py);
                putpixel(bmp, px, py, makecol(F(getr(c)), F(getg(c)), F(getb(c))));
            }
        return;
    }
    uint32_t r_tabla[256], g_tabla[256], b_tabla[256];
    for (int c = 0; c < 256; c++) {
        r_tabla[c] = static_cast<uint32_t>(F(c)) << _rgb_r_shift_32;
        g_tabla[c] = static_cast<uint32_t>(F(c)) << _rgb_g_shift_32;
        b_tabla[c] = static_cast<uint32_t>(F(c)) << _rgb_b_shift_32;
    }
    const uint32_t maszk = (0xffu << _rgb_r_shift_32) | (0xffu << _rgb_g_shift_32) |
                           (0xffu << _rgb_b_shift_32);
    const bool bajtonkent = _rgb_r_shift_32 % 8 == 0 && _rgb_g_shift_32 % 8 == 0 &&
                            _rgb_b_shift_32 % 8 == 0 && __builtin_popcount(maszk) == 24;
    Bajtok vmaszk;
    for (int k = 0; k < 4; k++)
        std::memcpy(reinterpret_cast<char *>(&vmaszk) + 4 * k, &maszk, 4);
    for (int py = 0; py < h; py++) {
        uint32_t *sor = reinterpret_cast<uint32_t *>(bmp->line[py]);
        int px = 0;
        if (bajtonkent)
            for (; px + 4 <= w; px += 4) {
                Bajtok v;
                std::memcpy(&v, sor + px, sizeof v);
                v = V(v) & vmaszk;
                std::memcpy(sor + px, &v, sizeof v);
            }
        for (; px < w; px++) {
            const uint32_t p = sor[px];
            sor[px] = r_tabla[(p >> _rgb_r_shift_32) & 0xff] |
                      g_tabla[(p >> _rgb_g_shift_32) & 0xff] |
                      b_tabla[(p >> _rgb_b_shift_32) & 0xff];
        }
    }
}

void feherites(BITMAP *bmp) { fakulas<fel, fel16>(bmp); }
void sotetites(BITMAP *bmp) { fakulas<le, le16>(bmp); }

void nyertes_lepes()
{
    feherites(vscreen);
    textout_hack(vscreen, font, 100, 250, 3.0, "Nyertel.Nyomj ESC-et.", feher());
    vscreen_kirajzol();
}

void vesztes_lepes()
{
    sotetites(vscreen);
    textout_ex(vscreen, font, "Veszitettel.Nyomj ESC-et.", 200, 250, feher(), -1);
    vscreen_kirajzol();
}

template <void (*LEPES_FV)()>
static void vegkepernyo()
{
    while (!key[KEY_ESC] && !bezaras) {
        if (counter > 0) {
            LEPES_FV();
            counter -= 1;
        }
    }
}

void nyertes_kepernyo() { vegkepernyo<nyertes_lepes>(); }
void vesztes_kepernyo() { vegkepernyo<vesztes_lepes>(); }

// ---- Name entry -------------------------------------------------------------

struct NevBillentyu {
    int kod;
    char betu;
};

// Tested in this order in every pass.
static const NevBillentyu nev_billentyuk[] = {
    {KEY_Q, 'Q'}, {KEY_W, 'W'}, {KEY_E, 'E'}, {KEY_R, 'R'}, {KEY_T, 'T'}, {KEY_Y, 'Y'},
    {KEY_U, 'U'}, {KEY_I, 'I'}, {KEY_O, 'O'}, {KEY_P, 'P'}, {KEY_A, 'A'}, {KEY_S, 'S'},
    {KEY_D, 'D'}, {KEY_F, 'F'}, {KEY_G, 'G'}, {KEY_H, 'H'}, {KEY_J, 'J'}, {KEY_K, 'K'},
    {KEY_L, 'L'}, {KEY_Z, 'Z'}, {KEY_X, 'X'}, {KEY_C, 'C'}, {KEY_V, 'V'}, {KEY_B, 'B'},
    {KEY_N, 'N'}, {KEY_M, 'M'}, {KEY_SPACE, ' '}, {KEY_1, '1'}, {KEY_2, '2'}, {KEY_3, '3'},
    {KEY_4, '4'}, {KEY_5, '5'}, {KEY_6, '6'}, {KEY_7, '7'}, {KEY_8, '8'}, {KEY_9, '9'},
    {KEY_0, '0'}};
static_assert(sizeof nev_billentyuk / sizeof nev_billentyuk[0] == 37, "37 name keys");

bool nevmegadas_lepes(char (&nev)[NEV_MAX + 1])
{
    clear_bitmap(vscreen);
    std::size_t hossz = std::strlen(nev);
    if (hossz >= NEV_MAX)
        return false;
    // Keys held together are appended in table order while there is room.
    for (const NevBillentyu &b : nev_billentyuk)
        if (key[b.kod] && hossz < NEV_MAX)
            nev[hossz++] = b.betu;
    nev[hossz] = '\0';
    if (key[KEY_BACKSPACE] && hossz > 0)
        nev[--hossz] = '\0';
    const int szin = feher();
    rect(vscreen, 296, 396, 464, 411, szin);
    textout_ex(vscreen, font, "Add meg a neved:(Nyomj ENTER-t ha kesz.)", 300, 300, szin, -1);
    textprintf_ex(vscreen, font, 300, 400, szin, -1, "%s", nev);
    vscreen_kirajzol();
    return true;
}

const char *nevmegadas(char (&nev)[NEV_MAX + 1])
{
    nev[0] = '\0';
    while (!key[KEY_ENTER] && !bezaras) {
        if (counter2 <= 0)
            continue;
        if (nevmegadas_lepes(nev))
            counter2 -= 1;
    }
    return nev;
}

// ---- Top list file ----------------------------------------------------------

void toplista_olvas(const char *fajl, Toplista &t)
{
    std::FILE *f = std::fopen(fajl, "rt");
    toplista_olvas_fajlbol(f, t);
    if (f)
        std::fclose(f);
}

void toplista_olvas_fajlbol(std::FILE *f, Toplista &t)
{
    int k = 0;
    if (f) {
        // An entry is a name token and a number; an attempt that finds no
        // number does not count, and the next one starts where it stopped.
        std::size_t hossz;
        while (k < TOP_DB && token_olvas(f, t.nevek[k], sizeof t.nevek[k], &hossz))
            if (egesz_olvas(f, &t.pontok[k]))
                k++;
    }
    for (; k < TOP_DB; k++) {
        t.nevek[k][0] = '\0';
        t.pontok[k] = 0;
    }
}

static void bejegyzes(Toplista &t, int i, const char *nev, int pont)
{
    std::snprintf(t.nevek[i], sizeof t.nevek[i], "%s", nev);
    t.pontok[i] = pont;
}

void toplista_elhelyez(Toplista &t, const char *nev, int pont)
{
    for (int i = TOP_DB - 1; i >= 1; i--)
        if (t.pontok[i] < pont && pont < t.pontok[i - 1]) {
            bejegyzes(t, i, nev, pont);
            break;
        }
    if (t.pontok[0] < pont)
        bejegyzes(t, 0, nev, pont);
}

void nev_fajlba(const char *nev, char (&kimenet)[NEV_MAX + 1])
{
    std::size_t n = 0;
    for (; nev[n] != '\0' && n < NEV_MAX; n++) {
        const unsigned char c = static_cast<unsigned char>(nev[n]);
        kimenet[n] = std::isspace(c) || c < 32 ? '_' : static_cast<char>(c);
    }
    kimenet[n] = '\0';
    if (n == 0)
        std::snprintf(kimenet, sizeof kimenet, "%s", NEVTELEN);
}

bool toplista_ir(const char *fajl, const Toplista &t)
{
    // A new file beside the old one, renamed over it only when complete:
    // a crash or a full disk in the middle never costs the old list.
    std::string ideiglenes = std::string(fajl) + ".XXXXXX";
    const int fd = mkstemp(&ideiglenes[0]);
    if (fd < 0) {
        std::fprintf(stderr, "akasztofa: a toplista nem irhato (%s): %s\n", fajl,
                     std::strerror(errno));
        return false;
    }
    struct stat regi;
    fchmod(fd, stat(fajl, &regi) == 0 ? (regi.st_mode & 07777) : 0644);
    std::FILE *f = fdopen(fd, "wt");
    bool jo = f != nullptr;
    if (f) {
        for (int i = 0; i < TOP_DB; i++) {
            char nev[NEV_MAX + 1];
            nev_fajlba(t.nevek[i], nev);
            if (std::fprintf(f, "%s %d\n", nev, t.pontok[i]) < 0)
                jo = false;
        }
        jo = std::fflush(f) == 0 && jo;
        jo = fsync(fileno(f)) == 0 && jo;
        jo = std::fclose(f) == 0 && jo;
    } else {
        close(fd);
    }
    const int hiba = errno;
    if (jo && std::rename(ideiglenes.c_str(), fajl) == 0)
        return true;
    std::fprintf(stderr, "akasztofa: a toplista nem irhato (%s): %s\n", fajl,
                 std::strerror(jo ? errno : hiba));
    std::remove(ideiglenes.c_str());
    return false;
}

bool toplista_frissit(const char *fajl, const char *nev, int pont)
{
    // Two copies of the game sharing a folder must not place over each other.
    const std::string zar = std::string(fajl) + ".lock";
    const int zfd = open(zar.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (zfd >= 0)
        flock(zfd, LOCK_EX);
    Toplista t;
    toplista_olvas(fajl, t);
    char fajlnev[NEV_MAX + 1];
    nev_fajlba(nev, fajlnev);
    toplista_elhelyez(t, fajlnev, pont);
    const bool jo = toplista_ir(fajl, t);
    if (zfd >= 0)
        close(zfd); // releases the lock
    return jo;
}
