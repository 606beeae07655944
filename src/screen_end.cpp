/*
 * Both end screens share one loop and differ only in the pass handed to it; each pass fades
 * vscreen in place, so the fading adds up from tick to tick.
 */
#include "screen_end.h"

#include "fade.h"
#include "grafika.h"
#include "text.h"
#include "timers.h"

void nyertes_lepes()
{
    feherites(vscreen);
    // Near-black glyphs (whatever colour is asked): readable on the whitening picture.
    textout_hack(vscreen, font, 100, 250, 3.0, "Nyertel.Nyomj ESC-et.", makecol(255, 255, 255));
    vscreen_kirajzol();
}

void vesztes_lepes()
{
    // The fade comes first and darkens the previous pass's message too, so the text is drawn anew
    // at full white.
    sotetites(vscreen);
    textout_ex(vscreen, font, "Veszitettel.Nyomj ESC-et.", 200, 250, makecol(255, 255, 255), -1);
    vscreen_kirajzol();
}

void vegkepernyo_kor(void (*lepes)())
{
    if (counter > 0) {
        lepes();
        counter -= 1;
    }
    tikkre_var({&counter});
}

static void vegkepernyo(void (*lepes)())
{
    while (!key[KEY_ESC] && !bezaras)
        vegkepernyo_kor(lepes);
}

void nyertes_kepernyo() { vegkepernyo(nyertes_lepes); }
void vesztes_kepernyo() { vegkepernyo(vesztes_lepes); }
