// The floor of idle CPU: the game's own start-up (the same window, keyboard,
// mouse, pointer and --low-power wake-up channel) and the same tick
// callbacks, after which the main thread only sleeps. Whatever this costs
// is the library's and the timers', not the screens'. With the ticks counted
// from the clock (--low-power) no thread wakes for a tick nobody waits for,
// so what is left is the input thread. bench/scripts/idle.sh reads its
// threads' CPU time and wake-ups beside the game's.
//
//   DISPLAY=:N akasztofa_floor_probe SECONDS [menu|all]
//       menu: only the main menu's 50 ms tick (as the game before its first
//       game); all: the four ticks, as after a game and the top list.
#include "eger.h"
#include "grafika.h"
#include "kocka.h"
#include "idozito.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <time.h>

int main(int argc, char **argv)
{
    const double mp = argc > 1 ? std::atof(argv[1]) : 0;
    const bool mind = argc > 2 && std::strcmp(argv[2], "all") == 0;
    if (mp <= 0 || (argc > 2 && !mind && std::strcmp(argv[2], "menu") != 0)) {
        std::fprintf(stderr, "usage: %s SECONDS [menu|all]\n", argv[0]);
        return 2;
    }
    if (!idozito_alacsony_fogyasztas_beallit(true) || grafika_be(KEPERNYO_W, KEPERNYO_H) != 0)
        return 1;
    idozito_modul();
    idozito(menuf, MENU_PERIODUS);
    if (mind) {
        idozito(szamlalo, JATEK_PERIODUS);
        idozito(szamlalo2, JATEK_PERIODUS);
        idozito(villam, VILLAM_PERIODUS);
    }
    eger_mutat();
    clear_bitmap(vscreen);
    kocka_kirajzol();
    // Only sleeping: the counters run on, nobody reads them.
    timespec t{static_cast<time_t>(mp), static_cast<long>((mp - static_cast<time_t>(mp)) * 1e9)};
    while (nanosleep(&t, &t) != 0 && !grafika_bezaras) // on a signal, the rest of the time
        ;
    grafika_ki();
    return 0;
}
END_OF_MAIN()
