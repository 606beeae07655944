/*
 * Small file helpers and a fixture that gives a test a folder of its own. SetUp remembers the old
 * current directory and moves into the new folder, so a test's relative names land there; TearDown
 * goes back first and only then removes the folder with eltavolit.
 */
#include "mappa_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <dirent.h>
#include <fnmatch.h>
#include <unistd.h>

namespace fs = std::filesystem;

void fajl_ir(const std::string &nev, const std::string &tartalom)
{
    std::ofstream f(nev, std::ios::binary);
    f << tartalom;
}

std::string fajl_olvas(const std::string &nev)
{
    std::ifstream f(nev, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The count takes in ".", ".." and the descriptor opendir itself uses, so with just 0, 1 and 2
// open it gives 6: compare two calls instead of reading one.
int nyitott_leirok()
{
    int n = 0;
    if (DIR *d = opendir("/proc/self/fd")) {
        while (readdir(d))
            n++;
        closedir(d);
    }
    return n;
}

bool eltavolit(const std::string &ut)
{
    std::error_code hiba;
    // A folder without write (or search) permission keeps its entries from
    // anyone but root: give it back to the owner before removing.
    if (fs::is_directory(fs::symlink_status(ut, hiba))) {
        fs::permissions(ut, fs::perms::owner_all, fs::perm_options::add, hiba);
        // A folder gets its permissions before increment descends into it. Links are passed over,
        // because fs::permissions would follow them out of the tree.
        for (fs::recursive_directory_iterator i(ut, hiba), vege; !hiba && i != vege; i.increment(hiba))
            if (i->is_directory(hiba) && !i->is_symlink(hiba))
                fs::permissions(i->path(), fs::perms::owner_all, fs::perm_options::add, hiba);
    }
    hiba.clear();
    fs::remove_all(ut, hiba);
    // Kept now, because symlink_status below writes to hiba again.
    const bool torolve = !hiba;
    return torolve && fs::symlink_status(ut, hiba).type() == fs::file_type::not_found;
}

int illeszkedo_nevek(const std::string &mappa, const std::string &minta)
{
    int n = 0;
    std::error_code hiba;
    for (const fs::directory_entry &e : fs::directory_iterator(mappa, hiba))
        if (fnmatch(minta.c_str(), e.path().filename().c_str(), 0) == 0)
            n++;
    return n;
}

void MappaTeszt::SetUp()
{
    char sablon[] = "/tmp/akasztofa-teszt-XXXXXX";
    ASSERT_NE(mkdtemp(sablon), nullptr);
    mappa = sablon;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    regi = cwd;
    ASSERT_EQ(chdir(mappa.c_str()), 0);
}

void MappaTeszt::TearDown()
{
    ASSERT_EQ(chdir(regi.c_str()), 0);
    EXPECT_TRUE(eltavolit(mappa)) << mappa;
}
