// What the game's screens should look like, built from the game's own
// pictures, and the fixture with the player's actions (clicking a button or
// a letter key, typing a name) that wait for the screen to answer.
#ifndef AKASZTOFA_E2E_GAME_VIEW_H
#define AKASZTOFA_E2E_GAME_VIEW_H

#include "harness.h"

#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Point {
    int x, y;
};

struct Rect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

constexpr int WINDOW_W = 800, WINDOW_H = 600;

// ---- Buttons ----------------------------------------------------------------

enum class Button { Start, Top, Exit, Back };

struct ButtonInfo {
    const char *label;
    Point at;           // top-left corner; the picture is 170 x 30
    const char *normal; // picture names
    const char *lit;
};
const ButtonInfo &button(Button b);
constexpr int BUTTON_W = 170, BUTTON_H = 30;
Point centre(Button b);
// Names a button in test names and messages.
void PrintTo(Button b, std::ostream *os);

// "" when the button shows its highlighted (or normal) picture.
std::string button_diff(const BITMAP *shot, Button b, bool lit);

// The main menu: background, overlay where it is not magenta, three buttons.
Picture expected_menu(const Button *lit = nullptr);
std::string menu_diff(const BITMAP *shot, const Button *lit = nullptr);

// ---- Game screen ------------------------------------------------------------

// The game screen as the player sees it.
struct GameView {
    std::string row;  // the word row: the letter where revealed, '_' where hidden
    std::string used; // letter keys shown used
    char hover = 0;   // the free key under the pointer, if any
    int stage = 0;    // stage picture 0 ... 8
    int score = 0;
};

Point key_origin(char letter);
Point key_centre(char letter);

// The game frame, without the prompt line that the game writes at (100, 250).
Picture expected_game(const GameView &v);
// Where the game's enlarged dark messages may stand: left as they are by the comparisons.
constexpr Rect PROMPT_BOX{100, 250, 700, 25};
// "" when the screen shows `v`; inside PROMPT_BOX only dark text may differ, and some must.
std::string game_diff(const BITMAP *shot, const GameView &v);
// Single parts, for a more precise account.
std::string key_diff(const BITMAP *shot, char letter, int state);

// The end screens keep fading the last game frame, one step per game tick,
// and write their message on it. "" when the screen is the frame `v` after
// some number of steps (that number goes to *steps), or with `final_only`
// after so many steps that nothing changes any more.
std::string win_screen_diff(const BITMAP *shot, const GameView &v, int *steps,
                            bool final_only = false);
std::string loss_screen_diff(const BITMAP *shot, const GameView &v, int *steps,
                             bool final_only = false);
// Every channel has reached its last value after this many steps.
constexpr int FADE_DONE = 50;
// Whether the frames of `a` and `b`, both faded `steps` steps, still differ
// inside `r`: what a screen matched after that many steps can tell apart.
bool still_distinct(const GameView &a, const GameView &b, Fade f, int steps, const Rect &r);

// ---- The one-word game ------------------------------------------------------

// A list of one word, so that every game is known: "kutya". k and a show from
// the start, t, y and u are to be found, and WRONG_LETTERS are eight misses.
inline const char *const ONE_WORD = "1\nkutya\n";
inline const char *const WRONG_LETTERS = "bcdefghi";
// Its frames while t, y and u are found in that order, 50 points each.
inline const GameView KUTYA_FIRST{"k___a", "ak", 0, 0, 0};
inline const GameView KUTYA_T{"k_t_a", "akt", 0, 0, 50};
inline const GameView KUTYA_TY{"k_tya", "akty", 0, 0, 100};
inline const GameView KUTYA_WON{"kutya", "aktyu", 0, 0, 150};

// ---- Name entry -------------------------------------------------------------

std::string name_entry_diff(const BITMAP *shot, const std::string &name);

// ---- Top-list screen --------------------------------------------------------

struct TopLine {
    std::string name;
    int score;
};
// Lightning frame `frame` (1 ... 7), the back button, the ten lines.
Picture expected_toplist(const std::vector<TopLine> &lines, int frame, bool back_lit);
std::string toplist_diff(const BITMAP *shot, const std::vector<TopLine> &lines, int frame = 1,
                         bool back_lit = false);

// "" when `file` is what the game writes: exactly ten lines "NAME SCORE",
// each ended by a newline, the name one token without spaces, the score a
// whole number; otherwise the first thing wrong with it.
std::string top_file_diff(const std::optional<std::string> &file);

// ---- Edited pictures --------------------------------------------------------

// A shipped picture with every colour inverted: what an edit of it shows.
Picture inverted_picture(const std::string &name);

// ---- Other screens ----------------------------------------------------------

// A message screen: one background colour, not black, with white text on it.
std::string message_screen_diff(const BITMAP *shot);

// ---- The fixture ------------------------------------------------------------

class GameTest : public E2E {
protected:
    // A spot on no button and no key of any screen.
    static constexpr Point PARK{760, 560};

    void start_at_menu();
    // Presses the button once the game shows it highlighted, and lets it go
    // once `after` holds.
    void click(Button b, const std::string &what, const ScreenCheck &after);
    // The same for a letter key: it must first show its hovered picture.
    void click_key(char letter, const std::string &what, const ScreenCheck &after);
    // Holds a key until `after` holds.
    void press_key(const std::string &key, const std::string &what, const ScreenCheck &after);

    // Starts a game from the menu and waits for its first frame.
    void start_game_from_menu(const GameView &first);
    // With ONE_WORD, from the menu: starts the game and finds t.
    void play_up_to_t();
    // With ONE_WORD, from the menu: finds t, y and u, and returns once the win
    // screen shows; *steps (when given) is how far it had faded when first seen.
    void win_the_game(int *steps = nullptr);
    // From a game or a message screen: parks the pointer and holds Escape
    // until the main menu shows.
    void escape_to_menu();
    // From a lit win screen: Escape, then the name entry with an empty name.
    void leave_win_screen();
    // Types a name key by key (letters, digits, "space"), each held a little
    // longer than one pass, waiting for the screen to show each; the name
    // stops growing at 20 characters. Returns the name as the screen shows it.
    std::string type_name(const std::vector<std::string> &keys);
    // From the menu: presses the exit button once it lights up and expects
    // the program to end with status 0 within wait_timeout_s_.
    void leave_through_exit_button();
    // From any screen: the window manager's close request, and the program
    // is expected to end with status 0 within wait_timeout_s_.
    void leave_through_window_close();
    // Rewrites Data/NAME of the game's folder in place with `p` (the same
    // size, the same file) and sets its modification time back to what it
    // was: the edit a picture cache is most likely to miss.
    void edit_picture_in_place(const std::string &name, BITMAP *p);
    // Nothing was recorded: no name on standard output, top.top still `top`.
    void expect_nothing_recorded(const std::string &top);

private:
    // Expects the program to have ended with status 0 after `cause`.
    void expect_exit_status_zero(const std::optional<int> &status, const std::string &cause);
};

} // namespace e2e

#endif
