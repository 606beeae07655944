/*
 * Builds the pictures a screen should show and compares screenshots with them; a check returns an
 * empty string for a match and otherwise text about the mismatch. Expected screens start as a copy
 * of a cached background, or as plain black, and are drawn over. Exact areas go to region_diff,
 * while frame_compare handles screens where dark text may stand or a band is skipped. The fixture
 * methods pass these checks to wait_for, so an action is finished once the screen has answered.
 * They build on each other and each needs its starting screen: the menu, then a game, then its end
 * screen and the name entry.
 */
#include "game_view.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace e2e {

namespace {

// Pixels of the menu overlay with exactly this value let the background through; a near miss would
// be drawn as a colour.
constexpr uint32_t MAGENTA = 0xFF00FF;

// Pictures of the Data folder, loaded once per test process and kept.
const BITMAP *data(const std::string &name)
{
    // release() hands the bitmap to this map, which never frees it, so callers may keep the
    // pointer but must neither destroy nor draw on it. The pictures come from game_dir(), not from
    // a test's own copy, so edit_picture_in_place does not change what is expected here.
    static std::map<std::string, BITMAP *> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, data_picture(name).release()).first;
    return it->second;
}

// A plain blit with no transparency: magenta pixels are copied too, which is why expected_menu
// merges its overlay pixel by pixel instead. The cast is needed because Allegro's blit takes a
// non-const source.
void put(BITMAP *dst, const BITMAP *src, int x, int y)
{
    blit(const_cast<BITMAP *>(src), dst, 0, 0, x, y, src->w, src->h);
}

bool near_black(uint32_t p)
{
    return ((p >> 16) & 0xFF) <= 8 && ((p >> 8) & 0xFF) <= 8 && (p & 0xFF) <= 8;
}

bool dark_text(uint32_t p, const std::vector<bool> &ok)
{
    return ok[(p >> 16) & 0xFF] && ok[(p >> 8) & 0xFF] && ok[p & 0xFF];
}

std::string hex(uint32_t rgb)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(rgb));
    return buf;
}

// How a whole frame compares with a model. Inside `dark_box` a pixel may
// also be dark text written over the model: each channel one that a
// near-black pixel takes after `text_fade` steps of `fade` (the end screens
// fade earlier messages along with the frame). At least `min_dark`
// near-black pixels must stand there. `ignore` is skipped.
struct FrameRules {
    // Null means that dark text is accepted nowhere. The Rect is borrowed and must outlive the
    // rules.
    const Rect *dark_box = nullptr;
    // Only pixels that differ from the model are counted, so dark parts of the model itself do not
    // help to reach this number.
    int min_dark = 0;
    Fade fade = Fade::White;
    int text_fade = 0;
    std::vector<Rect> ignore;
};

// The channel values that a near-black channel (0 ... 8) takes after n fade steps.
std::vector<bool> faded_dark(Fade f, int n)
{
    // Runs the real fade_step on a strip of nine grey pixels, so the set follows any change in the
    // fade. Example for White and n = 2: 0 becomes 10 and 8 becomes 18, so 10 ... 18 are accepted.
    Picture p = new_picture(9, 1, BLACK);
    for (int c = 0; c <= 8; c++)
        put_rgb(p.get(), c, 0, static_cast<uint32_t>(c) * 0x010101);
    for (int i = 0; i < n; i++)
        fade_step(p.get(), f);
    std::vector<bool> ok(256, false);
    for (int c = 0; c <= 8; c++)
        ok[rgb_at(p.get(), c, 0) & 0xFF] = true;
    // The unfaded values stay allowed as well, since the newest message is written after the fade
    // and is still near black while older text has already changed.
    for (int c = 0; c <= 8; c++)
        ok[c] = true;
    return ok;
}

// differing is 0 exactly when text is empty. For missing dark text first_index lies one past the
// last pixel, which ranks that mismatch behind every pixel mismatch.
struct FrameResult {
    long differing = 0;
    long first_index = -1; // row-major index of the first differing pixel
    std::string text;
};

