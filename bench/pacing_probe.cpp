// Pacing of the real screens on an X server, with each way of waiting for a
// tick: polling (the default), --low-power's sleep until woken with the
// library's timer thread counting the ticks (as the program did before), and
// --low-power as the program has it, the ticks counted from the clock. For
// each screen it runs the set-up and then the real spin function for
// SECONDS, with the screen's timer callback replaced by a wrapper that notes
// the moment of every tick before it counts it (from the clock: the tick's
// moment is worked out from the moment its count started). It
// reports passes per second (ticks used up, from the first to the last
// pass), the time from each tick to the turn that starts its pass (median
// and worst), and the process's CPU time over the run (all threads) as a
// percentage of one core. Nothing is clicked or typed.
//
//   DISPLAY=:N akasztofa_pacing_probe [SECONDS]   (in a folder with Data/, szavak.txt, top.top)
#include "grafika.h"
#include "vegkepernyo.h"
#include "jatek.h"
#include "menu.h"
#include "nevmegadas.h"
#include "topf.h"
#include "idozito.h"
#include "utem.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <time.h>

namespace {

double ora(clockid_t melyik)
{
    timespec t;
    clock_gettime(melyik, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}
double most() { return ora(CLOCK_MONOTONIC); }
long long most_ns()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

// Moments of the ticks of the counter under measurement, by tick number.
constexpr int MAX_TIKK = 4096;
double tikk_ido[MAX_TIKK];
std::atomic<int> tikk_db{0};
void (*valodi)() = nullptr;

// The wrapper: the moment first, so that a pass woken by the tick never sees it unwritten.
void mert_tikk()
{
    const int n = tikk_db.load(std::memory_order_relaxed);
    if (n < MAX_TIKK)
        tikk_ido[n] = most();
    tikk_db.store(n + 1, std::memory_order_release);
    valodi();
}

struct Eredmeny {
    double menet_mp = 0;   // passes per second
    double median_ms = 0;  // tick to pass
    double legrosszabb_ms = 0;
    double cpu_szazalek = 0;
    int menetek = 0;
};

// One run: the counter `c` fed by `callback` every `periodus`, the spin `kor`.
Eredmeny meres(double mp, std::atomic<int> &c, void (*callback)(), long periodus,
               const std::function<void()> &kor, bool orarol)
{
    idozito_le(callback);
    c = 0;
    tikk_db = 0;
    valodi = callback;
    // From the clock the ticks are counted at the waits, not called: their
    // moments follow from the moment the count starts, tick by tick.
    Utem utem;
    if (orarol) {
        utem_indit(utem, periodus, most_ns());
        idozito(callback, periodus);
    } else {
        install_int_ex(mert_tikk, periodus);
    }
    const auto tikk_pillanat = [&](int n) {
        if (!orarol)
            return tikk_ido[n];
        while (tikk_db.load() <= n && tikk_db.load() < MAX_TIKK) {
            const long long t = utem_kovetkezo_ns(utem);
            utem_lejart(utem, t);
            tikk_ido[tikk_db.load()] = t / 1e9;
            ++tikk_db;
        }
        return tikk_ido[n];
    };

    std::vector<double> kesesek, menet_ido;
    const double cpu0 = ora(CLOCK_PROCESS_CPUTIME_ID), t0 = most();
    int felhasznalt = 0;
    while (most() - t0 < mp) {
        double fordulo = 0;
        const bool esedekes = c > 0; // then this spin runs the pass of tick number `felhasznalt`
        if (esedekes)
            fordulo = most();
        kor();
        if (esedekes) {
            const int n = felhasznalt++;
            if (n < MAX_TIKK && (orarol || n < tikk_db.load(std::memory_order_acquire)))
                kesesek.push_back((fordulo - tikk_pillanat(n)) * 1000);
            menet_ido.push_back(fordulo);
        }
    }
    const double cpu1 = ora(CLOCK_PROCESS_CPUTIME_ID), t1 = most();
    if (!orarol)
        remove_int(mert_tikk);
    idozito(callback, periodus); // the screen's own callback again, as the game has it

    Eredmeny e;
    e.menetek = static_cast<int>(menet_ido.size());
    if (menet_ido.size() > 1)
        e.menet_mp = (menet_ido.size() - 1) / (menet_ido.back() - menet_ido.front());
    if (!kesesek.empty()) {
        std::sort(kesesek.begin(), kesesek.end());
        e.median_ms = kesesek[(kesesek.size() - 1) / 2];
        e.legrosszabb_ms = kesesek.back();
    }
    e.cpu_szazalek = 100 * (cpu1 - cpu0) / (t1 - t0);
    return e;
}

} // namespace

int main(int argc, char **argv)
{
    const double mp = argc > 1 ? std::atof(argv[1]) : 6.5;
    if (mp <= 0) {
        std::fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
        return 2;
    }
    if (grafika_be(KEPERNYO_W, KEPERNYO_H) != 0)
        return 1;
    idozito_modul();

    struct Mod {
        const char *nev;
        bool alacsony; // --low-power's wait: asleep until woken
        bool orarol;   // the ticks counted from the clock
    };
    const Mod modok[] = {{"polling (default)", false, false},
                         {"low-power, timer thread", true, false},
                         {"--low-power (clock)", true, true}};
    // Where the ticks come from is picked with the timers; every timer a
    // session would have is installed again from the new source.
    bool most_orarol = false;
    const auto forras = [&](const Mod &md) {
        if (md.orarol == most_orarol)
            return;
        idozito_alacsony_fogyasztas_beallit(md.orarol); // picked up by idozito_modul
        idozito_modul();
        idozito(szamlalo, JATEK_PERIODUS);
        idozito(szamlalo2, JATEK_PERIODUS);
        idozito(menuf, MENU_PERIODUS);
        idozito(villam, VILLAM_PERIODUS);
        most_orarol = md.orarol;
    };

    // The screens' states live for the whole run; each screen's set-up runs
    // once, so that every timer a session would have is installed.
    Jatek j;
    jatek_kezdes(j);
    Nevbevitel nev{};
    nevmegadas_kezdes(nev);
    Vegkepernyo veg{};
    vegkepernyo_kezdes(veg);
    Menu m{};
    menu_kezdes(m);
    Toplap t{};
    topf_kezdes(t);

    struct Kepernyo {
        const char *nev;
        std::atomic<int> *c;
        void (*callback)();
        long periodus;
        std::function<void()> kor;
    };
    const Kepernyo kepernyok[] = {
        {"menu", &menu, menuf, MENU_PERIODUS, [&] { menu_kor(m); }},
        {"game", &counter, szamlalo, JATEK_PERIODUS, [&] { jatek_kor(j); }},
        {"win screen", &counter, szamlalo, JATEK_PERIODUS, [&] { vegkepernyo_kor(veg, vegkepernyo_nyert_lepes); }},
        {"name entry", &counter2, szamlalo2, JATEK_PERIODUS, [&] { nevmegadas_kor(nev); }},
        {"top list", &menu, menuf, MENU_PERIODUS, [&] { topf_kor(t); }},
    };

    std::printf("== Pacing of each screen, %.1f s per run: passes per second, tick to pass\n"
                "   (median / worst, ms), CPU of the whole process (%% of one core)\n",
                mp);
    std::printf("%-11s %-24s %9s %8s %8s %7s\n", "screen", "waiting", "passes/s", "median",
                "worst", "CPU");
    for (const Kepernyo &k : kepernyok) {
        for (const Mod &md : modok) {
            forras(md);
            if (!idozito_alacsony_fogyasztas_beallit(md.alacsony))
                return 1;
            if (&k == &kepernyok[4]) { // each run starts a lightning cycle afresh
                topf_vege(t);
                topf_kezdes(t);
            }
            const Eredmeny e = meres(mp, *k.c, k.callback, k.periodus, k.kor, md.orarol);
            std::printf("%-11s %-24s %9.2f %8.3f %8.3f %6.1f%%\n", k.nev, md.nev, e.menet_mp,
                        e.median_ms, e.legrosszabb_ms, e.cpu_szazalek);
            std::fflush(stdout);
        }
    }
    idozito_alacsony_fogyasztas_beallit(false);
    topf_vege(t);
    menu_vege(m);
    jatek_vege(j);
    grafika_ki();
    return 0;
}
END_OF_MAIN()
