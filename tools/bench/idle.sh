#!/bin/sh
# Idle CPU of the real program on each screen, without and with --low-power,
# side by side. One scripted session per mode on a private virtual X server,
# on a word list of one word ("kutya"): the menu; a game; the win screen
# (after t, y, u); the name entry (after Escape); Enter; the top-list screen;
# back; exit. On each screen nothing is touched for IDLE_SECONDS (6.5 s: two
# lightning cycles of the top list) while the program's CPU time (utime +
# stime of /proc/PID/stat, all its threads, in clock ticks) is read at both
# ends; the figure is that time as a percentage of the wall-clock interval,
# i.e. of one core. The resolution is one clock tick over the interval.
#
#   tools/bench/idle.sh [BUILD_DIR]      (default: build-bench, as make bench builds it)
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build-bench}" && pwd)
GAME=$BUILD/akasztofa
PROBE=$BUILD/bench/akasztofa_startup_probe
IDLE_SECONDS=${IDLE_SECONDS:-6.5}
. "$ROOT/tools/bench/lib.sh"

for f in "$GAME" "$PROBE"; do
    [ -x "$f" ] || { echo "missing $f: build with -DAKASZTOFA_BENCH=ON first" >&2; exit 1; }
done
bench_xvfb
HZ=$(getconf CLK_TCK)


# CPU ticks of process $1 so far: utime + stime (fields 14 and 15; the
# command name in field 2 has no spaces here).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now() { date +%s.%N; }

# Measures process $1 for IDLE_SECONDS; prints the percentage of one core.
measure() {
    c0=$(cpu_ticks "$1"); t0=$(now)
    sleep "$IDLE_SECONDS"
    c1=$(cpu_ticks "$1"); t1=$(now)
    awk -v c="$((c1 - c0))" -v hz="$HZ" -v t0="$t0" -v t1="$t1" \
        'BEGIN { printf "%.1f\n", 100 * c / hz / (t1 - t0) }'
}

# One session; $1: a label, then the program's arguments. Writes $TMP/$1.<screen>.
session() {
    label=$1
    shift
    work=$TMP/work-$label
    bench_workdir "$work" '1\nkutya\n'
    (cd "$work" && exec "$GAME" "$@" > "$TMP/$label.out" 2> "$TMP/$label.err") &
    pid=$!
    BENCH_PIDS=$pid
    "$PROBE" wait "$work" 30 || { echo "$label: no menu" >&2; exit 1; }
    sleep 1
    measure "$pid" > "$TMP/$label.menu"
    click 100 160                 # start
    sleep 1
    measure "$pid" > "$TMP/$label.game"
    for k in 19 24 20; do         # t, y, u: "kutya" shows k and a from the start
        key_click "$k"
        sleep 0.5
    done
    sleep 1
    measure "$pid" > "$TMP/$label.win"
    press Escape
    sleep 1
    measure "$pid" > "$TMP/$label.name"
    press a                       # a few A's: the name is printed, which shows the session went as scripted
    press Return
    sleep 1
    click 100 220                 # top list
    "$PROBE" wait "$work" 10 back1.bmp 315 500 || { echo "$label: no top-list screen" >&2; exit 1; }
    sleep 1
    measure "$pid" > "$TMP/$label.toplist"
    click 400 510                 # back
    sleep 1
    exit_game "$pid" "$TMP/$label.err" "$label"
    grep -q A "$TMP/$label.out" || {
        echo "$label: the session did not reach the name entry (output: $(cat "$TMP/$label.out"))" >&2
        exit 1
    }
}

session default
session low-power --low-power

echo "== Idle CPU of each screen, % of one core over $IDLE_SECONDS s (resolution $(awk -v hz="$HZ" -v s="$IDLE_SECONDS" 'BEGIN { printf "%.1f", 100 / hz / s }') %)"
printf '%-12s %10s %12s\n' screen default --low-power
for s in menu game win name toplist; do
    printf '%-12s %9s%% %11s%%\n' "$s" "$(cat "$TMP/default.$s")" "$(cat "$TMP/low-power.$s")"
done