// Walks the frame row by row and sorts each pixel that differs: skipped by an ignored area,
// accepted as dark text, or counted as a difference. With `quick` it stops at the first counted
// pixel, which is enough to rank candidate steps; the message then shows "1+" because the rest was
// not looked at. Both bitmaps must be at least WINDOW_W x WINDOW_H, as rgb_at checks no bounds.
FrameResult frame_compare(const BITMAP *shot, const BITMAP *model, const FrameRules &r,
                          const std::string &what, bool quick)
{
    FrameResult res;
    long dark = 0;
    const std::vector<bool> ok = faded_dark(r.fade, r.text_fade);
    int fx = 0, fy = 0;
    uint32_t fs = 0, fm = 0;
    for (int y = 0; y < WINDOW_H && !(quick && res.differing > 0); y++)
        for (int x = 0; x < WINDOW_W; x++) {
            const uint32_t s = rgb_at(shot, x, y);
            const uint32_t m = rgb_at(model, x, y);
            if (s == m)
                continue;
            bool skipped = false;
            for (const Rect &i : r.ignore)
                skipped = skipped || i.contains(x, y);
            if (skipped)
                continue;
            if (r.dark_box && r.dark_box->contains(x, y) && dark_text(s, ok)) {
                // Text that has already faded is accepted but not counted, so old messages alone
                // cannot stand in for the fresh one that min_dark asks for.
                dark += near_black(s) ? 1 : 0;
                continue;
            }
            if (res.differing++ == 0) {
                res.first_index = static_cast<long>(y) * WINDOW_W + x;
                fx = x;
                fy = y;
                fs = s;
                fm = m;
                if (quick)
                    break;
            }
        }
    std::ostringstream m;
    if (res.differing > 0)
        m << what << ": " << res.differing << (quick ? "+" : "")
          << " pixels differ, first at (" << fx << "," << fy << "): screen " << hex(fs)
          << ", expected " << hex(fm);
    else if (dark < r.min_dark) {
        res.differing = 1;
        // 800 * 600 = 480000, above the highest pixel index 479999: a step that matches everywhere
        // but lacks its message counts as the closest one in end_screen_diff.
        res.first_index = static_cast<long>(WINDOW_W) * WINDOW_H;
        m << what << ": only " << dark << " dark text pixels where a message belongs";
    }
    res.text = m.str();
    return res;
}

std::string frame_diff(const BITMAP *shot, const BITMAP *model, const FrameRules &r,
                       const std::string &what)
{
    return frame_compare(shot, model, r, what, false).text;
}

std::string top_line(int n, const TopLine &l)
{
    return std::to_string(n + 1) + "." + l.name + "  " + std::to_string(l.score);
}

std::string view_text(const GameView &v)
{
    std::ostringstream s;
    s << "row " << v.row << ", used keys " << v.used << ", stage " << v.stage << ", score "
      << v.score;
    return s.str();
}

