#include "screen_end.h"

#include "fade.h"
#include "grafika.h"
#include "text.h"
#include "timers.h"

// Screen places of the messages: the win's, three times the font's size,
// and the loss's.
constexpr int NYERT_X = 100, VESZTETT_X = 200, UZENET_Y = 250;

// A step of a fade is a function of the frame alone. When a step left the
// frame it was given as it was (the fade has come to its end), the same
// step on that frame gives it again: while the screen shows that frame,
// it is shown again instead of faded again.
static unsigned long vegso_kocka = 0;
static void (*vegso_lepes)() = nullptr;

static bool vegso(void (*lepes)())
{
    if (vegso_lepes != lepes || vegso_kocka != kepkocka())
        return false;
    vscreen_ujra();
    return true;
}

static void megjegyez(void (*lepes)(), unsigned long elotte, unsigned long utana)
{
    if (utana == elotte) {
        vegso_kocka = utana;
        vegso_lepes = lepes;
    }
}

void vegkepernyo_kezdes()
{
    vegso_kocka = 0;
    vegso_lepes = nullptr;
}

void nyertes_lepes()
{
    if (vegso(nyertes_lepes))
        return;
    const unsigned long elotte = kepkocka();
    feherites(vscreen);
    // Near-black glyphs (whatever colour is asked): readable on the whitening picture.
    textout_hack(vscreen, font, NYERT_X, UZENET_Y, 3.0, "Nyertel.Nyomj ESC-et.", feher());
    megjegyez(nyertes_lepes, elotte, vscreen_kirajzol());
}

void vesztes_lepes()
{
    if (vegso(vesztes_lepes))
        return;
    const unsigned long elotte = kepkocka();
    sotetites(vscreen);
    textout_ex(vscreen, font, "Veszitettel.Nyomj ESC-et.", VESZTETT_X, UZENET_Y, feher(), -1);
    megjegyez(vesztes_lepes, elotte, vscreen_kirajzol());
}

void vegkepernyo_kor(void (*lepes)())
{
    if (counter > 0) {
        lepes();
        counter -= 1;
    }
    tikkre_var({&counter});
}

void vegkepernyo_vege() {}

static void vegkepernyo(void (*lepes)())
{
    vegkepernyo_kezdes();
    while (!key[KEY_ESC] && !bezaras)
        vegkepernyo_kor(lepes);
    vegkepernyo_vege();
}

void nyertes_kepernyo() { vegkepernyo(nyertes_lepes); }
void vesztes_kepernyo() { vegkepernyo(vesztes_lepes); }
