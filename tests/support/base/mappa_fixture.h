// A scratch working folder per test and the file helpers the tests share;
// nothing here needs Allegro.
#ifndef AKASZTOFA_TESTS_MAPPA_FIXTURE_H
#define AKASZTOFA_TESTS_MAPPA_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

void fajl_ir(const std::string &nev, const std::string &tartalom);
std::string fajl_olvas(const std::string &nev);

// Descriptors this process holds open: a file the code opened and forgot
// shows as one more.
int nyitott_leirok();

// Removes `ut` and everything below it, also folders a test made read-only.
// True when nothing is left there (as when there was nothing to begin with).
bool eltavolit(const std::string &ut);

// How many entries of folder `mappa` have a name that matches the shell
// pattern `minta` ("top.top.tmp-??????").
int illeszkedo_nevek(const std::string &mappa, const std::string &minta);

// A fresh, empty temporary folder for each test, the current directory
// while it runs, removed after it.
class MappaTeszt : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string mappa;

private:
    std::string regi;
};

#endif
