#include "scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <dirent.h>
#include <fnmatch.h>
#include <unistd.h>

namespace fs = std::filesystem;

void write_file(const std::string &name, const std::string &content)
{
    std::ofstream f(name, std::ios::binary);
    f << content;
}

std::string read_file(const std::string &name)
{
    std::ifstream f(name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

int open_descriptors()
{
    int n = 0;
    if (DIR *d = opendir("/proc/self/fd")) {
        while (readdir(d))
            n++;
        closedir(d);
    }
    return n;
}

bool remove_tree(const std::string &path)
{
    std::error_code err;
    // A folder without write (or search) permission keeps its entries from
    // anyone but root: give it back to the owner before removing.
    if (fs::is_directory(fs::symlink_status(path, err))) {
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, err);
        for (fs::recursive_directory_iterator i(path, err), end; !err && i != end; i.increment(err))
            if (i->is_directory(err) && !i->is_symlink(err))
                fs::permissions(i->path(), fs::perms::owner_all, fs::perm_options::add, err);
    }
    err.clear();
    fs::remove_all(path, err);
    const bool removed = !err;
    return removed && fs::symlink_status(path, err).type() == fs::file_type::not_found;
}

int count_matching_names(const std::string &folder, const std::string &pattern)
{
    int n = 0;
    std::error_code err;
    for (const fs::directory_entry &e : fs::directory_iterator(folder, err))
        if (fnmatch(pattern.c_str(), e.path().filename().c_str(), 0) == 0)
            n++;
    return n;
}

void ScratchFolderTest::SetUp()
{
    char templ[] = "/tmp/akasztofa-test-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    folder = templ;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd = cwd;
    ASSERT_EQ(chdir(folder.c_str()), 0);
}

void ScratchFolderTest::TearDown()
{
    ASSERT_EQ(chdir(old_cwd.c_str()), 0);
    EXPECT_TRUE(remove_tree(folder)) << folder;
}
