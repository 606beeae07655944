// Where the message catalogues are found, and what the translation start-up
// changes of the locale.
#include "uzenet.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <set>
#include <string>

namespace {

std::set<std::string> folders; // the folders that exist, for uzenet_katalogus_mappa
bool exists(const std::string &path) { return folders.count(path) != 0; }

} // namespace

TEST(Messages, CatalogueFolder)
{
    struct Case {
        const char *label, *program_folder, *existing, *want;
    };
    const Case cases[] = {
        {"build tree", "/home/j/akasztofa/build", "/home/j/akasztofa/build/locale", "/home/j/akasztofa/build/locale"},
        {"plain layout", "/usr/local/lib/akasztofa", "", "/usr/local/share/locale"},
        {"games layout", "/usr/lib/games/akasztofa", "", "/usr/share/locale"},
        {"staging tree", "/tmp/s/usr/lib/games/akasztofa", "", "/tmp/s/usr/share/locale"},
        {"locale beside an installed one", "/opt/lib/akasztofa", "/opt/lib/akasztofa/locale", "/opt/lib/akasztofa/locale"},
        {"anywhere else", "/home/j/bin", "", "/fallback"},
        {"a name that only ends alike", "/usr/lib/xakasztofa", "", "/fallback"},
    };
    for (const Case &c : cases) {
        folders = {c.existing};
        EXPECT_EQ(uzenet_katalogus_mappa(c.program_folder, exists, "/fallback"), c.want) << c.label;
    }
}

// The player's language reaches the messages only: numbers and character
// classes stay "C", which the word list and top list readers rely on.
TEST(Messages, OnlyTheMessagesLanguageChanges)
{
    if (!std::setlocale(LC_ALL, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale here";
    std::setlocale(LC_ALL, "C");
    setenv("LC_ALL", "C.UTF-8", 1);
    uzenet_be();
    const std::string messages = std::setlocale(LC_MESSAGES, nullptr);
    const std::string numbers = std::setlocale(LC_NUMERIC, nullptr);
    const std::string letters = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_MESSAGES, "C");
    unsetenv("LC_ALL");
    EXPECT_EQ(messages, "C.UTF-8");
    EXPECT_EQ(numbers, "C");
    EXPECT_EQ(letters, "C");
}
