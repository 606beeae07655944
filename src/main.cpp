// akasztofa: a letter-guessing word game. The program is procedural on
// purpose: free functions, plain records and a few globals (the back buffer,
// the tick counters, the key table and the secret word), one file per
// concern and one per screen. Every screen has the same entries: a set-up, a
// pass (one step), a spin (one turn of its loop), a tear-down and a runner.
#include "grafika.h"
#include "betu.h"
#include "munkamappa.h"
#include "opciok.h"
#include "menu.h"
#include "hiany.h"
#include "idozito.h"
#include "kozos.h"
#include "uzenet.h"

#include <csignal>
#include <cstdio>

#include <fcntl.h>

// Standard input, output and error, each opened on /dev/null when the
// program was started without it (`>&-`): otherwise the next file or the X
// connection gets its number, and a line meant for standard error lands in it.
static void alap_leirok_nyitva()
{
    for (int fd = 0; fd <= 2; fd++)
        if (fcntl(fd, F_GETFD) < 0) {
            const int uj = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
            if (uj >= 0 && uj != fd) // it takes the lowest free number, which is fd
                close(uj);
        }
}

int main(int argc, char *argv[])
{
    alap_leirok_nyitva(); // before anything opens a file or the display
    // Standard output may be a pipe nobody reads any more (a launcher's log
    // reader gone): writing to it must fail, not end the game.
    std::signal(SIGPIPE, SIG_IGN);
    uzenet_be(); // before the first line the program writes
    // Before the graphics: --help and --version need no display.
    const Opciok o = opciok_ertelmez(argc, argv);
    if (o.teendo != Teendo::JATEK)
        return opciok_kiir(o);
    // Started from the wrong folder: a line saying so, and the same in the window.
    const Hiany hiany = munkamappa_vizsgal();
    std::fputs(munkamappa_hiany(hiany).c_str(), stderr);
    kozos_fuggok_beirasa(TOP_FAJL); // results other copies left waiting go in now
    // On failure it says so, and the game polls as without it.
    idozito_alacsony_fogyasztas_beallit(o.alacsony_fogyasztas);
    if (grafika_be(KEPERNYO_W, KEPERNYO_H, o.nagyitas) != 0)
        return 1;
    idozito_modul();
    if (hiany.data || hiany.szolista) {
        hiany_kepernyo(hiany);
        grafika_ki();
        return 1;
    }
    jatekmenu();
    betu_elengedes(); // the key pictures are shared by every game of the run
    grafika_ki();
    return 0;
}
END_OF_MAIN()
