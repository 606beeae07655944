// The command line, read before the window opens.
#include "options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Checks the command line in two separate halves: how arguments become an Opciok, and what is
// printed and returned for one. The parsing rows go through opciok_ertelmez and compare the
// action, the low-power flag and the wrong argument; the printing rows fill an Opciok by hand and
// pass it to opciok_kiir, so neither half depends on the other. Between them, the usage and
// version texts are checked as plain strings. The tests share no state and can run in any order.
TEST(Opciok, Ertelmezes)
{
    struct Eset {
        const char *mi;
        std::vector<const char *> argumentumok; // after the program's name
        Teendo teendo;
        bool alacsony;
        std::string hibas;
    };
    const Eset esetek[] = {
        {"nincs argumentum: jatek, ahogy eddig", {}, Teendo::JATEK, false, ""},
        {"--low-power", {"--low-power"}, Teendo::JATEK, true, ""},
        {"--low-power ketszer", {"--low-power", "--low-power"}, Teendo::JATEK, true, ""},
        {"--help", {"--help"}, Teendo::SUGO, false, ""},
        {"--version", {"--version"}, Teendo::VERZIO, false, ""},
        {"--help a --version elott is", {"--version", "--help"}, Teendo::SUGO, false, ""},
        {"--help a --low-power mellett", {"--low-power", "--help"}, Teendo::SUGO, true, ""},
        {"ismeretlen opcio", {"--fast"}, Teendo::HIBA, false, "--fast"},
        {"rovid alak nincs", {"-h"}, Teendo::HIBA, false, "-h"},
        {"ertek nem jar hozza", {"--low-power=yes"}, Teendo::HIBA, false, "--low-power=yes"},
        {"fajlnevet sem var", {"szavak.txt"}, Teendo::HIBA, false, "szavak.txt"},
        {"ures argumentum", {""}, Teendo::HIBA, false, ""},
        {"a hiba a --help-et is megelozi", {"--help", "--bogus"}, Teendo::HIBA, false, "--bogus"},
        {"az elso hibas szamit", {"--x", "--y"}, Teendo::HIBA, false, "--x"},
        {"kis- es nagybetu szamit", {"--Low-Power"}, Teendo::HIBA, false, "--Low-Power"},
    };
    for (const Eset &e : esetek) {
        std::vector<const char *> argv{"akasztofa"};
        argv.insert(argv.end(), e.argumentumok.begin(), e.argumentumok.end());
        // The null ends the array as in main's argv, and the count leaves it out: one argument
        // gives three entries and an argc of 2.
        argv.push_back(nullptr);
        const Opciok o = opciok_ertelmez(static_cast<int>(argv.size()) - 1, argv.data());
        EXPECT_EQ(o.teendo, e.teendo) << e.mi;
        // What an error leaves in the low-power flag is not fixed here; the HIBA rows pin just the
        // action and the argument to blame.
        if (e.teendo != Teendo::HIBA) {
            EXPECT_EQ(o.alacsony_fogyasztas, e.alacsony) << e.mi;
        }
        EXPECT_EQ(o.hibas, e.hibas) << e.mi;
    }
}

// The usage names the option, every file the game touches in its folder, and
// the folder the installed command plays in.
TEST(Opciok, HasznalatMindentMegnevez)
{
    const std::string h = hasznalat();
    for (const char *szo : {"--low-power", "--help", "--version", "Data/*.bmp", "szavak.txt",
                            "top.top", "top.top.lock", "standard output",
                            "${XDG_DATA_HOME:-~/.local/share}/akasztofa"})
        EXPECT_NE(h.find(szo), std::string::npos) << szo;
}

TEST(Opciok, VerzioAProgramNeveEsVerzioja)
{
    EXPECT_EQ(verzio_szoveg(), std::string("akasztofa ") + AKASZTOFA_VERSION);
    // x.y.z, as CMake takes it from debian/changelog.
    unsigned a, b, c;
    char maradek;
    // Exactly three conversions mean three numbers and nothing after them: a suffix as in 1.2.3rc
    // would fill maradek and make it four.
    EXPECT_EQ(std::sscanf(verzio_szoveg().c_str(), "akasztofa %u.%u.%u%c", &a, &b, &c, &maradek), 3)
        << verzio_szoveg();
}

// What main does instead of a game: the exit status and which stream gets the text.
TEST(Opciok, KiirasAllapotaEsCsatornaja)
{
    struct Eset {
        Teendo teendo;
        int allapot;
        bool kimeneten, hibakimeneten;
        const char *benne;
    };
    const Eset esetek[] = {
        {Teendo::SUGO, 0, true, false, "Usage: akasztofa"},
        {Teendo::VERZIO, 0, true, false, "akasztofa "},
        {Teendo::HIBA, 2, false, true, "unknown option '--fast'"},
    };
    for (const Eset &e : esetek) {
        Opciok o;
        o.teendo = e.teendo;
        // Set for all three rows, though only the HIBA row looks for it in the output.
        o.hibas = "--fast";
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int allapot = opciok_kiir(o);
        const std::string ki = ::testing::internal::GetCapturedStdout();
        // Reading a capture also ends it, which must happen in each turn before the next one opens
        // the same stream again.
        const std::string hiba = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(allapot, e.allapot);
        // Each row wants text on one stream and the other one empty, so a message sent to both
        // fails.
        EXPECT_EQ(!ki.empty(), e.kimeneten) << ki;
        EXPECT_EQ(!hiba.empty(), e.hibakimeneten) << hiba;
        EXPECT_NE((ki + hiba).find(e.benne), std::string::npos) << ki << hiba;
        if (e.teendo == Teendo::HIBA) {
            EXPECT_NE(hiba.find("Usage:"), std::string::npos) << "the usage follows the error";
        }
    }
}