// The end screens: step 0 is the last game frame itself; after it every
// step fades it and writes the message (`overlay`) on top. With `final_only`
// only the frame after FADE_DONE steps counts.
template <class Overlay>
std::string end_screen_diff(const BITMAP *shot, const GameView &v, Fade f, Overlay overlay,
                            int message_dark, const std::string &what, int *steps,
                            bool final_only)
{
    Picture base = expected_game(v);
    Picture faded = copy_picture(base.get());
    FrameRules rules;
    rules.dark_box = &PROMPT_BOX;
    rules.fade = f;
    // Besides building the picture this sets min_dark and text_fade in `rules`, so it must be
    // called for the same n right before frame_compare. It copies `faded`, which keeps the overlay
    // out of the picture that the next step fades.
    auto model_at = [&](int n) {
        Picture m = copy_picture(faded.get());
        if (n > 0)
            overlay(m.get());
        // Step 0 is an ordinary game frame, so it needs the 100 dark pixels that game_diff asks
        // for. Later steps use the caller's number, which is 0 when the overlay already draws the
        // message into the model.
        rules.min_dark = n == 0 ? 100 : message_dark;
        rules.text_fade = n;
        return m;
    };
    int best_n = 0;
    long best_index = -2;
    for (int n = 0; n <= FADE_DONE; n++) {
        if (n > 0)
            fade_step(faded.get(), f);
        // The fade above must still run for the steps passed over here, because each one builds on
        // the result of the one before.
        if (final_only && n < FADE_DONE)
            continue;
        Picture model = model_at(n);
        const FrameResult r = frame_compare(shot, model.get(), rules, what, true);
        if (r.differing == 0) {
            if (steps)
                *steps = n;
            return "";
        }
        // The step whose first mismatch comes latest in the frame is taken as the closest.
        // Starting at -2 lets the first step compared win in any case, and on a tie the smaller
        // step stays.
        if (r.first_index > best_index) {
            best_index = r.first_index;
            best_n = n;
        }
    }
    // Nothing matched: describe the closest step in full.
    faded = copy_picture(base.get());
    for (int n = 0; n < best_n; n++)
        fade_step(faded.get(), f);
    Picture model = model_at(best_n);
    return frame_compare(shot, model.get(), rules,
                         what + " (" + view_text(v) + ") after " + std::to_string(best_n) +
                             " fade steps",
                         false)
        .text;
}

} // namespace

// ---- Buttons ----------------------------------------------------------------

const ButtonInfo &button(Button b)
{
    // Indexed by the enum's value, so the rows must stay in the order Start, Top, Exit, Back.
    static const ButtonInfo info[] = {
        {"start", {50, 150}, "start1.bmp", "start2.bmp"},
        {"top-list", {50, 210}, "top101.bmp", "top102.bmp"},
        {"exit", {50, 330}, "exit1.bmp", "exit2.bmp"},
        {"back", {315, 500}, "back1.bmp", "back2.bmp"},
    };
    return info[static_cast<int>(b)];
}

void PrintTo(Button b, std::ostream *os) { *os << button(b).label; }

Point centre(Button b)
{
    // For Start at (50, 150) this gives (50 + 85, 150 + 15) = (135, 165).
    const Point p = button(b).at;
    return {p.x + BUTTON_W / 2, p.y + BUTTON_H / 2};
}

std::string button_diff(const BITMAP *shot, Button b, bool lit)
{
    const ButtonInfo &i = button(b);
    return region_diff(shot, i.at.x, i.at.y, data(lit ? i.lit : i.normal),
                       std::string("the ") + i.label + " button " +
                           (lit ? "highlighted" : "normal"));
}

Picture expected_menu(const Button *lit)
{
    // Merged once and kept for the life of the process; the buttons are drawn on a copy, so one
    // call's lit button cannot show up in the next.
    static BITMAP *composite = nullptr;
    if (!composite) {
        Picture c = copy_picture(data("menuhatter.bmp"));
        const BITMAP *over = data("menuhatter2.bmp");
        for (int y = 0; y < over->h && y < c->h; y++)
            for (int x = 0; x < over->w && x < c->w; x++)
                if (rgb_at(over, x, y) != MAGENTA)
                    put_rgb(c.get(), x, y, rgb_at(over, x, y));
        composite = c.release();
    }
    Picture f = copy_picture(composite);
    for (Button b : {Button::Start, Button::Top, Button::Exit}) {
        const ButtonInfo &i = button(b);
        put(f.get(), data(lit && *lit == b ? i.lit : i.normal), i.at.x, i.at.y);
    }
    return f;
}

std::string menu_diff(const BITMAP *shot, const Button *lit)
{
    return region_diff(shot, 0, 0, expected_menu(lit).get(),
                       lit ? std::string("the menu with the ") + button(*lit).label +
                                 " button highlighted"
                           : std::string("the main menu"));
}

// ---- Game screen ------------------------------------------------------------

