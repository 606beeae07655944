#!/bin/sh
# Peak resident size of a whole scripted session of the real program on a
# virtual X server, from /usr/bin/time -v: the menu; a game on a one-word list
# ("kutya") won by clicking t, y and u; Escape on the win screen; a letter key
# held for 2.5 s to type a name and Enter; the top-list screen kept open for
# one lightning cycle; back; exit.
#
#   bench/scripts/memory.sh [BUILD_DIR]      (default: build-bench, as make bench builds it)
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build-bench}" && pwd)
GAME=$BUILD/akasztofa
PROBE=$BUILD/bench/akasztofa_startup_probe
. "$ROOT/bench/scripts/lib.sh"

for f in "$GAME" "$PROBE" /usr/bin/time; do
    [ -x "$f" ] || { echo "missing $f" >&2; exit 1; }
done
WORK=$TMP/work
bench_workdir "$WORK" '1\nkutya\n'
bench_xvfb


(cd "$WORK" &&
    exec /usr/bin/time -v -o "$TMP/time.txt" "$GAME" > "$TMP/game.out" 2> "$TMP/game.err") &
GAME_PID=$!
sleep 0.2
# time(1) and the game under it, in case the session stops half-way.
BENCH_PIDS="$(ps -o pid= --ppid "$GAME_PID" 2>/dev/null || true) $GAME_PID"
"$PROBE" wait "$WORK" 30 || { echo "no menu" >&2; exit 1; }

click "$START_CLICK_X" "$START_CLICK_Y"
sleep 1
for k in 19 24 20; do         # t, y, u: "kutya" shows k and a from the start
    key_click "$k"
    sleep 0.5
done
sleep 1                       # the win screen fades
press Escape "$HOLD"
sleep 0.3
press a 2.5                   # the name entry: a held key is one A
press Return "$HOLD"
sleep 1
click "$TOPLIST_CLICK_X" "$TOPLIST_CLICK_Y"
"$PROBE" wait "$WORK" 10 back1.bmp "$BACK_X" "$BACK_Y" || { echo "no top-list screen" >&2; exit 1; }
sleep 4                       # a whole lightning cycle (65 ticks of 50 ms)
click "$BACK_CLICK_X" "$BACK_CLICK_Y"
sleep 1
exit_game "$GAME_PID" "$TMP/game.err"
# The session went as scripted only if the name entry ran and printed the name.
grep -qx 'A' "$TMP/game.out" || {
    echo "the session did not reach the name entry (output: $(cat "$TMP/game.out"))" >&2
    exit 1
}
echo "== Memory of a whole session (name typed: $(cat "$TMP/game.out"))"
grep -E 'Maximum resident set size|Elapsed \(wall clock\)' "$TMP/time.txt" | sed 's/^[[:space:]]*//'
