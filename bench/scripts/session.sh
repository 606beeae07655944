# The scripted session that idle.sh and memory.sh measure: one list of steps
# for both, so that both measure the same thing (sourced after lib.sh). On a
# word list of one word, "kutya" (bench_workdir WORK '1\nkutya\n'): the menu;
# start; a game won by clicking t, y and u ("kutya" shows k and a from the
# start); Escape on the win screen; a letter key for the name, and Enter;
# the top-list screen; back; exit.
#
# play_session WORK PID OUT ERR [LABEL]
# Plays it on the game PID, started in WORK with its standard output in OUT
# and its errors in ERR. On each of the screens menu, game, win, name and
# toplist, once it is shown and has settled for a second, calls
# `at_screen SCREEN`, which the script defines: it measures there, or lets
# the time pass that it needs. The name's key is held for NAME_HOLD seconds
# (HOLD if unset). Fails, with LABEL before the message, when a screen does
# not come or the game does not end well; the session went as scripted only
# if the game printed the name.
play_session() {
    local dir=$1 gpid=$2 out=$3 err=$4 tag=${5:+$5: }
    "$PROBE" wait "$dir" 30 exit1.bmp "$EXIT_X" "$EXIT_Y" || { echo "${tag}no menu" >&2; exit 1; }
    sleep 1
    at_screen menu
    click "$START_CLICK_X" "$START_CLICK_Y"
    sleep 1
    at_screen game
    for k in 19 24 20; do # t, y, u
        key_click "$k"
        sleep 0.5
    done
    sleep 1 # the win screen fades
    at_screen win
    press Escape
    sleep 1
    at_screen name
    press a "${NAME_HOLD:-$HOLD}"
    press Return
    sleep 1
    click "$TOPLIST_CLICK_X" "$TOPLIST_CLICK_Y"
    "$PROBE" wait "$dir" 10 back1.bmp "$BACK_X" "$BACK_Y" || { echo "${tag}no top-list screen" >&2; exit 1; }
    sleep 1
    at_screen toplist
    click "$BACK_CLICK_X" "$BACK_CLICK_Y"
    sleep 1
    exit_game "$gpid" "$err" "${5:-}"
    grep -q A "$out" || {
        echo "${tag}the session did not reach the name entry (output: $(cat "$out"))" >&2
        exit 1
    }
}
