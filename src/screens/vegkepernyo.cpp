#include "vegkepernyo.h"

#include "fakulas.h"
#include "grafika.h"
#include "kocka.h"
#include "szoveg.h"
#include "idozito.h"

void vegkepernyo_kezdes(Vegkepernyo &v) { v = Vegkepernyo{}; }

// A fade step shown: the frame is noted as the end of this step's fade only
// when composing it left the frame shown as it was (its number is the same).
template <class Rajzol>
static void vegkepernyo_kocka(Vegkepernyo &v, void (*lepes)(Vegkepernyo &), Rajzol &&rajzol)
{
    const unsigned long elotte = kocka_szam();
    if (kocka_mutat(v.kocka, VegTartalom{lepes}, rajzol) && v.kocka.szam != elotte)
        v.kocka.tartalom.lepes = nullptr; // the fade goes on
}

void vegkepernyo_nyert_lepes(Vegkepernyo &v)
{
    vegkepernyo_kocka(v, vegkepernyo_nyert_lepes, [] {
        fakulas_feherre(vscreen);
        // Near-black glyphs (whatever colour is asked): readable on the whitening picture.
        textout_hack(vscreen, font, NYERT_X, VEG_UZENET_Y, 3.0, "Nyertel.Nyomj ESC-et.", grafika_feher());
    });
}

void vegkepernyo_vesztett_lepes(Vegkepernyo &v)
{
    vegkepernyo_kocka(v, vegkepernyo_vesztett_lepes, [] {
        fakulas_feketere(vscreen);
        textout_ex(vscreen, font, "Veszitettel.Nyomj ESC-et.", VESZTETT_X, VEG_UZENET_Y, grafika_feher(), -1);
    });
}

void vegkepernyo_kor(Vegkepernyo &v, void (*lepes)(Vegkepernyo &))
{
    if (counter > 0) {
        lepes(v);
        counter -= 1;
    }
    idozito_var({&counter});
}

void vegkepernyo_vege(Vegkepernyo &) {}

static void vegkepernyo(void (*lepes)(Vegkepernyo &))
{
    Vegkepernyo v{};
    vegkepernyo_kezdes(v);
    while (!key[KEY_ESC] && !grafika_bezaras)
        vegkepernyo_kor(v, lepes);
    vegkepernyo_vege(v);
}

void vegkepernyo_nyert() { vegkepernyo(vegkepernyo_nyert_lepes); }
void vegkepernyo_vesztett() { vegkepernyo(vegkepernyo_vesztett_lepes); }
