// The top list file: reading, the placement rule, writing and the atomic replace.
#include "scratch_folder.h"

#include "file_replace.h"
#include "lock.h"
#include "toplist.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Bejegyzes {
    std::string nev;
    int pont;
    bool operator==(const Bejegyzes &o) const { return nev == o.nev && pont == o.pont; }
};

std::ostream &operator<<(std::ostream &o, const Bejegyzes &b) { return o << b.nev << " " << b.pont; }

std::vector<Bejegyzes> bejegyzesek(const Toplista &t)
{
    std::vector<Bejegyzes> v;
    for (int i = 0; i < TOP_DB; i++)
        v.push_back({t.nevek[i], t.pontok[i]});
    return v;
}

std::vector<Bejegyzes> olvas(const std::string &tartalom)
{
    write_file("top.top", tartalom);
    Toplista t;
    toplista_olvas("top.top", t);
    return bejegyzesek(t);
}

const char *const SZAZTOL_TIZIG =
    "A 100\nB 90\nC 80\nD 70\nE 60\nF 50\nG 40\nH 30\nI 20\nJ 10\n";

class Toplistafajl : public ScratchFolderTest {};

} // namespace

TEST_F(Toplistafajl, Elhelyezes)
{
    struct Eset {
        const char *nev;
        int pont;
        std::vector<Bejegyzes> vart;
    };
    const std::vector<Bejegyzes> alap = olvas(SZAZTOL_TIZIG);
    auto csere = [&](int i, Bejegyzes b) {
        std::vector<Bejegyzes> v = alap;
        v[i] = b;
        return v;
    };
    const Eset esetek[] = {
        {"85 a 80-at irja felul", 85, csere(2, {"UJ", 85})},
        {"150 az elsot irja felul", 150, csere(0, {"UJ", 150})},
        {"5 nem fer be", 5, alap},
        {"90 egyenlo a szomszeddal", 90, alap},
        {"100 egyenlo az elsovel", 100, alap},
        {"15 az utolsot irja felul", 15, csere(9, {"UJ", 15})},
        {"101 az elsot", 101, csere(0, {"UJ", 101})},
    };
    for (const Eset &e : esetek) {
        write_file("top.top", SZAZTOL_TIZIG);
        ASSERT_TRUE(toplista_frissit("top.top", "UJ", e.pont)) << e.nev;
        EXPECT_EQ(olvas(read_file("top.top")), e.vart) << e.nev;
    }
    // The file is rewritten even when nothing changed: ten lines "%s %d".
    write_file("top.top", "A 100\r\nB 90\r\nC 80\r\nD 70\r\nE 60\r\nF 50\r\nG 40\r\nH 30\r\nI 20\r\nJ 10\r\n");
    ASSERT_TRUE(toplista_frissit("top.top", "UJ", 5));
    EXPECT_EQ(read_file("top.top"), SZAZTOL_TIZIG);
}

TEST_F(Toplistafajl, TizNullaUtanKetGyozelem)
{
    write_file("top.top", "N 0\nN 0\nN 0\nN 0\nN 0\nN 0\nN 0\nN 0\nN 0\nN 0\n");
    // The first win lets its lock go: the second takes it at once, silently,
    // and writes its result itself rather than leaving it pending.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(toplista_frissit("top.top", "ELSO", 150));
    ASSERT_TRUE(toplista_frissit("top.top", "MASODIK", 100));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(zar_fuggok("top.top").empty());
    const std::vector<Bejegyzes> v = olvas(read_file("top.top"));
    EXPECT_EQ(v[0], (Bejegyzes{"ELSO", 150}));
    EXPECT_EQ(v[1], (Bejegyzes{"MASODIK", 100}));
    EXPECT_EQ(v[2], (Bejegyzes{"N", 0}));
}

TEST_F(Toplistafajl, OlvasasRosszEsRovidFajlokbol)
{
    struct Eset {
        const char *nev;
        std::string tartalom;
        std::vector<Bejegyzes> elejen; // the first entries; the rest must be empty with 0
    };
    const std::string hosszu(1000, 'Q');
    const Eset esetek[] = {
        {"ket szavas nev", "KIS PISTA 50\nB 40\n", {{"PISTA", 50}, {"B", 40}}},
        {"CRLF sorok", "A 3\r\nB 2\r\nC 1\r\n", {{"A", 3}, {"B", 2}, {"C", 1}}},
        {"rovid fajl", "A 3\n", {{"A", 3}}},
        {"ures fajl", "", {}},
        {"hosszu nev", hosszu + " 77\nB 1\n", {{std::string(20, 'Q'), 77}, {"B", 1}}},
        {"negativ es tulcsordulo", "A -5\nB 99999999999999\nC -99999999999999\n",
         {{"A", -5}, {"B", 2147483647}, {"C", -2147483647 - 1}}},
        {"pont nelkuli nev a vegen", "A 3\nB\n", {{"A", 3}}},
        {"tiznel tobb sor", std::string(SZAZTOL_TIZIG) + "K 5\nL 4\n",
         {{"A", 100}, {"B", 90}, {"C", 80}, {"D", 70}, {"E", 60}, {"F", 50}, {"G", 40}, {"H", 30},
          {"I", 20}, {"J", 10}}},
        {"binaris szemet", std::string("\x01\xff\x80 7\n\0\0 x", 10), {{"\x01\xff\x80", 7}}},
        {"UTF-8 BOM az elejen", "\xef\xbb\xbf" "A 3\nB 2\n", {{"A", 3}, {"B", 2}}},
        {"BOM-nak indulo nev", "\xef\xbb" "A 3\nB 2\n", {{"\xef\xbb" "A", 3}, {"B", 2}}},
        {"BOM a masodik sorban", "A 3\n\xef\xbb\xbf" "B 2\n", {{"A", 3}, {"\xef\xbb\xbf" "B", 2}}},
        // Reading stops after 1 MiB: what comes after a 2 MiB token is never reached.
        {"2 MiB-os token utan egy sor", std::string(2 << 20, 'x') + " B 5\n", {}},
        // The bound is exact: the byte just past it is not read.
        {"nev, majd szokozok pontosan 1 MiB-ig, utana a pont",
         "A" + std::string((1 << 20) - 1, ' ') + "9\n", {}},
        {"a pont a korlat utolso bajtja",
         "A" + std::string((1 << 20) - 2, ' ') + "9\n", {{"A", 9}}},
    };
    for (const Eset &e : esetek) {
        // Through the file, and straight from an open stream: the file's
        // read and the entries' reader each keep the bound by themselves.
        const std::vector<Bejegyzes> v = olvas(e.tartalom);
        std::FILE *f = std::fopen("top.top", "r");
        ASSERT_NE(f, nullptr);
        Toplista t;
        toplista_olvas_fajlbol(f, t);
        std::fclose(f);
        const std::vector<Bejegyzes> v2 = bejegyzesek(t);
        for (std::size_t i = 0; i < v.size(); i++) {
            const Bejegyzes vart = i < e.elejen.size() ? e.elejen[i] : Bejegyzes{"", 0};
            EXPECT_EQ(v[i], vart) << e.nev << ", entry " << i;
            EXPECT_EQ(v2[i], vart) << e.nev << ", entry " << i << " from the stream";
        }
    }
    // The whole-file read stops at its bound to the byte, within its first
    // buffer and past it.
    const std::string hosszu_fajl(10000, 'z');
    write_file("top.top", hosszu_fajl);
    for (long long korlat : {4LL, 5000LL}) {
        std::string eleje;
        bool van = false;
        ASSERT_TRUE(tartalom_olvas("top.top", korlat, &eleje, &van));
        EXPECT_TRUE(van);
        EXPECT_EQ(eleje, hosszu_fajl.substr(0, static_cast<std::size_t>(korlat)));
    }
    std::remove("top.top");
    Toplista t;
    toplista_olvas("top.top", t);
    for (const Bejegyzes &b : bejegyzesek(t))
        EXPECT_EQ(b, (Bejegyzes{"", 0})) << "missing file";
}