Point key_origin(char letter)
{
    // The keys stand in two rows 35 pixels apart: a ... r from (50, 400) to (645, 400), then s ...
    // z from (85, 435) to (330, 435). Capitals and other characters throw.
    const int i = letter - 'a';
    if (i < 0 || i > 25)
        throw std::invalid_argument("no key for this character");
    return i < 18 ? Point{50 + 35 * i, 400} : Point{85 + 35 * (i - 18), 435};
}

Point key_centre(char letter)
{
    const Point p = key_origin(letter);
    return {p.x + 17, p.y + 17};
}

static std::string key_picture(char letter, int state)
{
    return std::string(1, letter) + std::to_string(state) + ".bmp";
}

Picture expected_game(const GameView &v)
{
    Picture f = copy_picture(data("hatter.bmp"));
    for (char c = 'a'; c <= 'z'; c++) {
        // 2 is used, 3 hovered, 1 free. Used wins over hovered, so a letter that was just clicked
        // shows as used although the pointer still rests on it, and a view need not name it in
        // `hover`.
        const int state = v.used.find(c) != std::string::npos ? 2 : c == v.hover ? 3 : 1;
        const Point p = key_origin(c);
        put(f.get(), data(key_picture(c, state)), p.x, p.y);
    }
    put(f.get(), data(std::to_string(v.stage) + ".bmp"), 573, 97);
    for (std::size_t p = 0; p < v.row.size(); p++) {
        const int x = 50 + 35 * static_cast<int>(p);
        // Allegro's rect includes both corners, so the outline of cell 1 spans x = 85 ... 120 and
        // shares column 120 with cell 2. Drawing from left to right settles which cell owns that
        // column.
        if (v.row[p] == '_')
            draw_outline(f.get(), x, 85, x + 35, 85 + 35, RED);
        else
            put(f.get(), data(key_picture(v.row[p], 2)), x, 85);
    }
    draw_text(f.get(), 500, 10, BLACK, "Pontszam:" + std::to_string(v.score));
    return f;
}

std::string game_diff(const BITMAP *shot, const GameView &v)
{
    FrameRules r;
    r.dark_box = &PROMPT_BOX;
    r.min_dark = 100;
    return frame_diff(shot, expected_game(v).get(), r, "the game screen (" + view_text(v) + ")");
}

std::string key_diff(const BITMAP *shot, char letter, int state)
{
    const Point p = key_origin(letter);
    // `state` must be 1, 2 or 3: it picks both the word here and the number in the picture's name.
    // The empty entry just fills index 0.
    static const char *const states[] = {"", "free", "used", "hovered"};
    return region_diff(shot, p.x, p.y, data(key_picture(letter, state)),
                       std::string("key ") + letter + " " + states[state]);
}

std::string win_screen_diff(const BITMAP *shot, const GameView &v, int *steps, bool final_only)
{
    // The win message itself is only known to be dark text inside PROMPT_BOX.
    return end_screen_diff(
        shot, v, Fade::White, [](BITMAP *) {}, 100, "the win screen", steps, final_only);
}

std::string loss_screen_diff(const BITMAP *shot, const GameView &v, int *steps, bool final_only)
{
    // The loss text is known exactly, so the overlay draws it in white and no dark pixels are
    // demanded after step 0. It is drawn afresh at each step and therefore never faded.
    return end_screen_diff(
        shot, v, Fade::Black,
        [](BITMAP *b) { draw_text(b, 200, 250, WHITE, "Veszitettel.Nyomj ESC-et."); }, 0,
        "the loss screen", steps, final_only);
}

bool still_distinct(const GameView &a, const GameView &b, Fade f, int steps, const Rect &r)
{
    // Different colours can fade into one: after 50 white steps channels 0 and 5 are both 250. A
    // test can use this to learn whether a matching end screen really proves one view rather than
    // the other.
    Picture pa = expected_game(a), pb = expected_game(b);
    for (int n = 0; n < steps; n++) {
        fade_step(pa.get(), f);
        fade_step(pb.get(), f);
    }
    Picture part = copy_picture(pb.get(), r.x, r.y, r.w, r.h);
    return !region_diff(pa.get(), r.x, r.y, part.get(), "").empty();
}

