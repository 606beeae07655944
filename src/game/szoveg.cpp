#include "szoveg.h"

#include "grafika.h"
#include "kocka.h"
#include "idozito.h"

// No caller reads the result and the colour does nothing, yet both stay:
// the signature follows the library's textout calls, so that every call
// reads like the textout_ex beside it.
int textout_hack(BITMAP *bmp, FONT *font, int x, int y, double multiplier, const char *msg,
                 int color)
{
    (void)color; // near-black glyphs stay readable on the win screen's whitening picture
    const int w = text_length(font, msg);
    const int h = text_height(font);
    if (w <= 0 || h <= 0)
        return -1; // an empty text: nothing to draw
    BITMAP *scratch = create_bitmap(w, h);
    if (!scratch)
        return 0;
    clear_to_color(scratch, makecol(255, 0, 255));
    textout_ex(scratch, font, msg, 0, 0, 1, -1);
    masked_stretch_blit(scratch, bmp, 0, 0, w, h, x, y, static_cast<int>(w * multiplier),
                        static_cast<int>(h * multiplier));
    destroy_bitmap(scratch);
    return -1;
}

void szoveg_tipp(const char *msg)
{
    // On the visible screen, over the last frame shown: the back buffer is mid-frame.
    textout_hack(kocka_kepernyo(), font, TIPP_X, TIPP_Y, TIPP_NAGYITAS, msg, grafika_feher());
    kocka_kepernyo_mutat(TIPP_Y, static_cast<int>(text_height(font) * TIPP_NAGYITAS));
    kocka_erintve(); // the next frame covers it
    idozito_szunet(TIPP_SZUNET_MS);
}
