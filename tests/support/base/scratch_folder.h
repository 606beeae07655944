// A scratch working folder per test and the file helpers the tests share;
// nothing here needs Allegro.
#ifndef AKASZTOFA_TESTS_SCRATCH_FOLDER_H
#define AKASZTOFA_TESTS_SCRATCH_FOLDER_H

#include "leftovers.h"

#include <gtest/gtest.h>

#include <string>

void write_file(const std::string &name, const std::string &content);
std::string read_file(const std::string &name);

// Descriptors this process holds open: a file the code opened and forgot
// shows as one more.
int open_descriptors();

// How many entries of folder `folder` have a name that matches the shell
// pattern `pattern` ("top.top.tmp-??????").
int count_matching_names(const std::string &folder, const std::string &pattern);

// A fresh, empty temporary folder for each test, the current directory
// while it runs, removed after it (and a killed run's, at the next start).
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string folder;

private:
    std::string old_cwd;
};

#endif
