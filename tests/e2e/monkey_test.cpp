// A long random session: pointer moves, clicks, holds and keys at random
// over the whole window for a bounded time (MONKEY_SECONDS, 60 by default),
// from a seed that is printed (MONKEY_SEED replays the same input; the
// game's own timing and its choice of word still vary). The game must keep
// running, keep its top list ten well-formed lines, print nothing but the
// names it records, and not grow in memory; at the end the test takes it
// back to the menu and out through the exit button.
#include "game_view.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Short words so that random clicks win now and then: one or two letters
// to find, or none ("lo", "to": won as soon as they are shown).
const char *const WORDS = "5\nsas\nara\nkerek\nlo\nto\n";
const char *const START_TOP = "ANNA 120\nBELA 110\nCILI 95\nDENES 85\nEVA 75\n"
                              "FERI 65\nGIZI 45\nHUGO 35\nIMRE 25\nJUCI 5\n";

// The exit button's area (50 < x <= 219, 330 < y <= 359) with a margin:
// the monkey never points there, so only the test ends the program.
constexpr Rect EXIT_ZONE{40, 320, 190, 50};

constexpr double WARM_UP_S = 5;   // first visits of the screens load and cache things
constexpr double WINDOW_S = 15;   // the first and the last part compared
constexpr long RSS_SLACK_KB = 1024;

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

