#include "vegkepernyo.h"

#include "fakulas.h"
#include "grafika.h"
#include "szoveg.h"
#include "idozito.h"

// After a step: the frame is noted as final only when the step left it as
// it was (its number is still `elotte`); otherwise the next step fades it.
static void megjegyez(Vegkep &v, void (*lepes)(Vegkep &), unsigned long elotte)
{
    if (v.kocka == elotte)
        v.lepes = lepes;
    else
        v.kocka = 0;
}

void vegkepernyo_kezdes(Vegkep &v) { v = Vegkep{}; }

void vegkepernyo_nyert_lepes(Vegkep &v)
{
    const unsigned long elotte = kepkocka();
    kocka_mutat(v.kocka, v.lepes == vegkepernyo_nyert_lepes, [] {
        fakulas_feherre(vscreen);
        // Near-black glyphs (whatever colour is asked): readable on the whitening picture.
        textout_hack(vscreen, font, NYERT_X, VEG_UZENET_Y, 3.0, "Nyertel.Nyomj ESC-et.", feher());
    });
    megjegyez(v, vegkepernyo_nyert_lepes, elotte);
}

void vegkepernyo_vesztett_lepes(Vegkep &v)
{
    const unsigned long elotte = kepkocka();
    kocka_mutat(v.kocka, v.lepes == vegkepernyo_vesztett_lepes, [] {
        fakulas_feketere(vscreen);
        textout_ex(vscreen, font, "Veszitettel.Nyomj ESC-et.", VESZTETT_X, VEG_UZENET_Y, feher(), -1);
    });
    megjegyez(v, vegkepernyo_vesztett_lepes, elotte);
}

void vegkepernyo_kor(Vegkep &v, void (*lepes)(Vegkep &))
{
    if (counter > 0) {
        lepes(v);
        counter -= 1;
    }
    idozito_var({&counter});
}

void vegkepernyo_vege(Vegkep &) {}

static void vegkepernyo(void (*lepes)(Vegkep &))
{
    Vegkep v{};
    vegkepernyo_kezdes(v);
    while (!key[KEY_ESC] && !bezaras)
        vegkepernyo_kor(v, lepes);
    vegkepernyo_vege(v);
}

void vegkepernyo_nyert() { vegkepernyo(vegkepernyo_nyert_lepes); }
void vegkepernyo_vesztett() { vegkepernyo(vegkepernyo_vesztett_lepes); }
