// The secret word: the word list, the choice, the reveal rules and the word row.
#include "allegro_fixture.h"

#include "grafika.h"
#include "keyboard.h"
#include "word.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs beolvas and reports the word index that its seed must have picked:
// retried until the call starts and ends within one second.
std::string valasztas(int n, int *k)
{
    // A call that crosses a second boundary may have seeded with either second, so its word is
    // dropped and the list is read again.
    for (;;) {
        const std::time_t t0 = std::time(nullptr);
        beolvas();
        if (std::time(nullptr) != t0)
            continue;
        // Replays the draw: the same seed gives the same first rand(), reduced by n, the count
        // announced in the file rather than the number of words in it.
        std::srand(static_cast<unsigned>(t0));
        *k = std::rand() % n;
        return szo;
    }
}

// Fixture for tests that put a word straight into szo, without a word list, and look at the flags,
// the keys and the drawn row.
class Szo : public AllPicturesTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first so that the test pictures are in place when init_betuk runs.
        AllPicturesTest::SetUp();
        init_betuk();
    }
    // Starts a game on w. initszo comes last because it works from the word in szo and marks keys
    // as used; a longer w would be cut to fit the array.
    void uj_jatek(const char *w)
    {
        init_betuk();
        std::snprintf(szo, sizeof szo, "%s", w);
        initszo();
    }
    std::vector<int> flagek() const
    {
        // Copies only as many flags as the word has letters, so whatever lies behind them in tomb
        // never affects a comparison.
        return std::vector<int>(tomb, tomb + std::strlen(szo));
    }
};

// Reading the word list draws nothing: a folder holding szavak.txt is all it needs.
class Szolista : public ScratchFolderTest {};

// True if cell p is an empty red frame: two opposite corners and the middle of the bottom edge are
// red, a point inside is not. Cell 1 spans x 85 to 120 and y 85 to 120, and its right edge is the
// left edge of cell 2.
bool voros_keret(int p)
{
    const int xh = 50 + 35 * p;
    const int piros = makecol(255, 0, 0);
    return getpixel(vscreen, xh, 85) == piros && getpixel(vscreen, xh + 35, 120) == piros &&
           getpixel(vscreen, xh + 17, 120) == piros && getpixel(vscreen, xh + 17, 100) != piros;
}

// Samples the middle of cell p, for instance (207, 102) for p = 4, to be compared with the colour
// of a letter's test picture.
int cella(int p) { return getpixel(vscreen, 50 + 35 * p + 17, 85 + 17); }

} // namespace

TEST_F(Szolista, ValasztasIndexSzerintEsAListaVegenAzUtolso)
{
    struct Eset {
        const char *nev;
        std::string fajl;
        int n;
        std::vector<std::string> szavak;
    };
    const std::string leghosszabb(49, 'q'); // the longest word szo holds; 50 letters are refused
    // The BOM literals are closed before the text that follows because a hex escape swallows every
    // hex digit after it, and both 2 and a are hex digits.
    const Eset esetek[] = {
        {"egy szo", "1\nalma\n", 1, {"alma"}},
        {"49 betus szo", "1\n" + leghosszabb + "\n", 1, {leghosszabb}},
        {"pontos szam", "4\nalma\nkorte\nszilva\nbarack\n", 4, {"alma", "korte", "szilva", "barack"}},
        {"tul nagy szam", "1000\nalma\nkorte\n", 1000, {"alma", "korte"}},
        {"CRLF sorok", "3\r\nalma\r\nkorte\r\nmeggy\r\n", 3, {"alma", "korte", "meggy"}},
        {"nincs utolso sorvege", "2 alma korte", 2, {"alma", "korte"}},
        {"UTF-8 BOM az elejen", "\xef\xbb\xbf" "2\nalma\nkorte\n", 2, {"alma", "korte"}},
        {"BOM es CRLF", "\xef\xbb\xbf" "2\r\nalma\r\nkorte\r\n", 2, {"alma", "korte"}},
    };
    for (const Eset &e : esetek) {
        write_file("szavak.txt", e.fajl);
        for (int ismetles = 0; ismetles < 3; ismetles++) {
            int k;
            const std::string w = valasztas(e.n, &k);
            // An index beyond the list falls on its last word: with 1000 announced and two words
            // present, k = 0 gives alma and any other k gives korte.
            const std::size_t vart = std::min<std::size_t>(k, e.szavak.size() - 1);
            EXPECT_EQ(w, e.szavak[vart]) << e.nev << ", k = " << k;
        }
    }
}

