// The whole program where things go wrong around it: pictures missing,
// hostile word lists and top lists, and a full session under valgrind's
// memcheck. The unit tests read many more bad files at the function level;
// here each case goes through the real screens to a clean exit.
#include "game_view.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace e2e {
namespace {

std::vector<TopLine> padded(std::vector<TopLine> lines)
{
    lines.resize(10, TopLine{"", 0});
    return lines;
}

std::string top_text(int n, const TopLine &l)
{
    return std::to_string(n + 1) + "." + l.name + "  " + std::to_string(l.score);
}

// "" when every pixel of `s` in the 8x8 font at (x, y) is white on the
// screen; what is around the glyphs is not looked at.
std::string text_shown(const BITMAP *shot, int x, int y, const std::string &s)
{
    Picture t = new_picture(8 * static_cast<int>(s.size()), 8, BLACK);
    draw_text(t.get(), 0, 0, WHITE, s);
    long glyph = 0, missing = 0;
    for (int py = 0; py < t->h; py++)
        for (int px = 0; px < t->w; px++) {
            if (rgb_at(t.get(), px, py) != WHITE)
                continue;
            glyph++;
            if (x + px >= shot->w || y + py >= shot->h || rgb_at(shot, x + px, y + py) != WHITE)
                missing++;
        }
    if (missing == 0)
        return "";
    return "\"" + s + "\" at (" + std::to_string(x) + "," + std::to_string(y) + "): " +
           std::to_string(missing) + " of its " + std::to_string(glyph) +
           " white pixels are not white";
}

bool dark(uint32_t p) { return ((p >> 16) & 0xFF) <= 8 && ((p >> 8) & 0xFF) <= 8 && (p & 0xFF) <= 8; }

// ---- The screens without pictures ---------------------------------------------
// With nothing to load, what the game draws by itself is left: the red
// outlines of the hidden letters, its texts, the name entry. The game's own
// texts are (near) black, so a game frame is black but for the outlines.

constexpr int ROW_Y = 85;
constexpr Rect ROW_BAND{0, 80, WINDOW_W, 46};

std::string bare_game_diff(const BITMAP *shot, const std::string &row)
{
    Picture band = new_picture(ROW_BAND.w, ROW_BAND.h, BLACK);
    for (std::size_t p = 0; p < row.size(); p++)
        if (row[p] == '_') {
            const int x = 50 + 35 * static_cast<int>(p), y = ROW_Y - ROW_BAND.y;
            draw_outline(band.get(), x, y, x + 35, y + 35, RED);
        }
    const std::string d = region_diff(shot, 0, ROW_BAND.y, band.get(), "the word row " + row);
    if (!d.empty())
        return d;
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++)
            if (!ROW_BAND.contains(x, y) && !dark(rgb_at(shot, x, y)))
                return "the game frame without pictures: (" + std::to_string(x) + "," +
                       std::to_string(y) + ") is not dark";
    return "";
}

// The win screen once the fade has ended: the black frame turned light
// grey (a channel stops at 250), the dark win message on it.
std::string bare_win_diff(const BITMAP *shot)
{
    long text = 0;
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++) {
            const uint32_t p = rgb_at(shot, x, y);
            const bool light = ((p >> 16) & 0xFF) >= 250 && ((p >> 8) & 0xFF) >= 250 &&
                               (p & 0xFF) >= 250;
            if (light)
                continue;
            if (dark(p) && PROMPT_BOX.contains(x, y)) {
                text++;
                continue;
            }
            return "the win screen turned white: (" + std::to_string(x) + "," +
                   std::to_string(y) + ") is neither light nor message text";
        }
    return text >= 100 ? "" : "the win screen: no dark message text";
}

// The loss screen once the fade has ended: dark (the game's own dark texts
// stay under it), with the white message.
std::string bare_loss_diff(const BITMAP *shot)
{
    const std::string message = "Veszitettel.Nyomj ESC-et.";
    const std::string d = text_shown(shot, 200, 250, message);
    if (!d.empty())
        return "the loss message " + d;
    Picture m = new_picture(WINDOW_W, WINDOW_H, BLACK);
    draw_text(m.get(), 200, 250, WHITE, message);
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++)
            if (rgb_at(m.get(), x, y) != WHITE && !dark(rgb_at(shot, x, y)))
                return "the loss screen turned dark: (" + std::to_string(x) + "," +
                       std::to_string(y) + ") is not dark";
    return "";
}

