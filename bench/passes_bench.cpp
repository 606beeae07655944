// Cost of one pass of each screen, measured against a memory bitmap standing
// in for the screen, and compared with one full-screen memory-to-memory blit
// measured in the same run. Runs in a folder holding Data/, szavak.txt and
// top.top (the game's own files), as the game does.
#include "allegro_nodisplay.h"
#include "grafika.h"
#include "kocka.h"
#include "kep.h"
#include "betu.h"
#include "vegkepernyo.h"
#include "jatek.h"
#include "menu.h"
#include "nevmegadas.h"
#include "topf.h"
#include "szoveg.h"
#include "idozito.h"
#include "szo.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char *MERCE = "BM_Blit";

// What each pass is held to, as a multiple of the yardstick, and the tick it runs in.
struct Cel {
    const char *nev;
    const char *cimke;
    double max_arany; // 0: no target, shown for information
    double tick_ms;
};
const Cel celok[] = {
    {"BM_Blit", "blit 800x600, memory to memory", 0, 0},
    {"BM_WinFadeStep", "win fade step (vegkepernyo_nyert_lepes)", 3, 80},
    {"BM_LossFadeStep", "loss fade step (vegkepernyo_vesztett_lepes)", 3, 80},
    {"BM_GameFrame", "game frame, no click (jatek_lepes)", 20, 80},
    {"BM_MenuPass", "main-menu pass (menu_lepes)", 15, 50},
    {"BM_TopListPass", "top-list pass (topf_lepes)", 15, 50},
    {"BM_NameEntryPass", "name-entry pass (nevmegadas_lepes)", 0, 80},
    {"BM_WinScreenIdle", "win screen at its end, idle", 0, 80},
    {"BM_GameFrameIdle", "game frame, idle", 0, 80},
    {"BM_MenuPassIdle", "main-menu pass, idle", 0, 50},
    {"BM_TopListPassIdle", "top-list pass, idle", 0, 50},
    {"BM_NameEntryPassIdle", "name-entry pass, idle", 0, 80},
    {"BM_TextoutHack", "textout_hack at 3.0", 0, 0},
    {"BM_DecodeGameLoader", "decode villam1.bmp (kep_betolt)", 0, 0},
    {"BM_DecodeLibraryLoader", "decode villam1.bmp (load_bitmap)", 0, 0},
    {"BM_FrameCopyUnchanged", "frame copy, frame unchanged", 0, 0},
    {"BM_FrameCopyChanged", "frame copy, every row changed", 0, 0},
    {"BM_FrameCopyUnchanged2x", "frame copy at 2x, frame unchanged", 0, 0},
    {"BM_FrameCopyChanged2x", "frame copy at 2x, every row changed", 15, 0},
};

bool van_adat()
{
    for (const char *f : {"Data/hatter.bmp", "Data/menuhatter.bmp", "Data/exit1.bmp",
                          "szavak.txt", "top.top"})
        if (!exists(f)) {
            std::fprintf(stderr, "akasztofa_bench: %s is missing; run it in a copy of game/\n",
                         f);
            return false;
        }
    return true;
}

void mutato(int px, int py, int gomb)
{
    mouse_x = px;
    mouse_y = py;
    mouse_b = gomb;
}

// A realistic picture to fade: the first frame of a game.
void jatek_kep()
{
    mutato(400, 300, 0); // no click: a click on a key would pause the frame
    Jatek j{};
    jatek_kezdes(j);
    jatek_lepes(j);
    jatek_vege(j);
}

// One pass per iteration. A composing pass is measured as it runs when
// something changed: the frame the screen shows is marked as touched first,
// so the pass composes it in full. An idle pass (`ujra`) finds nothing
// changed and shows the same frame again.
template <typename F>
void menetek(benchmark::State &state, bool ujra, F lepes)
{
    lepes(); // the first frame, composed
    for (auto _ : state) {
        if (!ujra)
            kocka_erintve();
        lepes();
    }
}

// ---- The yardstick and the passes -------------------------------------------

void BM_Blit(benchmark::State &state)
{
    jatek_kep();
    for (auto _ : state)
        blit(vscreen, screen, 0, 0, 0, 0, 800, 600);
}
BENCHMARK(BM_Blit);

// The fades cost the same whatever the pixels (a table per channel), so the
// steps run on from one another without resetting the picture.
void BM_WinFadeStep(benchmark::State &state)
{
    jatek_kep();
    Vegkepernyo v{};
    menetek(state, false, [&] { vegkepernyo_nyert_lepes(v); });
}
BENCHMARK(BM_WinFadeStep);

void BM_LossFadeStep(benchmark::State &state)
{
    jatek_kep();
    Vegkepernyo v{};
    menetek(state, false, [&] { vegkepernyo_vesztett_lepes(v); });
}
BENCHMARK(BM_LossFadeStep);

// The win screen once its fade has come to its end (51 steps at most).
void BM_WinScreenIdle(benchmark::State &state)
{
    jatek_kep();
    Vegkepernyo v{};
    for (int n = 0; n < 60; n++)
        vegkepernyo_nyert_lepes(v);
    const unsigned long vegso = kocka_szam();
    menetek(state, true, [&] { vegkepernyo_nyert_lepes(v); });
    if (kocka_szam() != vegso)
        state.SkipWithError("the fade had not come to its end");
}
BENCHMARK(BM_WinScreenIdle);

