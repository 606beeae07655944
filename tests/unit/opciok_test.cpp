// The command line, read before the window opens.
#include "opciok.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The options read from these arguments after the program's name.
Opciok parse(const std::vector<const char *> &args)
{
    // The program's name fills index 0, as in main's argv, so the arguments under test start at
    // index 1.
    std::vector<const char *> argv{"akasztofa"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(nullptr);
    // The closing null is in the array but not in the count, as main gets it: for {"--scale", "2"}
    // argv has four entries and argc is 3.
    return opciok_ertelmez(static_cast<int>(argv.size()) - 1, argv.data());
}

} // namespace

// Every row is parsed from scratch, so the rows need no order among themselves. Together they fix
// who wins: a wrong argument beats --help even when it comes after it, and --help beats a
// --version before it.
TEST(Options, Parsing)
{
    struct Case {
        const char *label;
        std::vector<const char *> args; // after the program's name
        Teendo action;
        bool low_power;
        // Empty where nothing is wrong, but also for the empty argument, which only its action
        // tells from a good row.
        std::string wrong;
    };
    const Case cases[] = {
        {"no arguments: a game, as ever", {}, Teendo::JATEK, false, ""},
        {"--low-power", {"--low-power"}, Teendo::JATEK, true, ""},
        {"--low-power twice", {"--low-power", "--low-power"}, Teendo::JATEK, true, ""},
        {"--help", {"--help"}, Teendo::SUGO, false, ""},
        {"--version", {"--version"}, Teendo::VERZIO, false, ""},
        {"--help also before --version", {"--version", "--help"}, Teendo::SUGO, false, ""},
        {"--help beside --low-power", {"--low-power", "--help"}, Teendo::SUGO, true, ""},
        {"unknown option", {"--fast"}, Teendo::HIBA, false, "--fast"},
        {"no short form", {"-h"}, Teendo::HIBA, false, "-h"},
        {"it takes no value", {"--low-power=yes"}, Teendo::HIBA, false, "--low-power=yes"},
        {"nor a file name", {"szavak.txt"}, Teendo::HIBA, false, "szavak.txt"},
        {"empty argument", {""}, Teendo::HIBA, false, ""},
        {"an error comes before --help too", {"--help", "--bogus"}, Teendo::HIBA, false, "--bogus"},
        {"the first wrong one counts", {"--x", "--y"}, Teendo::HIBA, false, "--x"},
        {"case counts", {"--Low-Power"}, Teendo::HIBA, false, "--Low-Power"},
    };
    for (const Case &e : cases) {
        const Opciok o = parse(e.args);
        EXPECT_EQ(o.teendo, e.action) << e.label;
        // The low-power setting is left open after an error, so the false in those rows is a
        // filler.
        if (e.action != Teendo::HIBA) {
            EXPECT_EQ(o.alacsony_fogyasztas, e.low_power) << e.label;
        }
        // Compared in the good rows too: a successful parse has to leave no wrong argument behind.
        EXPECT_EQ(o.hibas, e.wrong) << e.label;
    }
}

// The usage names the option, every file the game touches in its folder, and
// the folder the installed command plays in.
TEST(Options, UsageNamesEverything)
{
    // Only substrings are searched, so the usage may be reworded or laid out anew as long as these
    // spellings stay; the ${XDG_DATA_HOME...} one is matched as it stands, since nothing expands
    // it.
    const std::string h = opciok_hasznalat();
    for (const char *word : {"--low-power", "--help", "--version", "Data/*.bmp", "szavak.txt",
                            "top.top", "top.top.lock", "standard output",
                            "${XDG_DATA_HOME:-~/.local/share}/akasztofa"})
        EXPECT_NE(h.find(word), std::string::npos) << word;
}

TEST(Options, VersionIsTheProgramsNameAndVersion)
{
    EXPECT_EQ(opciok_verzio(), std::string("akasztofa ") + AKASZTOFA_VERSION);
    // x.y.z, as CMake takes it from debian/changelog.
    unsigned a, b, c;
    char rest;
    // The trailing %c catches whatever follows the third number. A version of 1.2.3 converts three
    // values and passes, 1.2.3-1 gives four because rest takes the '-', and 1.2 stops at two.
    EXPECT_EQ(std::sscanf(opciok_verzio().c_str(), "akasztofa %u.%u.%u%c", &a, &b, &c, &rest), 3)
        << opciok_verzio();
}