// The name entry draws no picture: the whole frame is known, box included.
std::string whole_name_entry_diff(const BITMAP *shot, const std::string &name)
{
    Picture f = new_picture(WINDOW_W, WINDOW_H, BLACK);
    draw_text(f.get(), 300, 300, WHITE, "Add meg a neved:(Nyomj ENTER-t ha kesz.)");
    draw_outline(f.get(), 296, 396, 464, 411, WHITE);
    draw_text(f.get(), 300, 400, WHITE, name);
    return region_diff(shot, 0, 0, f.get(), "the name entry showing \"" + name + "\"");
}

// The ten lines of the top list. Without its background the screen keeps
// whatever the previous screen left under them, so only the glyphs count.
std::string bare_toplist_diff(const BITMAP *shot, const std::vector<TopLine> &lines)
{
    for (std::size_t n = 0; n < lines.size(); n++) {
        const int i = static_cast<int>(n);
        const std::string d = text_shown(shot, 400, 150 + 30 * i, top_text(i, lines[n]));
        if (!d.empty())
            return "top-list line " + std::to_string(n + 1) + ": " + d;
    }
    return "";
}

enum class NoPictures { EmptyFolder, NoFolder };
void PrintTo(NoPictures n, std::ostream *os)
{
    *os << (n == NoPictures::EmptyFolder ? "an empty Data folder" : "no Data folder");
}

class MissingPicturesTest : public GameTest, public ::testing::WithParamInterface<NoPictures> {
protected:
    // No pictures to play with: an empty Data/ from the start, or Data/
    // removed once the game has started (a start without it only shows
    // where it looked: start_test.cpp).
    template <class Start> void take_the_pictures_away(Start start)
    {
        if (GetParam() == NoPictures::EmptyFolder) {
            fs::remove_all(path("Data"));
            fs::create_directory(path("Data"));
        }
        start();
        if (GetParam() == NoPictures::NoFolder)
            fs::remove_all(path("Data"));
    }

    // Holds the button at `at` until `after` holds.
    void press_at(Point at, const std::string &what, const ScreenCheck &after)
    {
        move(at.x, at.y);
        button_down();
        wait_for(what, after);
        button_up();
    }

    // The same, tried again while nothing answers: before its first pass
    // the program may not see input yet, and the menu shows nothing by
    // which that pass could be awaited.
    void press_until(Point at, const std::string &what, const ScreenCheck &after)
    {
        for (int attempt = 0;; attempt++) {
            move(PARK.x, PARK.y);
            move(at.x, at.y);
            button_down();
            try {
                wait_for(what, after, wait_timeout_s_ / 4);
                button_up();
                std::cout << "[ e2e ] " << what << ": answered at attempt " << attempt + 1
                          << std::endl;
                return;
            } catch (const std::runtime_error &) {
                button_up();
                if (attempt == 8 || !game_.running())
                    throw;
            }
        }
    }
};