// ---- Name entry -------------------------------------------------------------

namespace {
const char *const PROMPT = "Add meg a neved:(Nyomj ENTER-t ha kesz.)";
// The name is written at (300, 400) in a field that may be framed; the frame
// itself is not checked, the inside of it is.
constexpr Rect NAME_FIELD{297, 397, 167, 14};
// Encloses NAME_FIELD with room for the frame around it. name_entry_diff skips this whole band, so
// what lies inside the field is verified by name_field_diff alone.
constexpr Rect NAME_FRAME_BAND{290, 390, 180, 28};

std::string name_field_diff(const BITMAP *shot, const std::string &name)
{
    // The text lands at (3, 3) of the field. Twenty characters of Allegro's 8 x 8 font take 160
    // pixels, so they end at 163 of 167, and the black remainder shows that nothing follows the
    // name.
    Picture field = new_picture(NAME_FIELD.w, NAME_FIELD.h, BLACK);
    draw_text(field.get(), 300 - NAME_FIELD.x, 400 - NAME_FIELD.y, WHITE, name);
    return region_diff(shot, NAME_FIELD.x, NAME_FIELD.y, field.get(),
                       "the name field showing \"" + name + "\"");
}
} // namespace

std::string name_entry_diff(const BITMAP *shot, const std::string &name)
{
    Picture f = new_picture(WINDOW_W, WINDOW_H, BLACK);
    draw_text(f.get(), 300, 300, WHITE, PROMPT);
    FrameRules r;
    r.ignore = {NAME_FRAME_BAND};
    const std::string screen = frame_diff(shot, f.get(), r, "the name entry prompt");
    // The field is examined once the rest of the screen matches, so a wrong screen is reported as
    // such and not as a wrong name.
    return screen.empty() ? name_field_diff(shot, name) : screen;
}

// ---- Top-list screen --------------------------------------------------------

Picture expected_toplist(const std::vector<TopLine> &lines, int frame, bool back_lit)
{
    Picture f = copy_picture(data("villam" + std::to_string(frame) + ".bmp"));
    const ButtonInfo &b = button(Button::Back);
    put(f.get(), data(back_lit ? b.lit : b.normal), b.at.x, b.at.y);
    for (std::size_t n = 0; n < lines.size(); n++)
        draw_text(f.get(), 400, 150 + 30 * static_cast<int>(n), WHITE,
                  top_line(static_cast<int>(n), lines[n]));
    return f;
}

std::string toplist_diff(const BITMAP *shot, const std::vector<TopLine> &lines, int frame,
                         bool back_lit)
{
    std::string first = lines.empty() ? "" : top_line(0, lines[0]);
    return region_diff(shot, 0, 0, expected_toplist(lines, frame, back_lit).get(),
                       "the top list (lightning frame " + std::to_string(frame) +
                           ", first line \"" + first + "\")");
}

std::string top_file_diff(const std::optional<std::string> &file)
{
    if (!file)
        return "top.top: no such file";
    static const std::regex line_form("[^ \n]+ -?[0-9]+");
    const std::string &f = *file;
    // The loop below sees just the lines that end in a newline, so an unfinished last line has to
    // be caught here. An empty file passes this test and is reported as 0 lines.
    if (!f.empty() && f.back() != '\n')
        return "top.top: the last line has no newline";
    std::size_t start = 0;
    int n = 0;
    for (std::size_t nl; (nl = f.find('\n', start)) != std::string::npos; start = nl + 1, n++) {
        const std::string line = f.substr(start, nl - start);
        if (!std::regex_match(line, line_form))
            return "top.top: line " + std::to_string(n + 1) + " is not NAME SCORE: \"" +
                   line.substr(0, 60) + "\"";
    }
    if (n != 10)
        return "top.top: " + std::to_string(n) + " lines instead of 10";
    return "";
}