void jatek_menet(benchmark::State &state, bool ujra)
{
    Jatek j{};
    jatek_kezdes(j);
    // A known word instead of the list's random one, set up as jatek_kezdes does.
    for (Betu &b : x)
        b.allapot = SZABAD;
    std::snprintf(szo, sizeof szo, "%s", "kutya");
    initszo();
    mutato(400, 300, 0);
    menetek(state, ujra, [&] { jatek_lepes(j); });
    if (j.elet != 0 || j.pontszam != 0 || !j.hatter || !j.ember)
        state.SkipWithError("the frame did not draw an untouched game");
    jatek_vege(j);
}
void BM_GameFrame(benchmark::State &state) { jatek_menet(state, false); }
BENCHMARK(BM_GameFrame);
void BM_GameFrameIdle(benchmark::State &state) { jatek_menet(state, true); }
BENCHMARK(BM_GameFrameIdle);

void menu_menet(benchmark::State &state, bool ujra)
{
    Menu m{};
    menu_kezdes(m);
    mutato(400, 500, 0);
    menetek(state, ujra, [&] { menu_lepes(m); });
    if (m.kilep != 0 || !m.hatter || !m.gombok[0] || !m.gombok[MENU_GOMBOK - 1])
        state.SkipWithError("the menu pass did not draw the menu");
    menu_vege(m);
    menu = 0;
}
void BM_MenuPass(benchmark::State &state) { menu_menet(state, false); }
BENCHMARK(BM_MenuPass);
void BM_MenuPassIdle(benchmark::State &state) { menu_menet(state, true); }
BENCHMARK(BM_MenuPassIdle);

void topf_menet(benchmark::State &state, bool ujra)
{
    Toplap t{};
    topf_kezdes(t);
    mutato(100, 100, 0);
    menetek(state, ujra, [&] { topf_lepes(t); });
    if (t.kilepo != 0 || !t.hatter || !t.back)
        state.SkipWithError("the top-list pass did not draw the list");
    topf_vege(t);
    menu = 0;
}
void BM_TopListPass(benchmark::State &state) { topf_menet(state, false); }
BENCHMARK(BM_TopListPass);
void BM_TopListPassIdle(benchmark::State &state) { topf_menet(state, true); }
BENCHMARK(BM_TopListPassIdle);

void nev_menet(benchmark::State &state, bool ujra)
{
    Nevbevitel nev{};
    for (int i = 0; i < KEY_MAX; i++)
        key[i] = 0;
    nevmegadas_kezdes(nev);
    menetek(state, ujra, [&] {
        if (!nevmegadas_lepes(nev))
            state.SkipWithError("the name entry stopped");
    });
}
void BM_NameEntryPass(benchmark::State &state) { nev_menet(state, false); }
BENCHMARK(BM_NameEntryPass);
void BM_NameEntryPassIdle(benchmark::State &state) { nev_menet(state, true); }
BENCHMARK(BM_NameEntryPassIdle);

void BM_TextoutHack(benchmark::State &state)
{
    jatek_kep();
    for (auto _ : state)
        textout_hack(vscreen, font, NYERT_X, VEG_UZENET_Y, 3.0, "Nyertel.Nyomj ESC-et.", 0);
}
BENCHMARK(BM_TextoutHack);

// A full-screen picture through the game's loader, and through the library's.
void BM_DecodeGameLoader(benchmark::State &state)
{
    for (auto _ : state) {
        BITMAP *k = kep_betolt("villam1.bmp");
        if (!k)
            state.SkipWithError("no Data/villam1.bmp");
        kep_elenged(k);
    }
}
BENCHMARK(BM_DecodeGameLoader);

void BM_DecodeLibraryLoader(benchmark::State &state)
{
    for (auto _ : state) {
        BITMAP *k = load_bitmap("Data/villam1.bmp", nullptr);
        if (!k)
            state.SkipWithError("no Data/villam1.bmp");
        else
            destroy_bitmap(k);
    }
}
BENCHMARK(BM_DecodeLibraryLoader);

// The frame copy when the screen already holds the frame (an idle screen),
// and when every row differs (each copy follows a change of the whole frame).
void BM_FrameCopyUnchanged(benchmark::State &state)
{
    jatek_kep();
    kocka_kirajzol();
    for (auto _ : state)
        kocka_kirajzol();
}
BENCHMARK(BM_FrameCopyUnchanged);

void BM_FrameCopyChanged(benchmark::State &state)
{
    jatek_kep();
    for (auto _ : state) {
        state.PauseTiming();
        clear_bitmap(screen);
        state.ResumeTiming();
        kocka_kirajzol();
    }
}
BENCHMARK(BM_FrameCopyChanged);