TEST_F(Szolista, KetJatekEgyMasodpercenBelulUgyanaztASzotKapja)
{
    // 200 different words: "w" and the index written in letters.
    std::ostringstream lista;
    lista << "200\n";
    // Index 27 becomes "wbb" and 199 becomes "whr"; as no two words are alike, equal words mean
    // equal indexes.
    for (int i = 0; i < 200; i++)
        lista << "w" << static_cast<char>('a' + i / 26) << static_cast<char>('a' + i % 26) << "\n";
    write_file("szavak.txt", lista.str());
    for (;;) {
        const std::time_t t0 = std::time(nullptr);
        beolvas();
        // Kept as a copy, since the second beolvas overwrites szo.
        const std::string elso = szo;
        beolvas();
        if (std::time(nullptr) != t0)
            continue;
        EXPECT_EQ(elso, szo);
        break;
    }
}

TEST_F(Szolista, RosszListaUresSzotHagy)
{
    struct Eset {
        const char *nev;
        const char *tartalom; // nullptr: no file at all
        std::string hiba;     // standard error
    };
    // Eset stores only a pointer to its content, so these strings have to outlive the table.
    const std::string hosszu = "1\n" + std::string(10000, 'a') + "\n";
    const std::string negyvenkilenc_felett = "1\n" + std::string(50, 'b') + "\n";
    const std::string nyit = "akasztofa: szavak.txt cannot be opened\n";
    const std::string szam = "akasztofa: szavak.txt does not begin with a positive word count\n";
    const std::string nincs = "akasztofa: szavak.txt holds no usable word\n";
    // The whole of standard error is compared, so the count, the singular or plural and the
    // closing line all matter. The count is of words found, not announced: the binary case
    // announces 3 but holds a single run of bytes.
    const std::string egy_rossz = "akasztofa: szavak.txt holds 1 unusable word "
                                  "(only the letters a-z, at most 49 of them)\n" + nincs;
    const std::string ket_rossz = "akasztofa: szavak.txt holds 2 unusable words "
                                  "(only the letters a-z, at most 49 of them)\n" + nincs;
    const Eset esetek[] = {
        {"nincs fajl", nullptr, nyit},
        {"ures fajl", "", szam},
        {"nulla szo", "0\nalma\n", szam},
        {"negativ szam", "-3\nalma\n", szam},
        {"nem szam", "abc\nalma\n", szam},
        {"nincs szo", "5\n", nincs},
        {"ekezetes szo", "1\n\xc3\xa1rv\xc3\xadz\n", egy_rossz},
        {"nagybetus szo", "1\nALMA\n", egy_rossz},
        {"ket nagybetus szo", "2\nALMA\nKORTE\n", ket_rossz},
        {"10000 betus szo", hosszu.c_str(), egy_rossz},
        {"50 betus szo", negyvenkilenc_felett.c_str(), egy_rossz},
        {"binaris szemet", "3\n\x01\x02\xff\xfe\x80\n", egy_rossz},
        {"fel BOM", "\xef\xbb" "1\nalma\n", szam},
        {"BOM a szam utan", "1\n\xef\xbb\xbf" "alma\n", egy_rossz},
    };
    for (const Eset &e : esetek) {
        std::remove("szavak.txt");
        if (e.tartalom)
            write_file("szavak.txt", e.tartalom);
        // A word from an earlier game is planted, so an empty szo afterwards can only come from
        // beolvas clearing it.
        std::snprintf(szo, sizeof szo, "%s", "elozo");
        testing::internal::CaptureStderr();
        beolvas();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), e.hiba) << e.nev;
        EXPECT_STREQ(szo, "") << e.nev;
        EXPECT_EQ(nyeres(), 0) << e.nev << ": an empty word is no win";
    }
}

TEST_F(Szolista, CsakTeljesithetoSzoKerulJatekba)
{
    const std::string w49(49, 'k');
    write_file("szavak.txt", "6\nALMA\nk\xc3\xb6rte\n" + std::string(60, 'x') + "\nsz1lva\n" + w49 +
                              "\nmeggy\n");
    std::set<std::string> kapott;
    for (int i = 0; i < 30; i++) {
        int k;
        kapott.insert(valasztas(6, &k));
    }
    // Which of the two usable words comes up depends on the clock, so only membership is checked.
    for (const std::string &w : kapott)
        EXPECT_TRUE(w == w49 || w == "meggy") << w;
}