TEST_P(MissingPicturesTest, MenuGameEndScreensAndTopListStillWork)
{
    take_the_pictures_away([&] {
        write_file("szavak.txt", ONE_WORD);
        start_game();
    });

    // The menu draws nothing but pictures: it is there when Start answers.
    const auto game_is = [](const std::string &row) {
        return [row](const BITMAP *s) { return bare_game_diff(s, row); };
    };
    press_until(centre(Button::Start), "a game: hidden u, t, y", game_is("k___a"));
    press_at(key_centre('t'), "t revealed", game_is("k_t_a"));
    press_at(key_centre('y'), "y revealed", game_is("k_tya"));
    press_at(key_centre('u'), "the win screen to turn white", bare_win_diff);

    press_key("Escape", "the name entry",
              [](const BITMAP *s) { return whole_name_entry_diff(s, ""); });
    const std::string name = type_name({"k"});
    wait_for("the name entry's box and prompt with the name",
             [&](const BITMAP *s) { return whole_name_entry_diff(s, name); });
    press_key("Return", "the name on standard output", [&](const BITMAP *) {
        return game_stdout() == name + "\n" ? "" : "standard output: \"" + game_stdout() + "\"";
    });
    const std::optional<std::string> top = read_file("top.top");
    EXPECT_EQ(top_file_diff(top), "");

    // No top list before: the name with 150 first, nine empty entries.
    std::vector<TopLine> shown(10, TopLine{"NEVTELEN", 0});
    shown[0] = {name, 150};
    press_at(centre(Button::Top), "the ten lines of the top list",
             [&](const BITMAP *s) { return bare_toplist_diff(s, shown); });

    // Back to the menu shows nothing new either: the button is held on
    // Back for a while, then on Start, until a game answers. Nothing shows
    // when the top list has seen Back, so a miss is tried again with a
    // longer stay there.
    const double stay = wait_timeout_s_ / 100;
    button_down();
    for (int attempt = 1;; attempt++) {
        move(centre(Button::Back).x, centre(Button::Back).y);
        pause(stay * attempt);
        move(centre(Button::Start).x, centre(Button::Start).y);
        try {
            wait_for("a game after Back and Start", game_is("k___a"),
                     std::max(1.5, wait_timeout_s_ / 8));
            std::cout << "[ e2e ] Back, then Start answered at attempt " << attempt << std::endl;
            break;
        } catch (const std::runtime_error &) {
            if (attempt == 10 || !game_.running())
                throw;
        }
    }
    // Eight wrong keys with the button held: a key is used in the first
    // frame that sees the pointer on it. The keys are gone over until the
    // loss shows; a screenshot between two moves gives the game its frames.
    const auto lost = [&] { return bare_loss_diff(screenshot().get()).empty(); };
    for (int round = 0, done = 0; !done; round++) {
        for (const char *c = WRONG_LETTERS; *c && !done; c++) {
            move(key_centre(*c).x, key_centre(*c).y);
            done = lost();
        }
        if (!done && round == 40)
            wait_for("the loss screen to turn dark", bare_loss_diff);
    }
    button_up();

    // Escape back to the menu, then the exit button, held until the end.
    key_down("Escape");
    move(centre(Button::Exit).x, centre(Button::Exit).y);
    button_down();
    const std::optional<int> status = wait_exit(wait_timeout_s_);
    button_up();
    key_up("Escape");
    ASSERT_TRUE(status.has_value()) << "still running after Escape and the exit click";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(read_file("top.top"), top) << "the lost game changed the top list";
}

// Without pictures nothing is drawn under the top list's lines: what shows
// there is the back buffer as it was made, and that must be black, not old
// memory. glibc hands out fresh pages zeroed; MALLOC_PERTURB_ fills them.
TEST_P(MissingPicturesTest, NewBackBufferStartsBlack)
{
    if (GetParam() == NoPictures::NoFolder)
        GTEST_SKIP() << "a start without Data/ shows where it looked instead (start_test.cpp), and a "
                        "folder removed later leaves the menu's pictures in the back buffer";
    take_the_pictures_away([&] {
        write_file("szavak.txt", ONE_WORD);
        wrapper_.insert(wrapper_.begin(), {"env", "MALLOC_PERTURB_=165"});
        start_game();
    });
    press_until(centre(Button::Top), "the top list's lines over black", [](const BITMAP *s) {
        const std::string d = bare_toplist_diff(s, padded({}));
        if (!d.empty())
            return d;
        for (int y = 0; y < WINDOW_H; y++)
            for (int x = 0; x < WINDOW_W; x++)
                if (const uint32_t p = rgb_at(s, x, y); p != BLACK && p != WHITE) {
                    std::ostringstream o;
                    o << "(" << x << "," << y << ") is #" << std::hex << p
                      << ", neither black nor the list's white";
                    return o.str();
                }
        return std::string();
    });
}

INSTANTIATE_TEST_SUITE_P(Data, MissingPicturesTest,
                         ::testing::Values(NoPictures::EmptyFolder, NoPictures::NoFolder),
                         [](const ::testing::TestParamInfo<NoPictures> &i) {
                             return std::string(i.param == NoPictures::EmptyFolder
                                                    ? "EmptyFolder"
                                                    : "NoFolder");
                         });

// ---- Hostile files ------------------------------------------------------------

