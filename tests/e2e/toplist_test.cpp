// The top-list screen: the lines of top.top as the file is when the screen
// opens, the lightning behind them, the back button, and keys that do nothing.
#include "game_view.h"

#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

struct ListCase {
    const char *label;
    std::optional<std::string> file; // nothing: no top.top at all
    std::vector<TopLine> shown;
};

const std::vector<TopLine> EMPTY_LIST(10, TopLine{"", 0});

std::vector<TopLine> padded(std::vector<TopLine> lines)
{
    lines.resize(10, TopLine{"", 0});
    return lines;
}

// Opened one after the other in the same run of the game, so each line also
// shows that the file is read again on every opening.
const ListCase LISTS[] = {
    {"a full list",
     "ANNA 900\nBELA 800\nCILI 700\nDENES 600\nEVA 500\nFERI 400\nGIZI 300\nKIS_PETER 150\n"
     "IMRE 20\nJUCI 1\n",
     {{"ANNA", 900}, {"BELA", 800}, {"CILI", 700}, {"DENES", 600}, {"EVA", 500},
      {"FERI", 400}, {"GIZI", 300}, {"KIS PETER", 150}, {"IMRE", 20}, {"JUCI", 1}}},
    {"another full list",
     "ZOLI 5000\nYVETTE 4000\nXENIA 3000\nVILMOS 2500\nUBUL 2000\nTIBOR 1500\nSARA 1000\n"
     "RUDI 750\nPANNI 500\nOTTO 250\n",
     {{"ZOLI", 5000}, {"YVETTE", 4000}, {"XENIA", 3000}, {"VILMOS", 2500}, {"UBUL", 2000},
      {"TIBOR", 1500}, {"SARA", 1000}, {"RUDI", 750}, {"PANNI", 500}, {"OTTO", 250}}},
    {"a short list", "XAVER 42\nYVETTE 7\n", padded({{"XAVER", 42}, {"YVETTE", 7}})},
    {"no file", std::nullopt, EMPTY_LIST},
    {"an empty file", "", EMPTY_LIST},
};

class ToplistTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        write_file("szavak.txt", ONE_WORD);
    }

    void open_list(const std::vector<TopLine> &shown)
    {
        click(Button::Top, "the top list",
              [&](const BITMAP *s) { return toplist_diff(s, shown); });
    }

    // Starts the game with the file of `c` in place and opens the top list.
    void start_with_list_open(const ListCase &c)
    {
        write_file("top.top", *c.file);
        start_at_menu();
        open_list(c.shown);
    }

    void back_to_menu()
    {
        click(Button::Back, "the main menu", [](const BITMAP *s) { return menu_diff(s); });
    }
};

TEST_F(ToplistTest, ShowsTheFileAsItIsAtEveryOpening)
{
    start_at_menu();
    for (const ListCase &c : LISTS) {
        SCOPED_TRACE(c.label);
        put_file("top.top", c.file);
        open_list(c.shown);
        back_to_menu();
        // Showing the list never writes it.
        EXPECT_EQ(read_file("top.top"), c.file);
    }
}

TEST_F(ToplistTest, LightningFramesPlayBehindTheList)
{
    const ListCase &c = LISTS[0];
    start_with_list_open(c);
    move(PARK.x, PARK.y);
    int seen = 0;
    wait_for("a lightning frame other than the first", [&](const BITMAP *s) {
        for (int frame = 2; frame <= 7; frame++)
            if (toplist_diff(s, c.shown, frame).empty()) {
                seen = frame;
                return std::string();
            }
        return toplist_diff(s, c.shown, 2);
    });
    EXPECT_GE(seen, 2);
    // And the calm sky comes back after the flash.
    wait_for("the first frame again", [&](const BITMAP *s) { return toplist_diff(s, c.shown); });
}

TEST_F(ToplistTest, BackButtonLightsUpUnderThePointer)
{
    const ListCase &c = LISTS[1];
    start_with_list_open(c);
    const Point b = centre(Button::Back);
    move(b.x, b.y);
    wait_for("the back button highlighted",
             [&](const BITMAP *s) { return toplist_diff(s, c.shown, 1, true); });
    move(PARK.x, PARK.y);
    wait_for("the back button normal again",
             [&](const BITMAP *s) { return toplist_diff(s, c.shown, 1, false); });
    back_to_menu();
}

TEST_F(ToplistTest, KeysDoNothingThere)
{
    const ListCase &c = LISTS[0];
    start_with_list_open(c);
    move(PARK.x, PARK.y);
    for (const char *key : {"Escape", "Return", "space", "a"}) {
        SCOPED_TRACE(key);
        key_down(key);
        // Held for several menu ticks: nothing is expected to happen, so
        // there is nothing to wait for.
        pause(0.4);
        key_up(key);
        wait_for("the top list still there",
                 [&](const BITMAP *s) { return toplist_diff(s, c.shown); });
    }
    back_to_menu();
    EXPECT_EQ(read_file("top.top"), std::optional<std::string>(*c.file));
}

// A picture edited while the screen shows it is what the next passes show:
// the back button (loaded on every pass) and the calm frame of the lightning.
TEST_F(ToplistTest, AnEditedPictureShowsAtTheNextPass)
{
    const ListCase &c = LISTS[0];
    start_with_list_open(c);
    move(PARK.x, PARK.y);
    const Picture back = inverted_picture("back1.bmp");
    edit_picture_in_place("back1.bmp", back.get());
    const Point b = button(Button::Back).at;
    wait_for("the edited back button", [&](const BITMAP *s) {
        return region_diff(s, b.x, b.y, back.get(), "the back button");
    });
    // The sky above the list and left of it, clear of text and button.
    const Picture sky = inverted_picture("villam1.bmp");
    edit_picture_in_place("villam1.bmp", sky.get());
    const Picture corner = copy_picture(sky.get(), 0, 0, 390, 140);
    wait_for("the edited first lightning frame", [&](const BITMAP *s) {
        return region_diff(s, 0, 0, corner.get(), "the sky");
    });
    // The button keeps the edited picture: the list is drawn over it all the while.
    const Picture shot = screenshot();
    EXPECT_EQ(region_diff(shot.get(), b.x, b.y, back.get(), "the back button"), "");
    back_to_menu();
}

} // namespace
} // namespace e2e