// The first and last letters are shown wherever they occur, and their keys count as used: kakas
// opens as k_k_s. A word with no other letters, such as abab, is won at once.
TEST_F(Szo, KezdetiFelfedes)
{
    struct Eset {
        const char *szo;
        std::vector<int> tomb;
        std::vector<int> hasznalt;
        bool kesz;
    };
    // The longest word the game takes: its flags end at the array's end.
    const std::string leghosszabb = "b" + std::string(SZO_MERET - 3, 'c') + "d";
    // The word has SZO_MERET - 1 letters, which with the terminating zero fills szo exactly.
    std::vector<int> leghosszabb_tomb(SZO_MERET - 1, 0);
    leghosszabb_tomb.front() = leghosszabb_tomb.back() = 1;
    const Eset esetek[] = {
        {leghosszabb.c_str(), leghosszabb_tomb, {'b', 'd'}, false},
        {"alma", {1, 0, 0, 1}, {'a'}, false},
        {"kakas", {1, 0, 1, 0, 1}, {'k', 's'}, false},
        {"a", {1}, {'a'}, true},
        {"ab", {1, 1}, {'a', 'b'}, true},
        {"abab", {1, 1, 1, 1}, {'a', 'b'}, true},
        {"abba", {1, 0, 0, 1}, {'a'}, false},
        {"kutya", {1, 0, 0, 0, 1}, {'k', 'a'}, false},
    };
    for (const Eset &e : esetek) {
        // Whatever an earlier game left in the flags.
        for (int &t : tomb)
            t = 1;
        uj_jatek(e.szo);
        EXPECT_EQ(flagek(), e.tomb) << e.szo;
        // All plain keys are checked, so a key left used by the previous word would show up as
        // well.
        for (int i = 0; i < SIMA_BETUK; i++) {
            const bool hasznalt =
                std::find(e.hasznalt.begin(), e.hasznalt.end(), 'a' + i) != e.hasznalt.end();
            EXPECT_EQ(x[i].allapot, hasznalt ? HASZNALT : SZABAD) << e.szo << " key " << i;
        }
        EXPECT_EQ(nyeres(), e.kesz ? 1 : 0) << e.szo;
    }
}

TEST_F(Szo, SzosorAlmaEsKutyaUtana)
{
    uj_jatek("alma");
    clear_bitmap(vscreen);
    ki();
    kiirszo();
    const int a_hasznalt = test_colour("a2.bmp");
    EXPECT_EQ(cella(0), a_hasznalt);
    EXPECT_TRUE(voros_keret(1));
    EXPECT_TRUE(voros_keret(2));
    EXPECT_EQ(cella(3), a_hasznalt);

    // Cell 3 showed a letter in alma and must be a frame in kutya, which proves that the old flags
    // are gone.
    uj_jatek("kutya");
    clear_bitmap(vscreen);
    ki();
    kiirszo();
    EXPECT_EQ(cella(0), test_colour("k2.bmp"));
    for (int p = 1; p <= 3; p++)
        EXPECT_TRUE(voros_keret(p)) << p;
    EXPECT_EQ(cella(4), test_colour("a2.bmp"));
}