std::string shipped_file(const std::string &name)
{
    std::ifstream in(game_dir() + "/Data/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (s.str().empty())
        throw std::runtime_error("cannot read " + name);
    return s.str();
}

// Word lists: Start gives the game of the one good word, or the message.
enum class Outcome { Game, Message };

struct WordsCase {
    const char *label;
    std::string words; // or, when `picture` is given, that shipped picture's bytes
    Outcome outcome;
    bool skips;        // some token is no playable word: a note on standard error
    const char *picture = nullptr;
};

// Control bytes, a NUL, bytes of no valid UTF-8 sequence, and one good word.
const char GARBAGE[] = "3\n\x01\xfe\x80\x00\x7f kutya \xff\xc3\x28\n";

std::vector<WordsCase> words_cases()
{
    return {
        {"TenThousandLettersThenAGoodWord", "2\n" + std::string(10000, 'k') + "\nkutya\n",
         Outcome::Game, true},
        {"APictureInstead", "", Outcome::Message, false, "a1.bmp"},
        {"GarbageAroundAGoodWord", std::string(GARBAGE, sizeof GARBAGE - 1), Outcome::Game, true},
        {"CrlfLines", "1\r\nkutya\r\n", Outcome::Game, false},
        {"AccentedWordsOnly", "3\nk\xc3\xb6rte\nf\xc3\xbczet\n\xc3\xa1gy\n", Outcome::Message,
         true},
    };
}

void PrintTo(const WordsCase &c, std::ostream *os) { *os << c.label; }

class HostileWordsTest : public GameTest,
                         public ::testing::WithParamInterface<WordsCase> {};

TEST_P(HostileWordsTest, StartGivesAGameOrTheMessageAndTheMenuComesBack)
{
    const WordsCase &c = GetParam();
    write_file("szavak.txt", c.picture ? shipped_file(c.picture) : c.words);
    start_at_menu();
    if (c.outcome == Outcome::Game)
        start_game_from_menu(KUTYA_FIRST);
    else
        click(Button::Start, "the message screen", message_screen_diff);
    // Every word passed over, and a list that gives none, is told about.
    if (c.skips || c.outcome == Outcome::Message)
        EXPECT_NE(game_stderr().find("szavak.txt"), std::string::npos)
            << "standard error: " << game_stderr();
    else
        EXPECT_EQ(game_stderr(), "");
    escape_to_menu();
    leave_through_exit_button();
}

INSTANTIATE_TEST_SUITE_P(WordList, HostileWordsTest, ::testing::ValuesIn(words_cases()),
                         [](const ::testing::TestParamInfo<WordsCase> &i) {
                             return std::string(i.param.label);
                         });

// Top lists: the screen shows ten lines, and the next won game writes a
// clean file over the hostile one.
struct TopCase {
    const char *label;
    std::string top; // or, when `picture` is given, that shipped picture's bytes
    std::optional<std::vector<TopLine>> shown; // nothing: not worked out, only ten lines
    const char *picture = nullptr;
};

std::vector<TopCase> top_cases()
{
    const std::string q(1000, 'Q');
    std::string many;
    for (int i = 0; i < 15; i++)
        many += "P" + std::to_string(i) + " " + std::to_string(1000 - 10 * i) + "\n";
    std::vector<TopLine> first_ten;
    for (int i = 0; i < 10; i++)
        first_ten.push_back({"P" + std::to_string(i), 1000 - 10 * i});
    return {
        {"APictureInstead", "", std::nullopt, "a1.bmp"},
        {"ThousandCharacterTokens", q + " 500\n" + std::string(1000, '7') + "\nB 40\n",
         padded({{std::string(20, 'Q'), 500}, {"B", 40}})},
        {"NegativeAndOverflowingScores",
         "A -50\nB 99999999999999999999\nC -99999999999999999999\nD 2147483648\n",
         padded({{"A", -50}, {"B", 2147483647}, {"C", -2147483647 - 1}, {"D", 2147483647}})},
        {"FifteenLines", many, first_ten},
        {"CrlfLines", "A 30\r\nB 20\r\nC 10\r\n", padded({{"A", 30}, {"B", 20}, {"C", 10}})},
        {"NamesWithoutAScore", "ANNA\nBELA 300\nCILI\n", padded({{"BELA", 300}})},
    };
}

void PrintTo(const TopCase &c, std::ostream *os) { *os << c.label; }

class HostileTopTest : public GameTest, public ::testing::WithParamInterface<TopCase> {};

// Ten lines on the top-list screen, whatever their text: each line's number
// is drawn, and nothing else is drawn left of the lines.
std::string ten_lines_shown(const BITMAP *shot)
{
    Picture left = expected_toplist(std::vector<TopLine>(10, TopLine{"", 0}), 1, false);
    Picture part = copy_picture(left.get(), 0, 0, 400, WINDOW_H);
    std::string d = region_diff(shot, 0, 0, part.get(), "the top list left of its lines");
    for (int n = 0; n < 10 && d.empty(); n++)
        d = text_shown(shot, 400, 150 + 30 * n, std::to_string(n + 1) + ".");
    return d;
}

TEST_P(HostileTopTest, ShowsTenLinesAndTheNextWinWritesACleanFile)
{
    const TopCase &c = GetParam();
    write_file("szavak.txt", ONE_WORD);
    const std::string top = c.picture ? shipped_file(c.picture) : c.top;
    write_file("top.top", top);
    start_at_menu();
    click(Button::Top, "the top list", [&](const BITMAP *s) {
        return c.shown ? toplist_diff(s, *c.shown) : ten_lines_shown(s);
    });
    click(Button::Back, "the main menu", [](const BITMAP *s) { return menu_diff(s); });
    EXPECT_EQ(read_file("top.top"), std::optional<std::string>(top)) << "reading wrote it";

    win_the_game();
    leave_win_screen();
    press_key("Return", "the main menu", [](const BITMAP *s) { return menu_diff(s); });
    EXPECT_EQ(top_file_diff(read_file("top.top")), "")
        << "the file written:\n" << read_file("top.top").value_or("(none)");
    leave_through_exit_button();
}

INSTANTIATE_TEST_SUITE_P(TopList, HostileTopTest, ::testing::ValuesIn(top_cases()),
                         [](const ::testing::TestParamInfo<TopCase> &i) {
                             return std::string(i.param.label);
                         });

// ---- Memory errors and leaks under memcheck -----------------------------------

// A whole session: a won game with a name, the top list, a lost game, the
// exit. Memcheck's own exit status (99) fails it on any invalid access or
// use of uninitialised memory and on any block definitely lost; the log is
// read too, to say what it found.
class MemcheckTest : public GameTest {};

TEST_F(MemcheckTest, AWholeSessionHasNoErrorsAndNoDefiniteLeaks)
{
    const std::string log = scratch_ + "/valgrind.log";
    wrapper_ = {"valgrind",
                "--tool=memcheck",
                "--leak-check=full",
                "--errors-for-leak-kinds=definite",
                "--error-exitcode=99",
                "--num-callers=40",
                "--log-file=" + log};
    // Everything runs 20-50 times slower; the start most of all.
    window_timeout_s_ = 300;
    wait_timeout_s_ = 120;
    const std::string before = "P1 100\nP2 90\nP3 80\nP4 70\nP5 60\n"
                               "P6 50\nP7 40\nP8 30\nP9 20\nP10 10\n";
    write_file("szavak.txt", ONE_WORD);
    write_file("top.top", before);
    start_at_menu();

    win_the_game();
    leave_win_screen();
    const std::string name = type_name({"k"});
    press_key("Return", "the main menu", [](const BITMAP *s) { return menu_diff(s); });
    EXPECT_EQ(game_stdout(), name + "\n");

    std::vector<TopLine> shown{{name, 150}};
    for (int i = 2; i <= 10; i++)
        shown.push_back({"P" + std::to_string(i), 110 - 10 * i});
    click(Button::Top, "the top list", [&](const BITMAP *s) { return toplist_diff(s, shown); });
    click(Button::Back, "the main menu", [](const BITMAP *s) { return menu_diff(s); });

    start_game_from_menu(KUTYA_FIRST);
    GameView v = KUTYA_FIRST;
    for (const char *c = WRONG_LETTERS; *c; c++) {
        v.used += *c;
        v.stage++;
        click_key(*c, "stage " + std::to_string(v.stage), [&](const BITMAP *s) {
            return v.stage < 8 ? game_diff(s, v) : loss_screen_diff(s, v, nullptr);
        });
    }
    escape_to_menu();
    leave_through_exit_button();

    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string report = text.str();
    std::istringstream lines(report);
    for (std::string l; std::getline(lines, l);)
        for (const char *key : {"in use at exit", " lost:", "still reachable", "suppressed:",
                                "All heap blocks", "ERROR SUMMARY"})
            if (l.find(key) != std::string::npos) {
                std::cout << "[ memcheck ] " << l.substr(l.find(' ') + 1) << std::endl;
                break;
            }
    EXPECT_EQ(report.find("Invalid read"), std::string::npos);
    EXPECT_EQ(report.find("Invalid write"), std::string::npos);
    const std::size_t lost = report.find("definitely lost:");
    if (lost != std::string::npos) {
        EXPECT_EQ(report.compare(lost, 27, "definitely lost: 0 bytes in"), 0);
    }
    EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
}

} // namespace
} // namespace e2e