// ---- Other screens ----------------------------------------------------------

std::string message_screen_diff(const BITMAP *shot)
{
    // The corner pixel stands for the background. White is refused because text could not be told
    // from it, black because an empty window or the name entry would look the same.
    const uint32_t bg = rgb_at(shot, 0, 0);
    if (bg == BLACK || bg == WHITE)
        return "a message screen: the background is " + hex(bg);
    long white = 0;
    for (int y = 0; y < WINDOW_H; y++)
        for (int x = 0; x < WINDOW_W; x++) {
            const uint32_t p = rgb_at(shot, x, y);
            if (p == WHITE)
                white++;
            else if (p != bg)
                return "a message screen: (" + std::to_string(x) + "," + std::to_string(y) +
                       ") is " + hex(p) + ", neither the background " + hex(bg) +
                       " nor white text";
        }
    return white >= 100 ? "" : "a message screen: no text on it";
}

// ---- Edited pictures --------------------------------------------------------

Picture inverted_picture(const std::string &name)
{
    // Loads a fresh picture instead of using data(), since inverting the cached one would change
    // every later comparison. XOR turns 0x102030 into 0xEFDFCF, and a second pass would restore
    // it.
    Picture p = data_picture(name);
    for (int y = 0; y < p->h; y++)
        for (int x = 0; x < p->w; x++)
            put_rgb(p.get(), x, y, rgb_at(p.get(), x, y) ^ 0xFFFFFF);
    return p;
}

// ---- The fixture ------------------------------------------------------------