TEST_F(Szo, KeresesFelfedEsUzenetetRajzol)
{
    uj_jatek("kakas");
    // The message goes to the visible screen, not to vscreen, so that is the bitmap to clear and
    // inspect.
    clear_bitmap(screen);
    // kereses takes the key's index from 0, not the character, and returns 1 when it reveals
    // something.
    EXPECT_EQ(kereses('a' - 'a'), 1);
    EXPECT_EQ(flagek(), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(nyeres(), 1);
    // "Jo valasz." enlarged twice on the visible screen at (100, 300): near-black glyphs.
    int uzenet = 0;
    for (int py = 300; py < 316; py++)
        for (int px = 100; px < 260; px++)
            uzenet += getpixel(screen, px, py) == 1;
    EXPECT_GT(uzenet, 100);
    // One point left of the 160 x 16 text box and one below it must stay black.
    EXPECT_EQ(getpixel(screen, 99, 305), 0);
    EXPECT_EQ(getpixel(screen, 150, 317), 0);

    // A letter that is not in the word: nothing drawn, no pause, no flag.
    uj_jatek("alma");
    clear_bitmap(screen);
    EXPECT_EQ(kereses('z' - 'a'), 0);
    EXPECT_EQ(flagek(), (std::vector<int>{1, 0, 0, 1}));
    const OwnedBitmap ures = new_bitmap(800, 600);
    clear_bitmap(ures.get());
    EXPECT_TRUE(same_pixels(screen, ures.get(), 0, 0, 800, 600));
    // The first and last letters are not searched again.
    EXPECT_EQ(kereses('a' - 'a'), 0);
}

TEST_F(Szo, HianyzoBetukepCellajaKimaradEsHosszuSzoLevagva)
{
    betuk_elengedese();
    // The picture has to be gone before uj_jatek calls init_betuk again.
    std::remove("Data/k2.bmp");
    uj_jatek("kutya");
    clear_to_color(vscreen, makecol(9, 9, 9));
    init_kep();
    kiirszo();
    // The fill colour still showing means that nothing was drawn in the cell.
    EXPECT_EQ(cella(0), makecol(9, 9, 9));
    EXPECT_EQ(cella(4), test_colour("a2.bmp"));

    uj_jatek(("o" + std::string(29, 'm') + "o").c_str());
    kiirszo(); // 31 cells run past the right edge: clipped, nothing else
    // Cell 20 ends at x = 785 and is the last to fit whole; cell 21 would reach 820.
    EXPECT_TRUE(voros_keret(20));
}

// A word list that is no regular file is refused at once with the usual
// message: a FIFO would block the open until some writer came, a device
// such as /dev/zero never ends.
TEST_F(Szolista, KulonlegesFajlNemAkasztjaMeg)
{
    struct Eset {
        const char *nev;
        // Returns void because ASSERT_EQ needs that; a failure there leaves only the lambda, not
        // the test.
        std::function<void()> keszit;
    };
    const Eset esetek[] = {
        {"FIFO", [] { ASSERT_EQ(mkfifo("szavak.txt", 0644), 0); }},
        {"link a /dev/zero-ra", [] { ASSERT_EQ(symlink("/dev/zero", "szavak.txt"), 0); }},
        {"link a /dev/urandom-ra", [] { ASSERT_EQ(symlink("/dev/urandom", "szavak.txt"), 0); }},
        {"mappa", [] { ASSERT_EQ(mkdir("szavak.txt", 0755), 0); }},
    };
    for (const Eset &e : esetek) {
        // Each case needs the name free, as mkfifo, symlink and mkdir fail on an existing one.
        // remove deletes a link itself, not the device it points to.
        std::remove("szavak.txt");
        e.keszit();
        std::snprintf(szo, sizeof szo, "%s", "elozo");
        testing::internal::CaptureStderr();
        beolvas();
        const std::string hiba = testing::internal::GetCapturedStderr();
        EXPECT_STREQ(szo, "") << e.nev;
        EXPECT_EQ(hiba, "akasztofa: szavak.txt cannot be opened\n") << e.nev;
    }
}

// The reading bound: a million words are read to the last, but a word list
// that goes on past 64 MiB (here a hole of zero bytes before a good word)
// ends there.
TEST_F(Szolista, EgymillioSzoBeferDeAVegtelenFajlVeget)
{
    std::string lista = "1000000\n";
    // Writes i in base 26 with the lowest digit first, so 27 gives "wbbaaa". Five letters cover
    // 26^5 = 11881376 values, enough to keep a million words distinct.
    auto szo_i = [](int i) {
        std::string w = "w";
        for (int j = 0; j < 5; j++, i /= 26)
            w += static_cast<char>('a' + i % 26);
        return w;
    };
    for (int i = 0; i < 1000000; i++)
        lista += szo_i(i) + "\n";
    // At seven bytes a line the list is about 7 MB, well below the 64 MiB bound.
    write_file("szavak.txt", lista);
    int k;
    const std::string w = valasztas(1000000, &k);
    EXPECT_EQ(w, szo_i(k)) << "k = " << k;

    write_file("szavak.txt", "1\n");
    // Growing the file this way keeps the "1" line and fills the rest with zero bytes, so kutya is
    // appended just past the bound.
    ASSERT_EQ(truncate("szavak.txt", 64LL * 1024 * 1024), 0);
    {
        // The inner block closes the stream, so the word is in the file before beolvas reads it.
        std::ofstream f("szavak.txt", std::ios::binary | std::ios::app);
        f << "\nkutya\n";
    }
    testing::internal::CaptureStderr();
    beolvas();
    testing::internal::GetCapturedStderr();
    // szo still held a word from the million-word list, so the empty result is the work of this
    // call.
    EXPECT_STREQ(szo, "");
}