// What main does instead of a game: the exit status and which stream gets the text.
TEST(Options, PrintoutStatusAndStream)
{
    struct Case {
        Teendo action;
        int status;
        bool on_stdout, on_stderr;
        const char *contains;
    };
    const Case cases[] = {
        {Teendo::SUGO, 0, true, false, "Usage: akasztofa"},
        {Teendo::VERZIO, 0, true, false, "akasztofa "},
        {Teendo::HIBA, 2, false, true, "unknown option '--fast'"},
    };
    for (const Case &e : cases) {
        // The options are set by hand, not parsed, so a failure here points to the printing. The
        // wrong argument is set in each row, but only the HIBA row looks for it.
        Opciok o;
        o.teendo = e.action;
        o.hibas = "--fast";
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = opciok_kiir(o);
        // Both captures are ended before any check, because googletest allows one open capture per
        // stream and the next row starts new ones.
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, e.status);
        EXPECT_EQ(!out.empty(), e.on_stdout) << out;
        EXPECT_EQ(!err.empty(), e.on_stderr) << err;
        EXPECT_NE((out + err).find(e.contains), std::string::npos) << out << err;
        if (e.action == Teendo::HIBA) {
            EXPECT_NE(err.find("Usage:"), std::string::npos) << "the usage follows the error";
        }
    }
}

// --scale takes one whole number from 1 to NAGYITAS_MAX, as "--scale N" or
// "--scale=N"; anything else is an error, which wins as an unknown option
// does, and is written as one line alone.
TEST(Options, Scale)
{
    struct Case {
        const char *label;
        std::vector<const char *> args;
        Teendo action;
        int scale;
        const char *wrong; // what the error line quotes, with Teendo::HIBA
    };
    // The argument after --scale is its value whatever it looks like, so --low-power there is
    // quoted as a bad number. A missing value and an empty one both end up as ''.
    const Case cases[] = {
        {"none: 1", {}, Teendo::JATEK, 1, ""},
        {"--scale 1", {"--scale", "1"}, Teendo::JATEK, 1, ""},
        {"--scale 2", {"--scale", "2"}, Teendo::JATEK, 2, ""},
        {"--scale=3", {"--scale=3"}, Teendo::JATEK, 3, ""},
        {"--scale 4, the largest", {"--scale", "4"}, Teendo::JATEK, 4, ""},
        {"the last one counts", {"--scale", "2", "--scale=3"}, Teendo::JATEK, 3, ""},
        {"beside --low-power", {"--low-power", "--scale", "2"}, Teendo::JATEK, 2, ""},
        {"with --help", {"--scale", "2", "--help"}, Teendo::SUGO, 2, ""},
        {"0", {"--scale", "0"}, Teendo::HIBA, 0, "'0'"},
        {"5", {"--scale", "5"}, Teendo::HIBA, 0, "'5'"},
        {"a fraction", {"--scale", "1.5"}, Teendo::HIBA, 0, "'1.5'"},
        {"a sign", {"--scale=+2"}, Teendo::HIBA, 0, "'+2'"},
        {"a leading zero", {"--scale", "02"}, Teendo::HIBA, 0, "'02'"},
        {"a word", {"--scale", "two"}, Teendo::HIBA, 0, "'two'"},
        {"empty", {"--scale="}, Teendo::HIBA, 0, "''"},
        {"no value at the end", {"--scale"}, Teendo::HIBA, 0, "''"},
        {"the value is not an option", {"--scale", "--low-power"}, Teendo::HIBA, 0, "'--low-power'"},
        {"an error wins over --help", {"--help", "--scale", "9"}, Teendo::HIBA, 0, "'9'"},
    };
    for (const Case &e : cases) {
        const Opciok o = parse(e.args);
        EXPECT_EQ(o.teendo, e.action) << e.label;
        if (e.action != Teendo::HIBA) {
            EXPECT_EQ(o.nagyitas, e.scale) << e.label;
            // Good rows stop here: the rest expects status 2 and an error line.
            continue;
        }
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = opciok_kiir(o);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 2) << e.label;
        EXPECT_EQ(out, "") << e.label;
        // The first newline must also be the last character: "abc\n" has it at 3, which is 4 - 1.
        // With no text both sides would be the largest size_t, so it is the searches below that
        // reject an empty message.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << e.label << ": one line, not " << err;
        EXPECT_NE(err.find("--scale"), std::string::npos) << e.label << ": " << err;
        EXPECT_NE(err.find(e.wrong), std::string::npos) << e.label << ": " << err;
    }
    EXPECT_NE(opciok_hasznalat().find("--scale N"), std::string::npos);
}
