// Who may write a shared list: decided by the user database, not by the
// group a file happens to have.
#include "toplist_files.h"

#include "jog.h"

#include <pwd.h>
#include <sys/stat.h>

// Whether a user may write a list comes from the user database: "nobody"
// by its own group, where the list's group may write it.
TEST(ListWriters, ComeFromTheUserDatabase)
{
    const passwd *pw = getpwnam("nobody");
    if (!pw)
        GTEST_SKIP() << "no user \"nobody\" in the user database";
    struct Case {
        gid_t group;
        mode_t mode;
        bool may_write;
    };
    const Case cases[] = {
        {pw->pw_gid, 0664, true},        // its own group may write
        {pw->pw_gid, 0644, false},       // its group may only read
        {OTHER_GROUP, 0664, false},      // a group it is not in
        {OTHER_GROUP, 0666, true},       // everybody may write
    };
    for (const Case &c : cases) {
        struct stat list {};
        list.st_uid = OTHER_USER;
        list.st_gid = c.group;
        list.st_mode = S_IFREG | c.mode;
        EXPECT_EQ(jog_irhatja(pw->pw_uid, list), c.may_write) << c.group << " " << std::oct << c.mode;
    }
}
