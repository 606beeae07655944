# Where the game shows what the shell scripts click or look for, in pixels of
# its 800 x 600 window, which sits at (0, 0) of the virtual screen (there is
# no window manager). Sourced by the bench scripts and the install tests. The
# end-to-end tests keep their own table (tests/e2e/game_view.cpp) on purpose:
# they check the program against it.

# Buttons: the top-left corner of each picture (170 x 30), and the point
# inside it that the scripts click.
START_X=50     START_Y=150    START_CLICK_X=100   START_CLICK_Y=160   # main menu
TOPLIST_X=50   TOPLIST_Y=210  TOPLIST_CLICK_X=100 TOPLIST_CLICK_Y=220 # main menu
EXIT_X=50      EXIT_Y=330     EXIT_CLICK_X=100    EXIT_CLICK_Y=340    # main menu
BACK_X=315     BACK_Y=500     BACK_CLICK_X=400    BACK_CLICK_Y=510    # top-list screen

# The game screen's letter keys, 35 pixels square and apart: a to r on the
# first row, s to z on the second.
BETU_MERET=35
KEY_ROW1_X=50 KEY_ROW1_Y=400 KEYS_ON_ROW1=18
KEY_ROW2_X=85 KEY_ROW2_Y=435

# key_centre I: "X Y", the middle of letter key I (0 = a ... 25 = z).
key_centre() {
    local half=$((BETU_MERET / 2))
    if [ "$1" -lt "$KEYS_ON_ROW1" ]; then
        echo "$((KEY_ROW1_X + BETU_MERET * $1 + half)) $((KEY_ROW1_Y + half))"
    else
        echo "$((KEY_ROW2_X + BETU_MERET * ($1 - KEYS_ON_ROW1) + half)) $((KEY_ROW2_Y + half))"
    fi
}