// A top list that is no regular file reads as a missing one, at once: a
// FIFO would block the open, /dev/zero would never end.
TEST_F(Toplistafajl, KulonlegesFajlUreskentOlvasodik)
{
    struct Eset {
        const char *nev;
        std::function<int()> keszit;
    };
    const Eset esetek[] = {
        {"FIFO", [] { return mkfifo("top.top", 0644); }},
        {"link a /dev/zero-ra", [] { return symlink("/dev/zero", "top.top"); }},
        {"link a /dev/urandom-ra", [] { return symlink("/dev/urandom", "top.top"); }},
        {"mappa", [] { return mkdir("top.top", 0755); }},
    };
    for (const Eset &e : esetek) {
        std::remove("top.top");
        ASSERT_EQ(e.keszit(), 0) << e.nev;
        Toplista t;
        toplista_olvas("top.top", t);
        for (const Bejegyzes &b : bejegyzesek(t))
            EXPECT_EQ(b, (Bejegyzes{"", 0})) << e.nev;
    }
}

TEST_F(Toplistafajl, FurcsaNevekOdaVissza)
{
    struct Eset {
        const char *nev;
        std::string beirt, visszaolvasott;
    };
    const Eset esetek[] = {
        {"husz karakter egeszben", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"szokoz", "KIS PISTA", "KIS_PISTA"},
        {"csak szokozok", "   ", "___"},
        {"ures nev", "", NEVTELEN},
        {"szamok", "007", "007"},
    };
    for (const Eset &e : esetek) {
        write_file("top.top", "");
        ASSERT_TRUE(toplista_frissit("top.top", e.beirt.c_str(), 500)) << e.nev;
        const std::vector<Bejegyzes> v = olvas(read_file("top.top"));
        EXPECT_EQ(v[0], (Bejegyzes{e.visszaolvasott, 500})) << e.nev;
        // Every line stays two tokens.
        const std::string s = read_file("top.top");
        EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 10) << e.nev;
        EXPECT_EQ(std::count(s.begin(), s.end(), ' '), 10) << e.nev;
    }
}

TEST_F(Toplistafajl, SikertelenIrasMegtartjaARegiListat)
{
    write_file("top.top", SZAZTOL_TIZIG);
    // A disk that fills up during the write: the file size limit stops it after a few bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit regi;
    getrlimit(RLIMIT_FSIZE, &regi);
    rlimit kicsi = regi;
    kicsi.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &kicsi);
    // Standard error goes to a pipe meanwhile: the size limit applies to files only.
    int cso[2];
    ASSERT_EQ(pipe(cso), 0);
    const int regi_stderr = dup(2);
    dup2(cso[1], 2);
    const bool sikerult = toplista_frissit("top.top", "UJ", 1000);
    dup2(regi_stderr, 2);
    close(regi_stderr);
    close(cso[1]);
    setrlimit(RLIMIT_FSIZE, &regi);
    char puffer[512];
    const ssize_t n = read(cso[0], puffer, sizeof puffer);
    close(cso[0]);
    const std::string hiba(puffer, n > 0 ? n : 0);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(sikerult);
    EXPECT_EQ(read_file("top.top"), SZAZTOL_TIZIG);
    EXPECT_EQ(std::count(hiba.begin(), hiba.end(), '\n'), 1) << hiba;
    EXPECT_NE(hiba.find("top.top"), std::string::npos);
    // No temporary file is left behind.
    EXPECT_EQ(count_matching_names(".", "top.top.tmp-??????"), 0);
    EXPECT_EQ(count_matching_names(".", "top.top.??????"), 0);

    // A folder that does not exist: nothing to replace, one line, no crash.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(toplista_frissit("nincs/top.top", "UJ", 1000));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("nincs/top.top"), std::string::npos);
}

// A program killed at any moment of a write leaves either the old list or
// the new one, each whole.
TEST_F(Toplistafajl, MegoltIrasUtanIsEgeszLista)
{
    Toplista a, b;
    write_file("a.top", SZAZTOL_TIZIG);
    toplista_olvas("a.top", a);
    write_file("b.top", "ZOLI 9\nZOLI 8\nZOLI 7\nZOLI 6\nZOLI 5\nZOLI 4\nZOLI 3\nZOLI 2\nZOLI 1\nZOLI 0\n");
    toplista_olvas("b.top", b);
    const std::string a_szoveg = read_file("a.top"), b_szoveg = read_file("b.top");
    write_file("top.top", a_szoveg);
    for (int kor = 0; kor < 30; kor++) {
        const pid_t gyerek = fork();
        ASSERT_GE(gyerek, 0);
        if (gyerek == 0) {
            if (std::freopen("/dev/null", "w", stderr) == nullptr)
                _exit(2);
            for (int i = 0;; i++)
                toplista_ir("top.top", i % 2 ? a : b);
        }
        usleep(1000 + (kor * 797) % 9000);
        kill(gyerek, SIGKILL);
        waitpid(gyerek, nullptr, 0);
        const std::string most = read_file("top.top");
        EXPECT_TRUE(most == a_szoveg || most == b_szoveg) << "round " << kor << ":\n" << most;
    }
}

// Two copies of the game recording at the same moment: both results are placed.
TEST_F(Toplistafajl, KetPeldanyEgyszerreMindkettoBekerul)
{
    for (int kor = 0; kor < 40; kor++) {
        write_file("top.top", SZAZTOL_TIZIG);
        int rajt[2];
        ASSERT_EQ(pipe(rajt), 0);
        pid_t gyerekek[2];
        for (int g = 0; g < 2; g++) {
            gyerekek[g] = fork();
            ASSERT_GE(gyerekek[g], 0);
            if (gyerekek[g] == 0) {
                close(rajt[1]);
                char c;
                (void)!read(rajt[0], &c, 1); // both start when the pipe closes
                _exit(toplista_frissit("top.top", g ? "MASIK" : "EGYIK", g ? 45 : 85) ? 0 : 1);
            }
        }
        close(rajt[0]);
        close(rajt[1]);
        for (pid_t p : gyerekek) {
            int allapot = -1;
            waitpid(p, &allapot, 0);
            EXPECT_EQ(allapot, 0);
        }
        const std::vector<Bejegyzes> v = olvas(read_file("top.top"));
        EXPECT_EQ(v[2], (Bejegyzes{"EGYIK", 85})) << "round " << kor;
        EXPECT_EQ(v[6], (Bejegyzes{"MASIK", 45})) << "round " << kor;
    }
}

// ---- The write environment -------------------------------------------------------

