#include "uzenet.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <initializer_list>

#include <langinfo.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

static bool van_mappa(const std::string &ut)
{
    struct stat st;
    return stat(ut.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static bool vegzodik(const std::string &s, const std::string &veg)
{
    return s.size() >= veg.size() && s.compare(s.size() - veg.size(), veg.size(), veg) == 0;
}

std::string uzenet_katalogus_mappa(const std::string &program_mappa, bool (*mappa_e)(const std::string &),
                            const std::string &alap)
{
    if (mappa_e(program_mappa + "/locale"))
        return program_mappa + "/locale";
    // Found from the program's own place, as the launcher finds its files:
    // a staging tree or an unpacked package speaks as the installed game.
    for (const char *hely : {"/lib/games/akasztofa", "/lib/akasztofa"})
        if (vegzodik(program_mappa, hely))
            return program_mappa.substr(0, program_mappa.size() - std::string(hely).size()) + "/share/locale";
    return alap;
}

void uzenet_be()
{
    std::setlocale(LC_MESSAGES, "");
    std::string mappa = AKASZTOFA_LOCALEDIR;
    char ut[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", ut, sizeof ut - 1);
    if (n > 0) {
        const std::string program(ut, static_cast<std::size_t>(n));
        const std::size_t per = program.rfind('/');
        if (per != std::string::npos && per > 0)
            mappa = uzenet_katalogus_mappa(program.substr(0, per), van_mappa, mappa);
    }
    bindtextdomain("akasztofa", mappa.c_str());
    // Translations in the player's own character set: under LC_CTYPE "C"
    // (ASCII) every accented letter would become a question mark, in the C
    // library's messages (strerror) too.
    std::string kodolas = "UTF-8";
    if (std::setlocale(LC_CTYPE, "")) {
        kodolas = nl_langinfo(CODESET);
        std::setlocale(LC_CTYPE, "C");
    }
    bind_textdomain_codeset("akasztofa", kodolas.c_str());
    bind_textdomain_codeset("libc", kodolas.c_str());
    textdomain("akasztofa");
}

const char *uzenet_ok(int hiba)
{
    if (hiba == EINVAL)
        return _("not a regular file");
    if (hiba == EMLINK)
        return _("it has more than one name");
    return std::strerror(hiba);
}
