// The start-up line about a working folder without the game's files.
#include "scratch_folder.h"

#include "munkamappa.h"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

// A scratch folder is all it needs: only the names are looked at, not what the files hold.
using Munkamappa = ScratchFolderTest;

namespace {
void data_mappa()
{
    mkdir("Data", 0755);
    write_file("Data/hatter.bmp", "BM");
}
} // namespace

TEST_F(Munkamappa, AHianyzoFajlokSora)
{
    struct Eset {
        const char *nev;
        bool data_mappa, data_fajl, szavak, szavak_mappa;
        const char *hiany; // "" when nothing is missing
    };
    const Eset esetek[] = {
        {"minden megvan", true, false, true, false, ""},
        {"nincs Data", false, false, true, false, "the Data folder there;"},
        {"a Data egy fajl", false, true, true, false, "the Data folder there;"},
        {"nincs szavak.txt", true, false, false, false, "szavak.txt there;"},
        {"a szavak.txt egy mappa", true, false, false, true, "szavak.txt there;"},
        {"egyik sincs", false, false, false, false, "the Data folder and szavak.txt there;"},
    };
    for (const Eset &e : esetek) {
        ASSERT_TRUE(remove_tree("Data"));
        ASSERT_TRUE(remove_tree("szavak.txt"));
        if (e.data_mappa)
            data_mappa();
        if (e.data_fajl)
            write_file("Data", "");
        if (e.szavak)
            write_file("szavak.txt", "1\nkutya\n");
        if (e.szavak_mappa)
            mkdir("szavak.txt", 0755);
        const std::string sor = munkamappa_hiany();
        if (!*e.hiany) {
            EXPECT_EQ(sor, "") << e.nev;
            continue;
        }
        // One line: the folder looked in, what is missing, how to start the game.
        EXPECT_EQ(sor.find('\n'), sor.size() - 1) << e.nev << ": " << sor;
        EXPECT_EQ(sor.rfind("akasztofa: ", 0), 0u) << sor;
        EXPECT_NE(sor.find(" folder " + folder + ","), std::string::npos) << e.nev << ": " << sor;
        EXPECT_NE(sor.find("cannot find or read " + std::string(e.hiany)),
                  std::string::npos)
            << e.nev << ": " << sor;
        EXPECT_NE(sor.find("\"make run\""), std::string::npos) << sor;
        EXPECT_NE(sor.find("\"akasztofa\""), std::string::npos) << sor;
    }
}

// An unreadable Data folder counts as missing (only as a user the modes bind).
TEST_F(Munkamappa, OlvashatatlanData)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    data_mappa();
    write_file("szavak.txt", "1\nkutya\n");
    chmod("Data", 0);
    const std::string sor = munkamappa_hiany();
    chmod("Data", 0755);
    EXPECT_NE(sor.find("the Data folder there;"), std::string::npos) << sor;
}
