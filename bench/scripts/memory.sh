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
. "$ROOT/bench/scripts/session.sh"

for f in "$GAME" "$PROBE" /usr/bin/time; do
    [ -x "$f" ] || { echo "missing $f" >&2; exit 1; }
done
# time(1) reads the peak over the whole session: the screens only take their
# time, the top list a whole lightning cycle (65 ticks of 50 ms) with the
# session's settling second.
at_screen() { [ "$1" != toplist ] || sleep 3; }
NAME_HOLD=2.5 # a held key is one letter of the name

WORK=$TMP/work
bench_workdir "$WORK" '1\nkutya\n'
bench_xvfb


(cd "$WORK" &&
    exec /usr/bin/time -v -o "$TMP/time.txt" "$GAME" > "$TMP/game.out" 2> "$TMP/game.err") &
GAME_PID=$!
sleep 0.2
# time(1) and the game under it, in case the session stops half-way.
BENCH_PIDS="$(ps -o pid= --ppid "$GAME_PID" 2>/dev/null || true) $GAME_PID"
play_session "$WORK" "$GAME_PID" "$TMP/game.out" "$TMP/game.err"
# The key held for the name gives one letter, not a repeat.
grep -qx 'A' "$TMP/game.out" || {
    echo "the name is not the one A of the held key (output: $(cat "$TMP/game.out"))" >&2
    exit 1
}
echo "== Memory of a whole session (name typed: $(cat "$TMP/game.out"))"
grep -E 'Maximum resident set size|Elapsed \(wall clock\)' "$TMP/time.txt" | sed 's/^[[:space:]]*//'