void GameTest::edit_picture_in_place(const std::string &name, BITMAP *p)
{
    const std::string file = path("Data/" + name), tmp = scratch_ + "/edited.bmp";
    struct stat before;
    if (stat(file.c_str(), &before) != 0 || save_bmp(tmp.c_str(), p, nullptr) != 0)
        throw std::runtime_error("cannot prepare the edit of " + file);
    std::ifstream in(tmp, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Opened without O_TRUNC or O_CREAT and written from offset 0, so the file keeps its identity
    // and is never seen empty. A short write counts as a failure.
    const int fd = open(file.c_str(), O_WRONLY);
    const bool written = fd >= 0 && pwrite(fd, bytes.data(), bytes.size(), 0) ==
                                        static_cast<ssize_t>(bytes.size());
    if (fd >= 0)
        close(fd);
    // The times go back after the write, which would otherwise set a new modification time. The
    // size must equal the old one, or leftover bytes or a changed length would give the edit away.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    if (!written || bytes.size() != static_cast<std::size_t>(before.st_size) ||
        utimensat(AT_FDCWD, file.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot edit " + file + " in place");
}

void GameTest::start_at_menu()
{
    start_game();
    // Off every button, so that the menu shows all three in their normal picture as menu_diff
    // expects.
    move(PARK.x, PARK.y);
    wait_for("the main menu", [](const BITMAP *s) { return menu_diff(s); });
}

void GameTest::click(Button b, const std::string &what, const ScreenCheck &after)
{
    // Waiting for the highlight proves that the game has seen the pointer before the press
    // arrives. The button stays down until `after` holds, so the press cannot be too short to be
    // noticed. If a wait throws, button_held_ is still set and TearDown releases the button.
    const Point c = centre(b);
    move(c.x, c.y);
    wait_for(std::string("the ") + button(b).label + " button to light up",
             [b](const BITMAP *s) { return button_diff(s, b, true); });
    button_down();
    wait_for(what, after);
    button_up();
}

void GameTest::click_key(char letter, const std::string &what, const ScreenCheck &after)
{
    const Point c = key_centre(letter);
    move(c.x, c.y);
    wait_for(std::string("key ") + letter + " under the pointer",
             [letter](const BITMAP *s) { return key_diff(s, letter, 3); });
    button_down();
    wait_for(what, after);
    button_up();
}

void GameTest::press_key(const std::string &key, const std::string &what,
                         const ScreenCheck &after)
{
    key_down(key);
    wait_for(what, after);
    key_up(key);
}

void GameTest::expect_exit_status_zero(const std::optional<int> &status,
                                       const std::string &cause)
{
    // ASSERT_TRUE leaves this function when the program is still running, so the empty optional is
    // never dereferenced below.
    ASSERT_TRUE(status.has_value())
        << "still running " << wait_timeout_s_ << " s after the " << cause;
    EXPECT_EQ(*status, 0);
}

void GameTest::leave_through_exit_button()
{
    const Point c = centre(Button::Exit);
    move(c.x, c.y);
    wait_for("the exit button to light up",
             [](const BITMAP *s) { return button_diff(s, Button::Exit, true); });
    button_down();
    // The screen cannot be awaited once the program ends, so its exit is. The button is released
    // before the status is judged, whatever the result.
    const std::optional<int> status = wait_exit(wait_timeout_s_);
    button_up();
    expect_exit_status_zero(status, "exit click");
}

void GameTest::leave_through_window_close()
{
    close_window();
    expect_exit_status_zero(wait_exit(wait_timeout_s_), "close request");
}

void GameTest::expect_nothing_recorded(const std::string &top)
{
    EXPECT_EQ(game_stdout(), "");
    // A missing file reads as nullopt and differs from any `top`, even an empty one, so the file
    // has to exist.
    EXPECT_EQ(read_file("top.top"), std::optional<std::string>(top));
}

void GameTest::start_game_from_menu(const GameView &first)
{
    // The pointer stays at (135, 165) after the click, above the key rows that start at y = 400,
    // so `first` should name no hovered key.
    click(Button::Start, "the first game frame",
          [first](const BITMAP *s) { return game_diff(s, first); });
}

void GameTest::play_up_to_t()
{
    start_game_from_menu(KUTYA_FIRST);
    click_key('t', "t revealed", [](const BITMAP *s) { return game_diff(s, KUTYA_T); });
}

void GameTest::win_the_game(int *steps)
{
    play_up_to_t();
    click_key('y', "y revealed", [](const BITMAP *s) { return game_diff(s, KUTYA_TY); });
    // The check writes *steps when it matches, and may write 0, since the last game frame before
    // any fading counts as the win screen too.
    click_key('u', "the win screen",
              [steps](const BITMAP *s) { return win_screen_diff(s, KUTYA_WON, steps); });
}

void GameTest::escape_to_menu()
{
    move(PARK.x, PARK.y);
    press_key("Escape", "the main menu", [](const BITMAP *s) { return menu_diff(s); });
}

void GameTest::leave_win_screen()
{
    press_key("Escape", "the name entry",
              [](const BITMAP *s) { return name_entry_diff(s, ""); });
}

std::string GameTest::type_name(const std::vector<std::string> &keys)
{
    constexpr std::size_t MAX = 20;
    // "AB " draws the same pixels as "AB", so the waits could not confirm a last space. A space in
    // the middle is confirmed by the letter after it.
    if (!keys.empty() && keys.back() == "space")
        throw std::invalid_argument("a name cannot end in a space: it does not show");
    std::string name;
    for (const std::string &k : keys) {
        const char c = k == "space" ? ' ' : static_cast<char>(std::toupper(k[0]));
        // Held longer than one pass: a press appends once however long it lasts.
        hold_key(k, 0.12);
        // From the 21st key on the expected name stays the same, while the key is still pressed to
        // show that the game ignores it.
        if (name.size() < MAX)
            name += c;
        wait_for("the name \"" + name + "\"",
                 [&name](const BITMAP *s) { return name_field_diff(s, name); });
    }
    // The waits in the loop look at the field alone; this one also checks the prompt and the black
    // rest of the screen, and covers an empty `keys`.
    wait_for("the name \"" + name + "\"",
             [&name](const BITMAP *s) { return name_entry_diff(s, name); });
    return name;
}

} // namespace e2e
