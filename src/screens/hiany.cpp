/*
 * The text is built once at set-up and then shown until a click, Escape or the window's close.
 * Each pending menu tick gives one pass, which reads the mouse first: a press that counts ends the
 * screen without drawing, otherwise the lines go out through kocka_mutat. Escape and the window's
 * close are tested by the runner's loop, not by the pass.
 */
#include "hiany.h"

#include "grafika.h"
#include "kocka.h"
#include "eger.h"
#include "szoveg.h"
#include "idozito.h"

// The folder's name as the built-in font can draw it: printable ASCII only.
static std::string rajzolhato(const std::string &s)
{
    std::string r = s;
    for (char &c : r) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7e)
            c = '?';
    }
    return r;
}

std::vector<std::string> hiany_sorok(const Hiany &h)
{
    std::vector<std::string> sorok{"A jatek ebben a mappaban keresi a fajljait:"};
    // Indented under the first line; a name too long for its lines keeps its end, after "...".
    const std::size_t hossz = HIANY_SOR_HOSSZ - 2;
    std::string ut = h.hol.empty() ? "(ismeretlen mappa)" : rajzolhato(h.hol);
    const std::size_t fer = hossz * HIANY_UT_SOROK;
    // Six lines of 88 characters hold 528: a 600-character name becomes "..." and its last 525,
    // filling them exactly.
    if (ut.size() > fer)
        ut = "..." + ut.substr(ut.size() - (fer - 3));
    for (std::size_t i = 0; i < ut.size(); i += hossz)
        sorok.push_back("  " + ut.substr(i, hossz));
    // A true flag means missing. With data false the last text is chosen without a look at
    // szolista.
    const char *mi = h.data && h.szolista ? "a Data mappa es a szavak.txt"
                     : h.data             ? "a Data mappa"
                                          : "a szavak.txt";
    sorok.push_back(std::string("de ott nincs (vagy nem olvashato) ") + mi + ".");
    sorok.push_back("Inditsd a forrasbol a \"make run\" paranccsal,");
    sorok.push_back("telepitve az \"akasztofa\" paranccsal.");
    sorok.push_back("");
    sorok.push_back("Nyomj ESC-et.");
    return sorok;
}

void hiany_kezdes(HianyKepernyo &k, const Hiany &h)
{
    // The runner declares k without an initialiser, so this reset is what gives kilep and
    // elengedve their starting zero.
    k = HianyKepernyo{};
    k.sorok = hiany_sorok(h);
    idozito(menuf, MENU_PERIODUS);
    eger_mutat();
    eger_torol();
}

void hiany_lepes(HianyKepernyo &k)
{
    const Eger e = eger_olvas();
    if (e.nyomas || (k.elengedve && e.le)) {
        k.kilep = 1;
        return;
    }
    // Once true it stays true; a button held since before the screen appeared keeps it false, so
    // e.le alone cannot end the screen yet.
    k.elengedve = k.elengedve || !e.le;
    // The lines stay the same while the screen shows: only another frame in between redraws them.
    kocka_mutat(k.kocka, Allando{}, [&] {
        clear_to_color(vscreen, makecol(TIPP_HATTER[0], TIPP_HATTER[1], TIPP_HATTER[2]));
        int y = HIANY_Y;
        for (const std::string &s : k.sorok) {
            textout_ex(vscreen, font, s.c_str(), HIANY_X, y, grafika_feher(), -1);
            y += TIPP_SOR;
        }
    });
}

void hiany_kor(HianyKepernyo &k)
{
    if (menu > 0) {
        hiany_lepes(k);
        menu -= 1;
    }
    // An ended screen skips the wait, so the runner leaves its loop without needing another tick.
    if (k.kilep != 1)
        idozito_var({&menu});
}

void hiany_vege(HianyKepernyo &) { eger_torol(); }

void hiany_kepernyo(const Hiany &h)
{
    HianyKepernyo k;
    hiany_kezdes(k, h);
    while (k.kilep != 1 && !key[KEY_ESC] && !grafika_bezaras)
        hiany_kor(k);
    hiany_vege(k);
}