// The same at --scale 2: a 1600x1200 memory bitmap stands in for the window,
// and the copy enlarges the rows it copies into it.
template <typename F>
void ketszeres(benchmark::State &state, F f)
{
    BITMAP *regi = screen;
    BITMAP *ablak = create_bitmap(2 * KEPERNYO_W, 2 * KEPERNYO_H);
    if (!ablak) {
        state.SkipWithError("no memory for the window");
        return;
    }
    screen = ablak;
    if (kocka_nagyitas_be(2))
        f();
    else
        state.SkipWithError("the scale did not take");
    kocka_nagyitas_be(1);
    screen = regi;
    destroy_bitmap(ablak);
}

void BM_FrameCopyUnchanged2x(benchmark::State &state)
{
    jatek_kep();
    ketszeres(state, [&] {
        kocka_kirajzol();
        for (auto _ : state)
            kocka_kirajzol();
    });
}
BENCHMARK(BM_FrameCopyUnchanged2x);

void BM_FrameCopyChanged2x(benchmark::State &state)
{
    jatek_kep();
    ketszeres(state, [&] {
        for (auto _ : state) {
            state.PauseTiming();
            clear_bitmap(kocka_kepernyo());
            state.ResumeTiming();
            kocka_kirajzol();
        }
    });
}
BENCHMARK(BM_FrameCopyChanged2x);

// ---- The report -------------------------------------------------------------

// A run that failed: Google Benchmark 1.7 (Debian 12) says so in
// `error_occurred`, 1.8 and later (Debian 13) in `skipped`.
template <class R> auto kimaradt(const R &r, int) -> decltype(bool(r.error_occurred)) { return r.error_occurred; }
template <class R> auto kimaradt(const R &r, long) -> decltype(static_cast<unsigned>(r.skipped) != 0)
{
    return static_cast<unsigned>(r.skipped) != 0;
}

// The usual console table, then each figure beside the yardstick. With
// repetitions the median stands for a benchmark, otherwise its only run.
// Every pass is single-threaded and never sleeps, so its CPU time is its cost.
class AranyRiport : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved log reads plainly.
    AranyRiport() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (kimaradt(r, 0))
                continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const bool egyetlen = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            if (median || egyetlen) { // seconds per pass
                const double egyseg = benchmark::GetTimeUnitMultiplier(r.time_unit);
                ido_[r.run_name.function_name] = {r.GetAdjustedCPUTime() / egyseg,
                                                   r.GetAdjustedRealTime() / egyseg};
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::ostream &out = GetOutputStream();
        const auto merce = ido_.find(MERCE);
        // CPU time: on a shared machine the wall clock also counts other programs' turns.
        out << "\nPer pass, CPU time as a multiple of the yardstick's (one 800x600 "
               "memory-to-memory blit); the wall-clock ratio beside it\n";
        if (merce == ido_.end() || merce->second.cpu <= 0) {
            out << "no yardstick figure: no ratios\n";
            return;
        }
        char sor[200];
        std::snprintf(sor, sizeof sor, "%-36s %9s %9s %7s %7s %7s %8s %9s\n", "pass", "cpu (us)",
                      "real (us)", "x blit", "(real)", "target", "verdict", "% of tick");
        out << sor;
        for (const Cel &c : celok) {
            const auto it = ido_.find(c.nev);
            if (it == ido_.end()) {
                std::snprintf(sor, sizeof sor, "%-36s %9s\n", c.cimke, "not run");
                out << sor;
                continue;
            }
            const Ido &t = it->second;
            const double arany = t.cpu / merce->second.cpu;
            char cel[16] = "-", itelet[16] = "-", tick[16] = "-";
            if (c.max_arany > 0) {
                std::snprintf(cel, sizeof cel, "<= %g", c.max_arany);
                std::snprintf(itelet, sizeof itelet, "%s",
                              arany <= c.max_arany ? "meets" : "MISSES");
                if (arany > c.max_arany)
                    kimaradt_ = true;
            }
            if (c.tick_ms > 0)
                std::snprintf(tick, sizeof tick, "%.2f", 100.0 * t.cpu / (c.tick_ms / 1000));
            std::snprintf(sor, sizeof sor, "%-36s %9.1f %9.1f %7.2f %7.2f %7s %8s %9s\n", c.cimke,
                          t.cpu * 1e6, t.valos * 1e6, arany, t.valos / merce->second.valos, cel,
                          itelet, tick);
            out << sor;
        }
        out << (kimaradt_ ? "Some pass misses its target.\n"
                          : "Every pass that ran meets its target.\n");
    }

private:
    struct Ido {
        double cpu, valos;
    };
    std::map<std::string, Ido> ido_;
    bool kimaradt_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    // Five repetitions and their median unless the command line says otherwise
    // (a later flag overrides an earlier one).
    std::vector<char *> args{argv[0]};
    char ism[] = "--benchmark_repetitions=5";
    args.push_back(ism);
    for (int i = 1; i < argc; i++)
        args.push_back(argv[i]);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 2;

    if (!start_without_display() || !van_adat())
        return 1;

    AranyRiport riport;
    benchmark::RunSpecifiedBenchmarks(&riport);
    benchmark::Shutdown();

    stop_without_display();
    // A missed target is reported, not failed: figures from a busy machine vary.
    return 0;
}
