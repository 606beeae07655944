/*
 * File helpers and a fixture that runs a test inside a claimed scratch folder. SetUp takes the
 * folder from make_scratch_folder and makes it the current directory; TearDown must leave it again
 * before the folder and its claim go.
 */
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

int count_matching_names(const std::string &folder, const std::string &pattern)
{
    int n = 0;
    std::error_code err;
    // A folder that cannot be opened gives an empty range, so the count is 0 and not an error.
    for (const fs::directory_entry &e : fs::directory_iterator(folder, err))
        if (fnmatch(pattern.c_str(), e.path().filename().c_str(), 0) == 0)
            n++;
    return n;
}

void ScratchFolderTest::SetUp()
{
    // In /tmp whatever TMPDIR says: the tests that write as "nobody" must reach it.
    folder = make_scratch_folder("/tmp", "akasztofa-test");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd = cwd;
    ASSERT_EQ(chdir(folder.c_str()), 0);
}

void ScratchFolderTest::TearDown()
{
    ASSERT_EQ(chdir(old_cwd.c_str()), 0);
    // Removed here first so that a folder that will not go fails the test; the call after it lets
    // the claim go.
    EXPECT_TRUE(remove_tree(folder)) << folder;
    remove_scratch_folder(folder);
}
