# Shared by the measurement scripts of bench/scripts (sourced, not run).
# Needs ROOT (the source tree) and sets TMP, DISPLAY, XVFB_PID.

. "$ROOT/tools/lib/xvfb.sh"
. "$ROOT/tools/lib/screen.sh"

TMP=$(mktemp -d /tmp/akasztofa-bench-XXXXXX)
XVFB_PID=
BENCH_PIDS= # further processes of the script, stopped before the server

bench_cleanup() {
    # Only what this script started, by id.
    for p in $BENCH_PIDS; do
        kill "$p" 2>/dev/null || true
    done
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$TMP"
}
trap bench_cleanup EXIT
trap 'exit 130' INT TERM

# A working folder like the player's: copies of the shipped files.
# $1: folder to make; $2 (optional): the word list's content instead of the shipped one.
bench_workdir() {
    mkdir -p "$1"
    cp -R "$ROOT/game/Data" "$1/Data"
    cp "$ROOT/game/top.top" "$1/top.top"
    if [ $# -ge 2 ]; then
        printf '%b' "$2" > "$1/szavak.txt"
    else
        cp "$ROOT/game/szavak.txt" "$1/szavak.txt"
    fi
}

# A private virtual X server the size of the window (or of $1), with a black
# root (-br) so that nothing looks like a picture.
bench_xvfb() {
    xvfb_start "$TMP" "${1:-800x600x24}" -br || exit 1
    DISPLAY=$XVFB_DISPLAY
    export DISPLAY
}

# The middle of the sorted numbers on standard input (the lower middle for an even count).
median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'
}

# Real input through xdotool. Presses are held 0.4 s: the game looks at its
# input every 50-80 ms. The places are the 800 x 600 picture's; with
# BENCH_SCALE=N (a game at --scale N, exported so that the probe sees it too)
# they are taken N times as far.
HOLD=0.4
BENCH_SCALE=${BENCH_SCALE:-1}
export BENCH_SCALE
click() {
    xdotool mousemove $(($1 * BENCH_SCALE)) $(($2 * BENCH_SCALE)) mousedown 1 sleep "$HOLD" mouseup 1
}
# press KEY [SECONDS]: a key held for HOLD, or as long as given.
press() { xdotool keydown "$1" sleep "${2:-$HOLD}" keyup "$1"; }
# key_click I: clicks on-screen letter key I (0 = a ... 25 = z).
# shellcheck disable=SC2046 # "X Y" splits into the two arguments
key_click() { click $(key_centre "$1"); }

# exit_game PID ERRFILE [LABEL]: clicks the menu's exit button and waits up
# to 10 s for the game to end by itself with status 0; fails otherwise.
exit_game() {
    local pid=$1 err=$2 label=${3:+$3: } n=0
    click "$EXIT_CLICK_X" "$EXIT_CLICK_Y"
    while kill -0 "$pid" 2>/dev/null; do
        n=$((n + 1))
        if [ $n -gt 100 ]; then
            echo "${label}the game did not end after the exit button" >&2
            kill "$pid" 2>/dev/null || true
            exit 1
        fi
        sleep 0.1
    done
    BENCH_PIDS= # ended by itself
    wait "$pid" || { echo "${label}the game ended with an error:" >&2; cat "$err" >&2; exit 1; }
}
