// The start-up line about a working folder without the game's files.
#include "scratch_folder.h"

#include "munkamappa.h"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

// A scratch folder is all it needs: only the names are looked at, not what the files hold.
using WorkingFolder = ScratchFolderTest;

namespace {
void make_data_folder()
{
    mkdir("Data", 0755);
    write_file("Data/hatter.bmp", "BM");
}
} // namespace

TEST_F(WorkingFolder, TheLineAboutMissingFiles)
{
    struct Case {
        const char *label;
        bool data_folder, data_file, words, words_folder;
        const char *missing; // "" when nothing is missing
    };
    const Case cases[] = {
        {"everything there", true, false, true, false, ""},
        {"no Data", false, false, true, false, "the Data folder there;"},
        {"Data is a file", false, true, true, false, "the Data folder there;"},
        {"no szavak.txt", true, false, false, false, "szavak.txt there;"},
        {"szavak.txt is a folder", true, false, false, true, "szavak.txt there;"},
        {"neither", false, false, false, false, "the Data folder and szavak.txt there;"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(remove_tree("Data"));
        ASSERT_TRUE(remove_tree("szavak.txt"));
        if (c.data_folder)
            make_data_folder();
        if (c.data_file)
            write_file("Data", "");
        if (c.words)
            write_file("szavak.txt", "1\nkutya\n");
        if (c.words_folder)
            mkdir("szavak.txt", 0755);
        // What the window's screen is given: the same facts.
        const Hiany h = munkamappa_vizsgal();
        EXPECT_EQ(h.data, !c.data_folder) << c.label;
        EXPECT_EQ(h.szolista, !c.words) << c.label;
        EXPECT_EQ(h.hol, folder) << c.label;
        EXPECT_EQ(munkamappa_hiany(h), munkamappa_hiany(munkamappa_vizsgal())) << c.label;
        const std::string line = munkamappa_hiany(munkamappa_vizsgal());
        if (!*c.missing) {
            EXPECT_EQ(line, "") << c.label;
            continue;
        }
        // One line: the folder looked in, what is missing, how to start the game.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << c.label << ": " << line;
        EXPECT_EQ(line.rfind("akasztofa: ", 0), 0u) << line;
        EXPECT_NE(line.find(" folder " + folder + ","), std::string::npos) << c.label << ": " << line;
        EXPECT_NE(line.find("cannot find or read " + std::string(c.missing)),
                  std::string::npos)
            << c.label << ": " << line;
        EXPECT_NE(line.find("\"make run\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"akasztofa\""), std::string::npos) << line;
    }
}

// An unreadable Data folder counts as missing (only as a user the modes bind).
TEST_F(WorkingFolder, UnreadableData)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    make_data_folder();
    write_file("szavak.txt", "1\nkutya\n");
    chmod("Data", 0);
    const std::string line = munkamappa_hiany(munkamappa_vizsgal());
    chmod("Data", 0755);
    EXPECT_NE(line.find("the Data folder there;"), std::string::npos) << line;
}
