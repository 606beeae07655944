// Where the message catalogues are found, and what the translation start-up
// changes of the locale.
#include "uzenet.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <set>
#include <string>

namespace {

std::set<std::string> mappak; // the folders that exist, for katalogus_mappa
bool van(const std::string &ut) { return mappak.count(ut) != 0; }

} // namespace

TEST(Uzenet, KatalogusMappa)
{
    struct Eset {
        const char *nev, *program_mappa, *letezo, *vart;
    };
    const Eset esetek[] = {
        {"build tree", "/home/j/akasztofa/build", "/home/j/akasztofa/build/locale", "/home/j/akasztofa/build/locale"},
        {"plain layout", "/usr/local/lib/akasztofa", "", "/usr/local/share/locale"},
        {"games layout", "/usr/lib/games/akasztofa", "", "/usr/share/locale"},
        {"staging tree", "/tmp/s/usr/lib/games/akasztofa", "", "/tmp/s/usr/share/locale"},
        {"locale beside an installed one", "/opt/lib/akasztofa", "/opt/lib/akasztofa/locale", "/opt/lib/akasztofa/locale"},
        {"anywhere else", "/home/j/bin", "", "/alap"},
        {"a name that only ends alike", "/usr/lib/xakasztofa", "", "/alap"},
    };
    for (const Eset &e : esetek) {
        mappak = {e.letezo};
        EXPECT_EQ(katalogus_mappa(e.program_mappa, van, "/alap"), e.vart) << e.nev;
    }
}

// The player's language reaches the messages only: numbers and character
// classes stay "C", which the word list and top list readers rely on.
TEST(Uzenet, CsakAzUzenetekNyelveValtozik)
{
    if (!std::setlocale(LC_ALL, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale here";
    std::setlocale(LC_ALL, "C");
    setenv("LC_ALL", "C.UTF-8", 1);
    uzenetek_be();
    const std::string uzenetek = std::setlocale(LC_MESSAGES, nullptr);
    const std::string szamok = std::setlocale(LC_NUMERIC, nullptr);
    const std::string betuk = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_MESSAGES, "C");
    unsetenv("LC_ALL");
    EXPECT_EQ(uzenetek, "C.UTF-8");
    EXPECT_EQ(szamok, "C");
    EXPECT_EQ(betuk, "C");
}