namespace {

// Runs `lepes` in a child process, as the unprivileged user "nobody" when
// the tests run as root (root ignores file modes), and at most 20 s: a
// write that hangs fails instead of stopping the tests. The child's
// standard error is the test's. Returns its exit status, or -1 when it did
// not end by itself.
int kulon_folyamatban(bool jogok_nelkul, const std::function<bool()> &lepes)
{
    std::fflush(stderr);
    const pid_t gyerek = fork();
    if (gyerek == 0) {
        alarm(20);
        if (jogok_nelkul && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        const bool jo = lepes();
        std::fflush(stderr);
        _exit(jo ? 0 : 1);
    }
    int allapot = 0;
    waitpid(gyerek, &allapot, 0);
    return WIFEXITED(allapot) ? WEXITSTATUS(allapot) : -1;
}

// A process that holds an exclusive flock on `ut` until it is killed.
pid_t zarat_tart(const std::string &ut)
{
    int kesz[2];
    if (pipe(kesz) != 0)
        return -1;
    const pid_t p = fork();
    if (p == 0) {
        const int fd = open(ut.c_str(), O_RDONLY | O_CREAT, 0644);
        flock(fd, LOCK_EX);
        (void)!write(kesz[1], "x", 1);
        for (;;)
            pause();
    }
    char c;
    (void)!read(kesz[0], &c, 1);
    close(kesz[0]);
    close(kesz[1]);
    return p;
}

std::string lista_mappaban(const std::string &mappa) // the names in a folder, sorted
{
    std::vector<std::string> nevek;
    if (DIR *d = opendir(mappa.c_str())) {
        while (const dirent *e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                nevek.push_back(e->d_name);
        closedir(d);
    }
    std::sort(nevek.begin(), nevek.end());
    std::string s;
    for (const std::string &n : nevek)
        s += n + " ";
    return s;
}

// The results waiting in pending files beside `mappa`/top.top, one after the other.
std::string fuggok(const std::string &mappa)
{
    std::string s;
    for (const std::string &ut : zar_fuggok(mappa + "/top.top"))
        s += read_file(ut);
    return s;
}

mode_t mod(const std::string &ut)
{
    struct stat st;
    return stat(ut.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Ids of no one on the machine: another player's files and links.
constexpr uid_t MASIK_FELHASZNALO = 4242;
constexpr gid_t MASIK_CSOPORT = 4343;

// Giving a file to another uid takes root; a package build runs as an
// ordinary user. A row or test that needs such a file is skipped there, and
// says why.
std::string kihagyas_oka;
bool masik_felhasznalo_lehet()
{
    if (geteuid() == 0)
        return true;
    kihagyas_oka = "files of another user (uid 4242) can be made only as root";
    return false;
}

// The list after a win of "UJ" with 85 over SZAZTOL_TIZIG.
const char *const UJ_85_UTAN = "A 100\nB 90\nUJ 85\nD 70\nE 60\nF 50\nG 40\nH 30\nI 20\nJ 10\n";

} // namespace

// Each row sets up a folder "k" where the list lives, records a win of 85
// through toplista_frissit in a child process and checks the result, the
// lines on standard error and the files afterwards.
TEST_F(Toplistafajl, IrasiKornyezet)
{
    struct Eset {
        const char *nev;
        std::function<void()> keszit;     // as the test's own user
        bool jogok_nelkul;                // the write runs as "nobody"
        bool siker;                       // toplista_frissit's result
        int hibasorok;                    // lines on standard error
        std::function<void()> ellenoriz;  // the files afterwards
    };
    std::vector<pid_t> tartok; // lock holders, killed after each row
    const Eset esetek[] = {
        {"link a lista helyen", [] {
             mkdir("k/valodi", 0755);
             write_file("k/valodi/top.top", SZAZTOL_TIZIG);
             ASSERT_EQ(symlink("valodi/top.top", "k/top.top"), 0);
         }, false, true, 0, [] {
             struct stat st;
             ASSERT_EQ(lstat("k/top.top", &st), 0);
             EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
             EXPECT_EQ(read_file("k/valodi/top.top"), UJ_85_UTAN);
             EXPECT_EQ(lista_mappaban("k/valodi"), "top.top top.top.lock ");
             EXPECT_EQ(lista_mappaban("k"), "top.top valodi ");
         }},
        {"egybetus link", [] {
             write_file("k/t", SZAZTOL_TIZIG);
             ASSERT_EQ(symlink("t", "k/top.top"), 0);
         }, false, true, 0, [] { EXPECT_EQ(read_file("k/t"), UJ_85_UTAN); }},
        {"link meg nem letezo celra", [] {
             mkdir("k/valodi", 0755);
             ASSERT_EQ(symlink("valodi/top.top", "k/top.top"), 0);
         }, false, true, 0, [] {
             struct stat st;
             ASSERT_EQ(lstat("k/top.top", &st), 0);
             EXPECT_TRUE(S_ISLNK(st.st_mode));
             EXPECT_EQ(read_file("k/valodi/top.top").substr(0, 6), "UJ 85\n");
         }},
        // The read-only folders are 0555: the player cannot write them,
        // whether the tests run as root (the write as "nobody") or as the owner.
        {"irhato lista csak olvashato mappaban", [] {
             write_file("k/top.top", SZAZTOL_TIZIG);
             write_file("k/top.top.lock", "");
             chmod("k/top.top", 0666);
             chmod("k/top.top.lock", 0644);
             chmod("k", 0555);
         }, true, true, 0, [] {
             EXPECT_EQ(read_file("k/top.top"), UJ_85_UTAN);
             EXPECT_EQ(mod("k/top.top"), 0666u);
             EXPECT_EQ(lista_mappaban("k"), "top.top top.top.lock ");
         }},
        // The old bytes are written over, then cut: a longer old list
        // must leave no tail behind the new one.
        {"hosszabb CRLF lista csak olvashato mappaban", [] {
             write_file("k/top.top", "A 100\r\nB 90\r\nC 80\r\nD 70\r\nE 60\r\nF 50\r\nG 40\r\nH 30\r\n"
                                  "I 20\r\nJ 10\r\n");
             chmod("k/top.top", 0666);
             chmod("k", 0555);
         }, true, true, 0, [] { EXPECT_EQ(read_file("k/top.top"), UJ_85_UTAN); }},
        {"tizenot soros lista csak olvashato mappaban", [] {
             write_file("k/top.top", std::string(SZAZTOL_TIZIG) + "K 9\nL 8\nM 7\nN 6\nO 5\n");
             chmod("k/top.top", 0666);
             chmod("k", 0555);
         }, true, true, 0, [] { EXPECT_EQ(read_file("k/top.top"), UJ_85_UTAN); }},
        {"csak olvashato lista", [] {
             write_file("k/top.top", SZAZTOL_TIZIG);
             chmod("k/top.top", 0444);
             chmod("k", 0777);
         }, true, false, 1, [] {
             EXPECT_EQ(read_file("k/top.top"), SZAZTOL_TIZIG);
             EXPECT_EQ(mod("k/top.top"), 0444u);
             EXPECT_EQ(lista_mappaban("k"), "top.top top.top.lock ");
         }},
        // The result waits beside the list for the lock's holder.
        {"foglalt zar", [&] {
             write_file("k/top.top", SZAZTOL_TIZIG);
             tartok.push_back(zarat_tart("k/top.top.lock"));
         }, false, true, 1, [] {
             EXPECT_EQ(read_file("k/top.top"), SZAZTOL_TIZIG);
             EXPECT_EQ(fuggok("k"), "UJ 85\n");
         }},
        {"foglalt, csak olvashato zarfajl", [&] {
             write_file("k/top.top", SZAZTOL_TIZIG);
             chmod("k/top.top", 0666);
             chmod("k", 0777);
             tartok.push_back(zarat_tart("k/top.top.lock"));
             chmod("k/top.top.lock", 0444);
         }, true, true, 1, [] {
             EXPECT_EQ(read_file("k/top.top"), SZAZTOL_TIZIG);
             EXPECT_EQ(fuggok("k"), "UJ 85\n");
             EXPECT_EQ(mod(zar_fuggok("k/top.top").at(0)), 0666u) << "the list's own mode";
         }},
        // No pending result can be left in a folder this user may not write.
        {"foglalt zar csak olvashato mappaban", [&] {
             write_file("k/top.top", SZAZTOL_TIZIG);
             chmod("k/top.top", 0666);
             tartok.push_back(zarat_tart("k/top.top.lock"));
             chmod("k", 0555);
         }, true, true, 1, [] {
             EXPECT_EQ(read_file("k/top.top"), UJ_85_UTAN);
             EXPECT_EQ(lista_mappaban("k"), "top.top top.top.lock ");
         }},
        {"FIFO a lista helyen", [] { ASSERT_EQ(mkfifo("k/top.top", 0666), 0); }, false, false, 1,
         [] {
             struct stat st;
             ASSERT_EQ(lstat("k/top.top", &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
             EXPECT_EQ(lista_mappaban("k"), "top.top ") << "no lock beside something that is no list";
         }},
        {"FIFO a zar helyen", [] {
             write_file("k/top.top", SZAZTOL_TIZIG);
             ASSERT_EQ(mkfifo("k/top.top.lock", 0666), 0);
         }, false, true, 1, [] { EXPECT_EQ(read_file("k/top.top"), UJ_85_UTAN); }},
        {"masik felhasznalo linkje a lista helyen", [] {
             if (!masik_felhasznalo_lehet())
                 return;
             write_file("k/sajat", "titok\n");
             ASSERT_EQ(chown("k/sajat", 65534, 65534), 0);
             chmod("k/sajat", 0600);
             ASSERT_EQ(symlink("sajat", "k/top.top"), 0);
             ASSERT_EQ(lchown("k/top.top", MASIK_FELHASZNALO, MASIK_FELHASZNALO), 0);
         }, true, false, 1, [] {
             EXPECT_EQ(read_file("k/sajat"), "titok\n");
             EXPECT_EQ(lista_mappaban("k"), "sajat top.top ");
         }},
        {"masik felhasznalo linkje a zar helyen", [] {
             if (!masik_felhasznalo_lehet())
                 return;
             write_file("k/top.top", SZAZTOL_TIZIG);
             chmod("k/top.top", 0666);
             ASSERT_EQ(symlink("ultetett", "k/top.top.lock"), 0);
             ASSERT_EQ(lchown("k/top.top.lock", MASIK_FELHASZNALO, MASIK_FELHASZNALO), 0);
         }, true, true, 1, [] {
             EXPECT_EQ(read_file("k/top.top"), UJ_85_UTAN);
             EXPECT_EQ(lista_mappaban("k"), "top.top top.top.lock ") << "nothing made through the link";
         }},
        // A player who may make files in the folder but not write the list
        // cannot put a result into it through a pending file.
        {"idegen fuggo eredmeny", [] {
             if (!masik_felhasznalo_lehet())
                 return;
             write_file("k/top.top", SZAZTOL_TIZIG);
             chmod("k/top.top", 0644);
             write_file("k/top.top.pending-Hamis1", "CSALO 999\n");
             ASSERT_EQ(chown("k/top.top.pending-Hamis1", MASIK_FELHASZNALO, MASIK_CSOPORT), 0);
         }, false, true, 0, [] {
             EXPECT_EQ(read_file("k/top.top"), UJ_85_UTAN);
             EXPECT_EQ(lista_mappaban("k"), "top.top top.top.lock top.top.pending-Hamis1 ");
         }},
        {"masik jatekos fuggo eredmenye egy mindenki altal irhato listaban", [] {
             if (!masik_felhasznalo_lehet())
                 return;
             write_file("k/top.top", SZAZTOL_TIZIG);
             chmod("k/top.top", 0666);
             write_file("k/top.top.pending-Masik1", "MASIK 45\n");
             ASSERT_EQ(chown("k/top.top.pending-Masik1", MASIK_FELHASZNALO, MASIK_CSOPORT), 0);
         }, false, true, 0, [] {
             EXPECT_EQ(read_file("k/top.top"),
                       "A 100\nB 90\nUJ 85\nD 70\nE 60\nF 50\nMASIK 45\nH 30\nI 20\nJ 10\n");
             EXPECT_EQ(lista_mappaban("k"), "top.top top.top.lock ");
         }},
        {"a lista tulajdonosa es csoportja marad", [] {
             if (!masik_felhasznalo_lehet())
                 return;
             write_file("k/top.top", SZAZTOL_TIZIG);
             ASSERT_EQ(chown("k/top.top", MASIK_FELHASZNALO, MASIK_CSOPORT), 0);
             chmod("k/top.top", 0664);
         }, false, true, 0, [] {
             struct stat st;
             ASSERT_EQ(stat("k/top.top", &st), 0);
             EXPECT_EQ(st.st_uid, MASIK_FELHASZNALO);
             EXPECT_EQ(st.st_gid, MASIK_CSOPORT);
             EXPECT_EQ(st.st_mode & 07777, 0664u);
             EXPECT_EQ(read_file("k/top.top"), UJ_85_UTAN);
         }},
        {"masik tulajdonos, a jatekos csoportja", [] {
             if (!masik_felhasznalo_lehet())
                 return;
             write_file("k/top.top", SZAZTOL_TIZIG);
             ASSERT_EQ(chown("k/top.top", MASIK_FELHASZNALO, getgid()), 0);
             chmod("k/top.top", 0664);
         }, false, true, 0, [] {
             struct stat st;
             ASSERT_EQ(stat("k/top.top", &st), 0);
             EXPECT_EQ(st.st_uid, MASIK_FELHASZNALO);
             EXPECT_EQ(st.st_gid, getgid());
             EXPECT_EQ(read_file("k/top.top"), UJ_85_UTAN);
         }},
        {"link egy FIFO-ra", [] {
             ASSERT_EQ(mkfifo("k/cso", 0666), 0);
             ASSERT_EQ(symlink("cso", "k/top.top"), 0);
         }, false, false, 1, [] {
             struct stat st;
             ASSERT_EQ(lstat("k/cso", &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
             ASSERT_EQ(lstat("k/top.top", &st), 0);
             EXPECT_TRUE(S_ISLNK(st.st_mode));
         }},
        {"uj lista az umask szerint, a regi megtartja a modjat", [] {
             write_file("k/regi.top", SZAZTOL_TIZIG);
             chmod("k/regi.top", 0604);
         }, false, true, 0, [] {
             EXPECT_EQ(mod("k/top.top"), 0640u);
             EXPECT_EQ(mod("k/regi.top"), 0604u);
         }},
        {"ottmaradt ideiglenes fajlok", [&] {
             write_file("k/top.top", SZAZTOL_TIZIG);
             write_file("k/top.top.tmp-AbC123", "A 1\n");
             write_file("k/top.top.tmp-Zz9Zz9", "A 1\n");
             write_file("k/top.top.tmp-toolong", "A 1\n");
             write_file("k/top.top.backup", "A 1\n");
             write_file("k/masik.top.tmp-AbC123", "A 1\n");
             tartok.push_back(zarat_tart("k/top.top.tmp-Held00")); // a live writer's
         }, false, true, 0, [] {
             EXPECT_EQ(read_file("k/top.top"), UJ_85_UTAN);
             EXPECT_EQ(lista_mappaban("k"), "masik.top.tmp-AbC123 top.top top.top.backup "
                                            "top.top.lock top.top.tmp-Held00 "
                                            "top.top.tmp-toolong ");
         }},
    };
    chmod(folder.c_str(), 0755); // "nobody" must reach the folders below
    for (const Eset &e : esetek) {
        ASSERT_TRUE(remove_tree("k"));
        ASSERT_EQ(mkdir("k", 0777), 0);
        chmod("k", 0777);
        kihagyas_oka.clear();
        e.keszit();
        if (!kihagyas_oka.empty()) {
            std::printf("skipped row \"%s\": %s\n", e.nev, kihagyas_oka.c_str());
            continue;
        }
        const bool umask_sor = std::string(e.nev).find("umask") != std::string::npos;
        testing::internal::CaptureStderr();
        const int allapot = kulon_folyamatban(e.jogok_nelkul, [&] {
            if (umask_sor) {
                umask(027);
                return toplista_frissit("k/top.top", "UJ", 85) &&
                       toplista_frissit("k/regi.top", "UJ", 85);
            }
            return toplista_frissit("k/top.top", "UJ", 85);
        });
        const std::string hiba = testing::internal::GetCapturedStderr();
        for (pid_t p : tartok) {
            kill(p, SIGKILL);
            waitpid(p, nullptr, 0);
        }
        tartok.clear();
        EXPECT_EQ(allapot, e.siker ? 0 : 1) << e.nev << "; standard error:\n" << hiba;
        EXPECT_EQ(static_cast<int>(std::count(hiba.begin(), hiba.end(), '\n')), e.hibasorok)
            << e.nev << ":\n" << hiba;
        SCOPED_TRACE(e.nev);
        e.ellenoriz();
    }
    EXPECT_TRUE(remove_tree("k"));
}

// A writer killed in the middle leaves its temporary file; the next write
// under the lock removes every such leftover.
TEST_F(Toplistafajl, MegoltIrokMaradekaiElmennek)
{
    Toplista t;
    write_file("top.top", SZAZTOL_TIZIG);
    toplista_olvas("top.top", t);
    int maradt = 0;
    for (int kor = 0; kor < 30 && maradt < 3; kor++) {
        const pid_t gyerek = fork();
        ASSERT_GE(gyerek, 0);
        if (gyerek == 0) {
            if (std::freopen("/dev/null", "w", stderr) == nullptr)
                _exit(2);
            for (;;)
                toplista_ir("top.top", t);
        }
        usleep(1000 + (kor * 797) % 9000);
        kill(gyerek, SIGKILL);
        waitpid(gyerek, nullptr, 0);
        maradt = count_matching_names(".", "top.top.tmp-??????") >= 3 ? 3 : 0;
    }
    // Leftovers are made by hand when the kills happened to miss every write.
    for (const char *n : {"top.top.tmp-aaaaaa", "top.top.tmp-bbbbbb", "top.top.tmp-cccccc"})
        write_file(n, "half");
    ASSERT_TRUE(toplista_frissit("top.top", "UJ", 85));
    EXPECT_EQ(lista_mappaban("."), "top.top top.top.lock ");
}

// A write that finds another writer's list where it read its own puts its
// text in place, but hands back what it displaced, and so does one that
// expected no file and finds one.
TEST_F(Toplistafajl, CsereMegmondjaHaMasIrtKozben)
{
    write_file("top.top", "MAS 5\n");
    Elvart elvart{true, "REGI 1\n"};
    std::string mas;
    EXPECT_EQ(fajl_csere("a lista", "top.top", "top.top", "UJ 2\n", &elvart, &mas), Csere::VALTOZOTT);
    EXPECT_EQ(mas, "MAS 5\n");
    EXPECT_EQ(read_file("top.top"), "UJ 2\n");
    EXPECT_EQ(elvart.tartalom, "UJ 2\n");
    EXPECT_EQ(fajl_csere("a lista", "top.top", "top.top", "UJ 3\n", &elvart, &mas), Csere::KESZ);
    EXPECT_EQ(read_file("top.top"), "UJ 3\n");

    Elvart nincs{false, ""};
    EXPECT_EQ(fajl_csere("a lista", "top.top", "top.top", "UJ 4\n", &nincs, &mas), Csere::VALTOZOTT);
    EXPECT_EQ(mas, "UJ 3\n");
    EXPECT_EQ(lista_mappaban("."), "top.top ");
}

// A copy that finds the lock held for too long leaves its result beside the
// list; whoever takes the lock next enters it, before its own.
TEST_F(Toplistafajl, FoglaltZarEredmenyeKesobbBekerul)
{
    write_file("top.top", SZAZTOL_TIZIG);
    const pid_t tarto = zarat_tart("top.top.lock");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(toplista_frissit("top.top", "UJ", 85));
    EXPECT_TRUE(toplista_frissit("top.top", "UJABB", 95));
    const std::string hiba = testing::internal::GetCapturedStderr();
    kill(tarto, SIGKILL);
    waitpid(tarto, nullptr, 0);
    EXPECT_EQ(std::count(hiba.begin(), hiba.end(), '\n'), 2) << hiba;
    EXPECT_EQ(read_file("top.top"), SZAZTOL_TIZIG);
    EXPECT_EQ(fuggok("."), "UJ 85\nUJABB 95\n");

    ASSERT_TRUE(toplista_frissit("top.top", "MASIK", 45));
    EXPECT_EQ(read_file("top.top"),
              "A 100\nUJABB 95\nUJ 85\nD 70\nE 60\nF 50\nMASIK 45\nH 30\nI 20\nJ 10\n");
    EXPECT_EQ(lista_mappaban("."), "top.top top.top.lock ");
}

// A file system (or kernel) without renameat2 answers EINVAL: a result that
// waits for a held lock still lands (by a hard link), and the next update
// still takes it in (by a plain rename under the lock). A child process runs
// each update with renameat2 refused by a seccomp filter, as such a system
// would refuse it.
TEST_F(Toplistafajl, WithoutRenameat2ResultsStillLand)
{
    const auto frissit_renameat2_nelkul = [](const char *nev, int pont) {
        std::fflush(stderr);
        const pid_t p = fork();
        if (p == 0) {
            sock_filter szuro[] = {
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 0, 1),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EINVAL & SECCOMP_RET_DATA)),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            };
            sock_fprog program{static_cast<unsigned short>(sizeof szuro / sizeof szuro[0]), szuro};
            if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
                _exit(3);
            _exit(toplista_frissit("top.top", nev, pont) ? 0 : 1);
        }
        int allapot = -1;
        if (p > 0)
            waitpid(p, &allapot, 0);
        return allapot;
    };
    write_file("top.top", SZAZTOL_TIZIG);
    const pid_t tarto = zarat_tart("top.top.lock");
    testing::internal::CaptureStderr();
    const int varakozo = frissit_renameat2_nelkul("UJ", 85);
    const std::string hiba = testing::internal::GetCapturedStderr();
    kill(tarto, SIGKILL);
    waitpid(tarto, nullptr, 0);
    EXPECT_EQ(varakozo, 0) << "exit status 1: the waiting result was reported lost; 3: no seccomp here\n" << hiba;
    EXPECT_EQ(fuggok("."), "UJ 85\n");

    EXPECT_EQ(frissit_renameat2_nelkul("MASIK", 45), 0);
    EXPECT_EQ(read_file("top.top"),
              "A 100\nB 90\nUJ 85\nD 70\nE 60\nF 50\nMASIK 45\nH 30\nI 20\nJ 10\n");
    EXPECT_EQ(lista_mappaban("."), "top.top top.top.lock ");
}

// A lock that is no regular file is refused, and the descriptor opened to
// find that out is not left open: the game may refuse it at every win.
TEST_F(Toplistafajl, ElutasitottZarNemMaradNyitva)
{
    struct Eset {
        const char *nev;
        std::function<int()> keszit;
    };
    const Eset esetek[] = {
        {"FIFO", [] { return mkfifo("top.top.lock", 0666); }},
        {"mappa", [] { return mkdir("top.top.lock", 0755); }},
    };
    for (const Eset &e : esetek) {
        ASSERT_TRUE(remove_tree("top.top.lock"));
        ASSERT_EQ(e.keszit(), 0) << e.nev;
        const int elotte = open_descriptors();
        testing::internal::CaptureStderr();
        Zar z;
        EXPECT_EQ(zar_var("a toplista", "top.top", z, 0), ZarAllapot::NINCS) << e.nev;
        const std::string hiba = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(hiba.begin(), hiba.end(), '\n'), 1) << e.nev << ": " << hiba;
        EXPECT_EQ(open_descriptors(), elotte) << e.nev;
    }
    ASSERT_TRUE(remove_tree("top.top.lock"));
}

// Started with standard input closed, the lock may get descriptor 0: it is
// still let go, so the next update takes it at once.
TEST_F(Toplistafajl, ZarNullasLeiroval)
{
    const pid_t p = fork();
    ASSERT_GE(p, 0);
    if (p == 0) {
        close(0);
        {
            Zar z;
            if (zar_var("a toplista", "top.top", z, 0) != ZarAllapot::ZARVA || z.fd != 0)
                _exit(2);
        }
        Zar z2;
        _exit(zar_var("a toplista", "top.top", z2, 0) == ZarAllapot::ZARVA ? 0 : 1);
    }
    int allapot = 0;
    ASSERT_EQ(waitpid(p, &allapot, 0), p);
    ASSERT_TRUE(WIFEXITED(allapot));
    EXPECT_EQ(WEXITSTATUS(allapot), 0) << "2: the lock did not get descriptor 0; 1: it was not let go";
}

// Started with standard input closed, whatever the write opens gets
// descriptor 0 in turn: the lock, or, where the lock is refused (a folder in
// its place), the list itself. Nothing is left open afterwards.
TEST_F(Toplistafajl, WriteWithStandardInputClosedLeavesNothingOpen)
{
    write_file("top.top", SZAZTOL_TIZIG);
    for (const bool zar : {true, false}) {
        ASSERT_TRUE(remove_tree("top.top.lock"));
        if (!zar) {
            ASSERT_EQ(mkdir("top.top.lock", 0755), 0);
        }
        std::fflush(stderr);
        const pid_t p = fork();
        ASSERT_GE(p, 0);
        if (p == 0) {
            close(0);
            const bool jo = toplista_frissit("top.top", zar ? "UJ" : "UJABB", zar ? 85 : 95);
            _exit(!jo ? 2 : (fcntl(0, F_GETFD) != -1 ? 1 : 0));
        }
        int allapot = 0;
        ASSERT_EQ(waitpid(p, &allapot, 0), p);
        ASSERT_TRUE(WIFEXITED(allapot));
        EXPECT_EQ(WEXITSTATUS(allapot), 0)
            << (zar ? "with the lock" : "with the lock refused") << ": 2: not written; 1: descriptor 0 left open";
    }
    EXPECT_EQ(read_file("top.top"), "A 100\nUJABB 95\nUJ 85\nD 70\nE 60\nF 50\nG 40\nH 30\nI 20\nJ 10\n");
    ASSERT_TRUE(remove_tree("top.top.lock"));
}

// Writing a whole list follows the same rule as an update: another user's
// link at the list's place is not followed, and the write says it failed.
TEST_F(Toplistafajl, IrasMasikFelhasznaloLinkjenKeresztul)
{
    if (!masik_felhasznalo_lehet())
        GTEST_SKIP() << kihagyas_oka;
    ASSERT_TRUE(remove_tree("k"));
    ASSERT_EQ(mkdir("k", 0777), 0);
    write_file("k/sajat", "titok\n");
    ASSERT_EQ(symlink("sajat", "k/top.top"), 0);
    ASSERT_EQ(lchown("k/top.top", MASIK_FELHASZNALO, MASIK_FELHASZNALO), 0);
    Toplista t;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(toplista_ir("k/top.top", t));
    const std::string hiba = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(hiba.begin(), hiba.end(), '\n'), 1) << hiba;
    EXPECT_EQ(read_file("k/sajat"), "titok\n");
    ASSERT_TRUE(remove_tree("k"));
}

// ---- A list shared with other players ---------------------------------------------

namespace {

// A win of "UJ" with 85 over SZAZTOL_TIZIG, and nothing else.
const char *const CSAK_UJ_85 = "A 100\nB 90\nUJ 85\nD 70\nE 60\nF 50\nG 40\nH 30\nI 20\nJ 10\n";

// The ten entries a list's text gives, read without a file.
std::vector<Bejegyzes> bejegyzesek_szovegbol(const std::string &szoveg)
{
    std::FILE *f = fmemopen(const_cast<char *>(szoveg.data()), szoveg.size(), "r");
    Toplista t;
    toplista_olvas_fajlbol(f, t);
    std::fclose(f);
    return bejegyzesek(t);
}

// Folder "k" sticky and open to all, a list all may write, and another
// user's waiting result "MASIK 45" in it.
void masik_fuggoje_ragados_mappaban()
{
    chmod("k", 01777);
    write_file("k/top.top", SZAZTOL_TIZIG);
    chmod("k/top.top", 0666);
    write_file("k/top.top.pending-Masik1", "MASIK 45\n");
    chmod("k/top.top.pending-Masik1", 0666);
    ASSERT_EQ(chown("k/top.top.pending-Masik1", MASIK_FELHASZNALO, MASIK_CSOPORT), 0);
}

// Gives `ut` the modification time `mp` seconds after the epoch.
void mtime(const std::string &ut, long mp)
{
    const timespec t[2] = {{mp, 0}, {mp, 0}};
    utimensat(AT_FDCWD, ut.c_str(), t, AT_SYMLINK_NOFOLLOW);
}

} // namespace

// A link whose target is as long as a link's target can be (4,095 bytes) is
// followed like any other of the player's own. (No file can be made beside
// a name that long, so it is only read.)
TEST_F(Toplistafajl, LongestLinkTargetIsFollowed)
{
    write_file("t", SZAZTOL_TIZIG);
    std::string cel;
    for (int i = 0; i < 2047; i++)
        cel += "./";
    cel += "t";
    ASSERT_EQ(cel.size(), 4095u);
    ASSERT_EQ(symlink(cel.c_str(), "top.top"), 0) << std::strerror(errno);
    Toplista t;
    toplista_olvas("top.top", t);
    EXPECT_EQ(bejegyzesek(t), bejegyzesek_szovegbol(SZAZTOL_TIZIG));
}

// Files that other players leave beside the list, each row a win of 85 by
// the player in folder "k". Rows that need another user id than the test's
// own skip as an ordinary user.
TEST_F(Toplistafajl, MasJatekosokFajljai)
{
    struct Eset {
        const char *nev;
        bool masik_felhasznalo;          // needs root: files of another uid
        bool jogok_nelkul;               // the win runs as "nobody"
        std::function<void()> keszit;
        bool siker;                      // toplista_frissit's result
        int hibasorok;
        std::function<void()> ellenoriz;
    };
    const Eset esetek[] = {
        // A second name of a private file: never read, never touched.
        {"ket nevu fuggo eredmeny", false, false, [] {
             write_file("k/top.top", SZAZTOL_TIZIG);
             write_file("k/titok", "PIN 4821\n");
             chmod("k/titok", 0600);
             ASSERT_EQ(link("k/titok", "k/top.top.pending-Titok1"), 0);
         }, true, 1, [] {
             EXPECT_EQ(read_file("k/top.top"), CSAK_UJ_85);
             EXPECT_EQ(read_file("k/titok"), "PIN 4821\n");
             EXPECT_EQ(read_file("k/top.top.pending-Titok1"), "PIN 4821\n");
         }},
        {"ket nevu lista", false, false, [] {
             write_file("k/masik", SZAZTOL_TIZIG);
             ASSERT_EQ(link("k/masik", "k/top.top"), 0);
         }, false, 1, [] {
             Toplista t;
             toplista_olvas("k/top.top", t);
             EXPECT_EQ(bejegyzesek(t), bejegyzesek_szovegbol("")) << "read as a missing list";
             EXPECT_EQ(read_file("k/masik"), SZAZTOL_TIZIG);
             EXPECT_EQ(lista_mappaban("k"), "masik top.top ") << "nothing made beside it";
         }},
        // In a sticky folder "nobody" may not remove another user's file: it
        // is neither entered (it would be entered at every win) nor emptied.
        {"nem torolheto fuggo eredmeny", true, true, masik_fuggoje_ragados_mappaban, true, 0, [] {
             EXPECT_EQ(read_file("k/top.top"), CSAK_UJ_85);
             EXPECT_EQ(read_file("k/top.top.pending-Masik1"), "MASIK 45\n");
         }},
        // Root may remove anything, also in another user's sticky folder:
        // another user's result is entered, and its file goes.
        {"root mas ragados mappajaban", true, false, [] {
             masik_fuggoje_ragados_mappaban();
             ASSERT_EQ(chown("k", MASIK_FELHASZNALO, MASIK_CSOPORT), 0);
         }, true, 0, [] {
             EXPECT_EQ(read_file("k/top.top"), "A 100\nB 90\nUJ 85\nD 70\nE 60\nF 50\nMASIK 45\nH 30\nI 20\nJ 10\n");
             EXPECT_EQ(lista_mappaban("k"), "top.top top.top.lock ");
         }},
        // A new lock may be opened only by those who may write the list.
        {"uj zar a lista iroinak", false, false, [] {
             write_file("k/top.top", SZAZTOL_TIZIG);
             chmod("k/top.top", 0664);
         }, true, 0, [] {
             EXPECT_EQ(mod("k/top.top.lock"), 0660u);
             EXPECT_EQ(read_file("k/top.top"), CSAK_UJ_85);
         }},
        // A lock of a user who may not write the list (who could hold it) is
        // not waited on: the list is written without it.
        {"idegen zar", true, false, [] {
             write_file("k/top.top", SZAZTOL_TIZIG);
             chmod("k/top.top", 0644);
             write_file("k/top.top.lock", "");
             chmod("k/top.top.lock", 0600);
             ASSERT_EQ(chown("k/top.top.lock", MASIK_FELHASZNALO, MASIK_CSOPORT), 0);
         }, true, 1, [] { EXPECT_EQ(read_file("k/top.top"), CSAK_UJ_85); }},
        // A lock of the player's own from before (0644) is mended, not refused.
        {"sajat regi zar", false, false, [] {
             write_file("k/top.top", SZAZTOL_TIZIG);
             chmod("k/top.top", 0664);
             write_file("k/top.top.lock", "");
             chmod("k/top.top.lock", 0644);
         }, true, 0, [] {
             EXPECT_EQ(mod("k/top.top.lock"), 0660u);
             EXPECT_EQ(read_file("k/top.top"), CSAK_UJ_85);
         }},
        {"mindenki altal nyithato zar", true, false, [] {
             write_file("k/top.top", SZAZTOL_TIZIG);
             chmod("k/top.top", 0664);
             write_file("k/top.top.lock", "");
             chmod("k/top.top.lock", 0644);
             ASSERT_EQ(chown("k/top.top.lock", MASIK_FELHASZNALO, getgid()), 0);
         }, true, 1, [] { EXPECT_EQ(read_file("k/top.top"), CSAK_UJ_85); }},
    };
    chmod(folder.c_str(), 0755);
    for (const Eset &e : esetek) {
        if (e.masik_felhasznalo && geteuid() != 0) {
            std::printf("%s: skipped, files of another user need root\n", e.nev);
            continue;
        }
        ASSERT_TRUE(remove_tree("k"));
        ASSERT_EQ(mkdir("k", 0777), 0);
        chmod("k", 0777);
        e.keszit();
        testing::internal::CaptureStderr();
        const int allapot = kulon_folyamatban(e.jogok_nelkul, [] { return toplista_frissit("k/top.top", "UJ", 85); });
        const std::string hiba = testing::internal::GetCapturedStderr();
        SCOPED_TRACE(e.nev);
        EXPECT_EQ(static_cast<int>(std::count(hiba.begin(), hiba.end(), '\n')), e.hibasorok) << hiba;
        EXPECT_EQ(allapot, e.siker ? 0 : 1) << hiba;
        e.ellenoriz();
    }
    EXPECT_TRUE(remove_tree("k"));
}

// A win looks at FUGGO_DB pending files at most: the oldest of those that
// count, whatever order the folder lists them in. Empty ones do not count.
TEST_F(Toplistafajl, FuggokKozulALegregebbiek)
{
    write_file("top.top", SZAZTOL_TIZIG);
    const int db = FUGGO_DB + 8;
    std::vector<std::string> vart;
    for (int i = 0; i < db; i++) {
        // Made newest first, so that the folder's order is not the age's.
        char nev[32];
        std::snprintf(nev, sizeof nev, "top.top.pending-Kor%03d", db - 1 - i);
        write_file(nev, "X 1\n");
        mtime(nev, 1000000 + db - 1 - i);
    }
    for (int i = 0; i < FUGGO_DB; i++) {
        char nev[32];
        std::snprintf(nev, sizeof nev, "./top.top.pending-Kor%03d", i);
        vart.push_back(nev);
    }
    write_file("top.top.pending-Ures00", "");
    mtime("top.top.pending-Ures00", 1);
    EXPECT_EQ(zar_fuggok("./top.top"), vart);
}

// Within one second the nanoseconds decide which is older; only the very
// same moment falls back to the names.
TEST_F(Toplistafajl, PendingFilesOfOneSecondInTheirOrder)
{
    const struct {
        const char *nev;
        long ns;
    } fajlok[] = {{"top.top.pending-Aaaaaa", 900}, {"top.top.pending-Bbbbbb", 100},
                  {"top.top.pending-Cccccc", 500}, {"top.top.pending-Dddddd", 500}};
    for (const auto &f : fajlok) {
        write_file(f.nev, "X 1\n");
        const timespec t[2] = {{1000000, f.ns}, {1000000, f.ns}};
        ASSERT_EQ(utimensat(AT_FDCWD, f.nev, t, 0), 0);
    }
    EXPECT_EQ(zar_fuggok("./top.top"),
              (std::vector<std::string>{"./top.top.pending-Bbbbbb", "./top.top.pending-Cccccc",
                                        "./top.top.pending-Dddddd", "./top.top.pending-Aaaaaa"}));
}

// Without a list there is no writer to follow: a new lock gets the mode
// the umask leaves of 0666, as any new file of the player's.
TEST_F(Toplistafajl, NewLockWithoutAListTakesTheUmasksMode)
{
    const mode_t elotte = umask(022);
    for (const mode_t maszk : {022, 002, 077}) {
        umask(maszk);
        ASSERT_TRUE(remove_tree("top.top.lock"));
        {
            Zar z;
            ASSERT_EQ(zar_var("a toplista", "top.top", z, 0), ZarAllapot::ZARVA);
        }
        EXPECT_EQ(mod("top.top.lock"), 0666u & ~maszk) << std::oct << maszk;
    }
    umask(elotte);
    ASSERT_TRUE(remove_tree("top.top.lock"));
}

// Whether a user may write a list comes from the user database: "nobody"
// by its own group, where the list's group may write it.
TEST_F(Toplistafajl, ListWritersByTheUserDatabase)
{
    const passwd *pw = getpwnam("nobody");
    if (!pw)
        GTEST_SKIP() << "no user \"nobody\" in the user database";
    struct Eset {
        gid_t csoport;
        mode_t mod;
        bool irhatja;
    };
    const Eset esetek[] = {
        {pw->pw_gid, 0664, true},          // its own group may write
        {pw->pw_gid, 0644, false},         // its group may only read
        {MASIK_CSOPORT, 0664, false},      // a group it is not in
        {MASIK_CSOPORT, 0666, true},       // everybody may write
    };
    for (const Eset &e : esetek) {
        struct stat lista {};
        lista.st_uid = MASIK_FELHASZNALO;
        lista.st_gid = e.csoport;
        lista.st_mode = S_IFREG | e.mod;
        EXPECT_EQ(lista_irhatja(pw->pw_uid, lista), e.irhatja) << e.csoport << " " << std::oct << e.mod;
    }
}

// A lock let go within the wait is waited for: the result goes into the
// list, not beside it. The wait sleeps between its tries.
TEST_F(Toplistafajl, ALockLetGoWithinTheWaitIsWaitedForAsleep)
{
    write_file("top.top", SZAZTOL_TIZIG);
    int kesz[2];
    ASSERT_EQ(pipe(kesz), 0);
    const pid_t tarto = fork();
    ASSERT_GE(tarto, 0);
    if (tarto == 0) {
        const int fd = open("top.top.lock", O_RDWR | O_CREAT, 0644);
        flock(fd, LOCK_EX);
        (void)!write(kesz[1], "x", 1);
        usleep(400 * 1000);
        _exit(0); // the lock goes with the process
    }
    char c;
    ASSERT_EQ(read(kesz[0], &c, 1), 1);
    close(kesz[0]);
    close(kesz[1]);
    rusage elotte, utana;
    getrusage(RUSAGE_CHILDREN, &elotte);
    const auto t0 = std::chrono::steady_clock::now();
    const int allapot = kulon_folyamatban(false, [] { return toplista_frissit("top.top", "UJ", 85); });
    const double fal_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    getrusage(RUSAGE_CHILDREN, &utana);
    waitpid(tarto, nullptr, 0);
    EXPECT_EQ(allapot, 0);
    EXPECT_EQ(read_file("top.top"), UJ_85_UTAN);
    EXPECT_EQ(fuggok("."), "") << "the result was left beside the list";
    // Each try that finds the lock taken sleeps once: a few dozen sleeps,
    // at most one every 5 ms of the measured wait, not thousands.
    const long alvasok = utana.ru_nvcsw - elotte.ru_nvcsw;
    EXPECT_LT(alvasok, fal_ms / 5) << "the wait of " << fal_ms << " ms slept " << alvasok << " times";
    ASSERT_TRUE(remove_tree("top.top.lock"));
}

// A result left waiting is shown on the top list at once, in its place, but
// the list is not written while another copy holds the lock; it is entered
// as soon as the lock is free, by a copy that merely starts.
TEST_F(Toplistafajl, VarakozoEredmenyLathatoEsHamarBekerul)
{
    write_file("top.top", SZAZTOL_TIZIG);
    toplista_fuggok_beirasa("top.top");
    EXPECT_EQ(lista_mappaban("."), "top.top ") << "no lock made with nothing waiting";
    const pid_t tarto = zarat_tart("top.top.lock");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(toplista_frissit("top.top", "UJ", 85));
    testing::internal::GetCapturedStderr();
    Toplista t;
    toplista_mutat("top.top", t);
    EXPECT_EQ(bejegyzesek(t), bejegyzesek_szovegbol(CSAK_UJ_85));
    EXPECT_EQ(read_file("top.top"), SZAZTOL_TIZIG);
    kill(tarto, SIGKILL);
    waitpid(tarto, nullptr, 0);
    toplista_fuggok_beirasa("top.top");
    EXPECT_EQ(read_file("top.top"), CSAK_UJ_85);
    EXPECT_EQ(lista_mappaban("."), "top.top top.top.lock ");
}

// Control characters in a name take the list's safe form ('_' for each),
// whichever way the name came: typed, from a waiting result (also as the
// top-list screen shows it before it is entered), or from the list itself.
TEST_F(Toplistafajl, ControlCharactersTakeTheSafeFormFromEverySource)
{
    struct Case {
        const char *label;
        const char *list;    // top.top before the win
        const char *pending; // a waiting result of the player's, or nullptr
        const char *typed;
        Bejegyzes first;     // the list's first entry after the win
    };
    const Case cases[] = {
        {"typed", "", nullptr, "A\x01" "B\x1b", {"A_B_", 500}},
        {"waiting result", "", "C\x02" "D 700\n", "ME", {"C_D", 700}},
        {"the list's own line", "E\x1f" "F 900\n", nullptr, "ME", {"E_F", 900}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        write_file("top.top", c.list);
        if (c.pending) {
            write_file("top.top.pending-Ctrl01", c.pending);
            // Shown placed while another copy holds the lock, before it is entered.
            const pid_t holder = zarat_tart("top.top.lock");
            Toplista shown;
            toplista_mutat("top.top", shown);
            kill(holder, SIGKILL);
            waitpid(holder, nullptr, 0);
            EXPECT_EQ(bejegyzesek(shown)[0], c.first) << "as the screen shows it";
            EXPECT_EQ(read_file("top.top"), c.list) << "not entered while the lock is held";
        }
        ASSERT_TRUE(toplista_frissit("top.top", c.typed, 500));
        const std::string file = read_file("top.top");
        EXPECT_EQ(olvas(file)[0], c.first);
        EXPECT_EQ(std::count_if(file.begin(), file.end(),
                                [](char ch) { return static_cast<unsigned char>(ch) < 32 && ch != '\n'; }),
                  0)
            << file;
        std::remove("top.top.pending-Ctrl01");
    }
}

namespace {

// Runs `lepes` in a child process as "nobody" with `csoport` as its only
// supplementary group (as the test's own user, with its groups, when not
// root). The child's exit status: 0 when `lepes` was true.
int nobody_csoporttal(gid_t csoport, const std::function<bool()> &lepes)
{
    const pid_t gyerek = fork();
    if (gyerek == 0) {
        alarm(20);
        if (geteuid() == 0 && (setgroups(1, &csoport) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        _exit(lepes() ? 0 : 1);
    }
    int allapot = 0;
    waitpid(gyerek, &allapot, 0);
    return WIFEXITED(allapot) ? WEXITSTATUS(allapot) : -1;
}

// A supplementary group of the user the writes run as ("nobody" in
// MASIK_CSOPORT as root; otherwise one of the test user's own), or -1.
gid_t kiegeszito_csoport()
{
    if (geteuid() == 0)
        return MASIK_CSOPORT;
    gid_t csoportok[64];
    const int n = getgroups(64, csoportok);
    for (int i = 0; i < n; i++)
        if (csoportok[i] != getegid())
            return csoportok[i];
    return static_cast<gid_t>(-1);
}

} // namespace

// The player's own lists, written as the player: one the player may not
// read is refused with one line and kept as it is (never replaced by a list
// of the new result alone); one whose group the player is in only as a
// supplementary group keeps that group when a win replaces it.
TEST_F(Toplistafajl, ThePlayersOwnListUnreadableOrInASupplementaryGroup)
{
    const gid_t csoport = kiegeszito_csoport();
    chmod(folder.c_str(), 0755); // "nobody" must reach the folder below
    ASSERT_EQ(mkdir("k", 0777), 0);
    chmod("k", 0777);
    const uid_t jatekos = geteuid() == 0 ? 65534 : geteuid();

    write_file("k/top.top", SZAZTOL_TIZIG);
    ASSERT_EQ(chown("k/top.top", jatekos, static_cast<gid_t>(-1)), 0);
    chmod("k/top.top", 0200);
    testing::internal::CaptureStderr();
    const int olvashatatlan =
        nobody_csoporttal(csoport, [] { return toplista_frissit("k/top.top", "UJ", 85); });
    const std::string hiba = testing::internal::GetCapturedStderr();
    EXPECT_EQ(olvashatatlan, 1) << hiba;
    EXPECT_EQ(std::count(hiba.begin(), hiba.end(), '\n'), 1) << hiba;
    EXPECT_EQ(mod("k/top.top"), 0200u);
    chmod("k/top.top", 0600);
    EXPECT_EQ(read_file("k/top.top"), SZAZTOL_TIZIG);
    ASSERT_TRUE(remove_tree("k/top.top"));

    if (csoport == static_cast<gid_t>(-1))
        GTEST_SKIP() << "the test's user is in no supplementary group";
    write_file("k/top.top", SZAZTOL_TIZIG);
    ASSERT_EQ(chown("k/top.top", jatekos, csoport), 0);
    chmod("k/top.top", 0664);
    const int csoportos =
        nobody_csoporttal(csoport, [] { return toplista_frissit("k/top.top", "UJ", 85); });
    EXPECT_EQ(csoportos, 0);
    struct stat st;
    ASSERT_EQ(stat("k/top.top", &st), 0);
    EXPECT_EQ(st.st_uid, jatekos);
    EXPECT_EQ(st.st_gid, csoport);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(read_file("k/top.top"), UJ_85_UTAN);
    EXPECT_TRUE(remove_tree("k"));
}
