#include "jatek.h"

#include "grafika.h"
#include "kocka.h"
#include "eger.h"
#include "kep.h"
#include "betu.h"
#include "vegkepernyo.h"
#include "szoveg.h"
#include "idozito.h"
#include "kozos.h"
#include "szo.h"

#include <algorithm>
#include <cstdio>
#include <string>

// The screen shown instead of a game when the list gave no word: two lines
// on the message screens' ground.
constexpr int NINCS_SZO_X = 200, NINCS_SZO_Y = 280;

// The stage picture of `elet` wrong guesses becomes the one to show.
static void stadium(Jatek &j, int elet)
{
    const std::string fajl = std::to_string(elet) + ".bmp";
    kep_utvonal_be(j.str, fajl);
}

void jatek_kezdes(Jatek &j)
{
    j = Jatek{};
    j.hatter = kep_betolt("hatter.bmp");
    stadium(j, 0);
    idozito(szamlalo, JATEK_PERIODUS);
    idozito(szamlalo2, JATEK_PERIODUS);
    init_betuk();
    beolvas();
    initszo();
    eger_mutat();
    eger_torol(); // a press made on the menu is not a guess
}

// The click pass: every free key under the pass's reading, in index order,
// while the button is still held (a pause of an earlier key may have let it
// go). A recorded press counts as held for the whole pass: a tap on the
// border of two keys guesses both, as a click held that long would.
static void kattintasok(Jatek &j, const Eger &e)
{
    for (int i = 0; i < BETU_DB; i++) {
        if (!betu_alatt(x[i], e.x, e.y) || x[i].allapot != SZABAD || !eger_nyomva(e))
            continue;
        betu_hasznalt(i);
        // The extra vowel keys hold no letter of the word: such a click only
        // uses the key up, with no verdict at all.
        if (i >= SIMA_BETUK)
            continue;
        j.jo = kereses(i);
        if (j.jo == 1) {
            j.pontszam += JO_PONT;
        } else {
            szoveg_tipp("Rossz valasz.");
            j.elet += 1;
        }
    }
}

// What the frame of this moment shows.
static JatekTartalom jatek_tartalom(const Jatek &j)
{
    JatekTartalom k{};
    k.ember = kep_sorszam(j.ember);
    k.px = j.xm; // the hover follows the pass's reading, as the clicks do
    k.py = j.ym;
    for (int i = 0; i < BETU_DB; i++)
        k.allapot[i] = x[i].allapot;
    std::copy(tomb, tomb + SZO_MERET, k.felfedve);
    k.pontszam = j.pontszam;
    return k;
}

// The game's frame: the press of this pass, the clicks, the stage picture,
// the frame composed or shown again.
static void jatek_kocka(Jatek &j)
{
    const Eger e = eger_olvas();
    j.xm = e.x;
    j.ym = e.y;
    kattintasok(j, e);
    // Past the last stage (two wrong keys in one frame) the full figure still shows.
    stadium(j, j.elet < ELETEK ? j.elet : ELETEK);
    kep_frissit_ut(j.ember, j.str);
    const JatekTartalom k = jatek_tartalom(j);
    kocka_mutat(j.kocka, k, [&] {
        clear_bitmap(vscreen);
        if (j.hatter)
            blit(j.hatter, vscreen, 0, 0, 0, 0, KEPERNYO_W, KEPERNYO_H);
        ki();
        ellenoriz(k.px, k.py);
        if (j.ember)
            blit(j.ember, vscreen, 0, 0, EMBER_X, EMBER_Y, EMBER_W, EMBER_H);
        kiirszo();
        textprintf_ex(vscreen, font, PONT_X, PONT_Y, grafika_fekete(), -1, "Pontszam:%d", j.pontszam);
        textout_hack(vscreen, font, KERDES_X, KERDES_Y, 2.0, "Valassz egy betut.", grafika_feher());
    });
}

// Shown instead of a game when the word list gave no word; ends on Escape
// or on a fresh click (the click that started the game does not count: it
// was read on the menu, and the button may still be held).
static void hiba_uzenet(Jatek &j)
{
    const Eger e = eger_olvas();
    const bool lenyomva = e.le;
    if (e.nyomas || (j.elengedve && lenyomva)) {
        j.kilep = 1;
        return;
    }
    j.elengedve = j.elengedve || !lenyomva;
    clear_to_color(vscreen, makecol(TIPP_HATTER[0], TIPP_HATTER[1], TIPP_HATTER[2]));
    textout_ex(vscreen, font, "Nincs hasznalhato szo a szavak.txt fajlban.", NINCS_SZO_X, NINCS_SZO_Y, grafika_feher(), -1);
    textout_ex(vscreen, font, "Nyomj ESC-et.", NINCS_SZO_X, NINCS_SZO_Y + TIPP_SOR, grafika_feher(), -1);
    kocka_kirajzol();
}

void jatek_lepes(Jatek &j)
{
    if (szo[0] == '\0') {
        hiba_uzenet(j);
        return;
    }
    jatek_kocka(j);
    // A won game is never also shown as lost.
    if (nyeres())
        j.vege = NYERT;
    else if (j.elet >= ELETEK)
        j.vege = VESZTETT;
}

// After the win screen: the name entry, the top-list update, the name on standard output.
static void rogzites(Jatek &j)
{
    j.rogzitve = true;
    Nevbevitel n;
    std::snprintf(j.nev, sizeof j.nev, "%s", nevmegadas(n));
    if (grafika_bezaras)
        return; // the window was closed during the entry: nothing is written on the way out
    // The result is saved first: a standard output nobody reads must not cost it.
    kozos_frissit(TOP_FAJL, j.nev, j.pontszam);
    std::printf("%s\n", j.nev); // one line per name, so that it never runs into what follows
    std::fflush(stdout);
}

void jatek_kor(Jatek &j)
{
    if (counter > 0) {
        jatek_lepes(j);
        if (j.vege != FOLYIK && j.kilep != 1) {
            j.vege == NYERT ? vegkepernyo_nyert() : vegkepernyo_vesztett();
            j.kilep = 1;
            j.nyert = j.vege == NYERT;
        }
        counter -= 1; // after the end screen, which consumed ticks of its own
    }
    // Recorded only after the win screen, and once: never before the first frame.
    if (j.nyert && !j.rogzitve)
        rogzites(j);
    if (j.kilep != 1) // a game that has ended goes back to the menu at once
        idozito_var({&counter});
}

void jatek_vege(Jatek &j)
{
    eger_torol(); // presses on the end screens and the name entry are not the menu's
    kep_elenged(j.hatter);
    kep_elenged(j.ember);
}

void play()
{
    Jatek j;
    jatek_kezdes(j);
    while (j.kilep != 1 && !key[KEY_ESC] && !grafika_bezaras)
        jatek_kor(j);
    jatek_vege(j);
}