long env_number(const char *name, long fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// Resident size in kB, or -1 once the process is gone.
long vm_rss_kb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The names of a well-formed top list, as the game writes them.
std::vector<std::string> top_names(const std::string &file)
{
    std::vector<std::string> names;
    std::istringstream in(file);
    for (std::string name, score; in >> name >> score;)
        names.push_back(name);
    return names;
}

enum class Screen { Menu, TopList, NameEntry, Message, Other };

// Which screen a shot shows, wherever the pointer is.
Screen classify(const BITMAP *s)
{
    static Picture prompt = [] {
        Picture p = new_picture(8 * 40, 8, BLACK);
        draw_text(p.get(), 0, 0, WHITE, "Add meg a neved:(Nyomj ENTER-t ha kesz.)");
        return p;
    }();
    if (menu_diff(s).empty())
        return Screen::Menu;
    for (const Button b : {Button::Start, Button::Top, Button::Exit})
        if (menu_diff(s, &b).empty())
            return Screen::Menu;
    if (button_diff(s, Button::Back, false).empty() || button_diff(s, Button::Back, true).empty())
        return Screen::TopList;
    if (region_diff(s, 300, 300, prompt.get(), "").empty())
        return Screen::NameEntry;
    if (message_screen_diff(s).empty())
        return Screen::Message;
    return Screen::Other;
}

struct RssSample {
    double t;
    long kb;
};

class MonkeyTest : public GameTest {
protected:
    std::mt19937_64 rng_;

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double uniform_s(double hi) { return std::uniform_real_distribution<double>(0, hi)(rng_); }

    // On a letter key or on one of the buttons' spots (start, top list,
    // back) most of the time, anywhere else otherwise.
    Point random_point()
    {
        for (;;) {
            Point p;
            const int kind = uniform(0, 99);
            if (kind < 40) {
                const Point k = key_origin(static_cast<char>('a' + uniform(0, 25)));
                p = {k.x + uniform(0, 35), k.y + uniform(0, 35)};
            } else if (kind < 70) {
                // The top list is left only through Back: it gets as many as Start.
                const Button b = std::vector<Button>{Button::Start, Button::Start, Button::Top,
                                                     Button::Back, Button::Back}[uniform(0, 4)];
                p = {button(b).at.x + uniform(0, BUTTON_W), button(b).at.y + uniform(0, BUTTON_H)};
            } else {
                p = {uniform(0, WINDOW_W - 1), uniform(0, WINDOW_H - 1)};
            }
            if (!EXIT_ZONE.contains(p.x, p.y))
                return p;
        }
    }

    std::string random_key()
    {
        const int kind = uniform(0, 99);
        if (kind < 15)
            return "Escape";
        if (kind < 30)
            return "Return";
        if (kind < 35)
            return "BackSpace";
        if (kind < 40)
            return "space";
        if (kind < 55)
            return std::string(1, static_cast<char>('0' + uniform(0, 9)));
        return std::string(1, static_cast<char>('a' + uniform(0, 25)));
    }

    void random_action()
    {
        const int kind = uniform(0, 99);
        if (kind < 35) {
            const Point p = random_point();
            move(p.x, p.y);
        } else if (kind < 65) {
            const Point p = random_point();
            move(p.x, p.y);
            button_down();
            pause(uniform_s(0.15));
            button_up();
        } else if (kind < 75) {
            button_down();
            for (int n = uniform(1, 4); n > 0; n--) {
                const Point p = random_point();
                move(p.x, p.y);
                pause(uniform_s(0.3));
            }
            button_up();
        } else {
            const std::string k = random_key();
            key_down(k);
            pause(uniform_s(0.4));
            key_up(k);
        }
    }

    // The top list as it is on the disk now, and the names on standard
    // output: "" when both are as they must be.
    std::string check_files(std::set<std::pair<ino_t, long>> &versions)
    {
        // The file first: a name is printed before the list with it is written.
        const std::optional<std::string> top = read_file("top.top");
        struct stat st;
        if (stat(path("top.top").c_str(), &st) == 0)
            versions.insert({st.st_ino, st.st_mtim.tv_sec * 1000000000L + st.st_mtim.tv_nsec});
        const std::string out = game_stdout();
        const std::string form = top_file_diff(top);
        if (!form.empty())
            return form + "\n" + top.value_or("");
        for (char c : out)
            if (!(std::isupper(static_cast<unsigned char>(c)) ||
                  std::isdigit(static_cast<unsigned char>(c)) || c == ' ' || c == '\n'))
                return "standard output holds more than names: \"" + out + "\"";
        const std::vector<std::string> start = top_names(START_TOP);
        for (std::string name : top_names(*top)) {
            if (name == "NEVTELEN" || std::find(start.begin(), start.end(), name) != start.end())
                continue;
            std::replace(name.begin(), name.end(), '_', ' ');
            if (out.find(name) == std::string::npos)
                return "top.top holds \"" + name + "\", never printed: \"" + out + "\"";
        }
        return "";
    }

    // From whatever screen the session ended on, back to the main menu.
    void back_to_menu()
    {
        const auto left_game = [](const BITMAP *s) {
            return classify(s) == Screen::Other ? "still the game or an end screen" : "";
        };
        const auto menu = [](const BITMAP *s) { return menu_diff(s); };
        for (int round = 0; round < 8; round++) {
            move(PARK.x, PARK.y);
            switch (classify(screenshot().get())) {
            case Screen::Menu:
                return;
            case Screen::TopList:
                click(Button::Back, "the main menu", menu);
                break;
            case Screen::NameEntry:
                press_key("Return", "the main menu", menu);
                break;
            case Screen::Message:
                press_key("Escape", "the main menu", menu);
                break;
            case Screen::Other:
                press_key("Escape", "the menu or the name entry", left_game);
                break;
            }
        }
        throw std::runtime_error("the main menu did not come back");
    }
};

TEST_F(MonkeyTest, RandomInputNeverBreaksTheGame)
{
    const long given = env_number("MONKEY_SEED", 0);
    const unsigned long long seed =
        given != 0 ? static_cast<unsigned long long>(given) : (std::random_device{}() | 1ull);
    const double seconds = static_cast<double>(env_number("MONKEY_SECONDS", 60));
    ASSERT_GE(seconds, WARM_UP_S + 2 * WINDOW_S) << "MONKEY_SECONDS is too short";
    rng_.seed(seed);
    std::cout << "[ monkey ] seed " << seed << " (MONKEY_SEED=" << seed << " replays the input), "
              << seconds << " s" << std::endl;
    SCOPED_TRACE("MONKEY_SEED=" + std::to_string(seed));

    write_file("szavak.txt", WORDS);
    write_file("top.top", START_TOP);
    start_at_menu();
    // A first game and back before the monkey starts: the key pictures it
    // loads stay for the whole run, and must be in before the size is compared.
    click(Button::Start, "a game", [](const BITMAP *s) {
        return classify(s) == Screen::Other ? "" : "not the game yet";
    });
    back_to_menu();
    const pid_t pid = game_.pid();

    std::vector<RssSample> rss;
    std::set<std::pair<ino_t, long>> versions; // top.top's (inode, mtime) seen
    long actions = 0;
    int seen[5] = {}; // screens found at the checks, by Screen
    const auto t0 = Clock::now();
    double next_files = 0, next_rss = 0;
    for (double t = 0; t < seconds; t = seconds_since(t0)) {
        ASSERT_TRUE(game_.running()) << "the game ended by itself after " << t
                                     << " s, status " << game_.status().value_or(-1)
                                     << "; standard error:\n" << game_stderr();
        if (t >= next_rss) {
            const long kb = vm_rss_kb(pid);
            if (kb > 0)
                rss.push_back({t, kb});
            next_rss = t + 0.25;
        }
        if (t >= next_files) {
            ASSERT_EQ(check_files(versions), "") << "after " << t << " s";
            seen[static_cast<int>(classify(screenshot().get()))]++;
            next_files = t + 2;
        }
        random_action();
        actions++;
    }
    ASSERT_TRUE(game_.running()) << "the game ended by itself; status "
                                 << game_.status().value_or(-1);
    ASSERT_EQ(check_files(versions), "");

    // Resident size: the lowest of the first part after the warm-up against
    // the lowest of the last part. A screen holds its pictures only while it
    // is open (the top list its seven lightning frames, about 13 MB), so the
    // size moves with the screen shown; what a leak moves is the floor the
    // size comes back to (measured: 12.8 MB at the menu before and after a
    // visit of the top list, 25.9 MB on it; 12.2 MB at the menu before the
    // first game, 14.4 MB after it, with the key pictures in). The 1 MB slack is below one
    // full-screen picture (1.9 MB); a 100 x 100 bitmap leaked per game pass
    // raised the floor by 5.3 MB in a 60 s run, a 25 x 25 one by 0.3 MB
    // (too little to tell from the allocator's own drift).
    long first = 0, last = 0, peak = 0;
    for (const RssSample &s : rss) {
        if (s.t >= WARM_UP_S && s.t < WARM_UP_S + WINDOW_S)
            first = first == 0 ? s.kb : std::min(first, s.kb);
        if (s.t >= seconds - WINDOW_S)
            last = last == 0 ? s.kb : std::min(last, s.kb);
        peak = std::max(peak, s.kb);
    }
    std::cout << "[ monkey ] " << actions << " actions, " << versions.size()
              << " versions of top.top seen, " << game_stdout().size()
              << " name characters printed; screens at the checks: menu " << seen[0]
              << ", top list " << seen[1] << ", name entry " << seen[2] << ", message "
              << seen[3] << ", game or end screen " << seen[4] << std::endl
              << "[ monkey ] VmRSS min " << first << " kB in " << WARM_UP_S << "-"
              << WARM_UP_S + WINDOW_S << " s, " << last << " kB in the last " << WINDOW_S
              << " s, peak " << peak << " kB, " << rss.size() << " samples" << std::endl;
    ASSERT_GT(first, 0);
    ASSERT_GT(last, 0);
    EXPECT_LE(last, first + RSS_SLACK_KB) << "the resident size's floor grew";

    back_to_menu();
    leave_through_exit_button();
    EXPECT_EQ(top_file_diff(read_file("top.top")), "");
}

} // namespace
} // namespace e2e
