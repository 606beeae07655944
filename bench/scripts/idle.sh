#!/bin/sh
# Idle CPU of the real program on each screen, without and with --low-power,
# and with --low-power at --scale 2, side by side, thread by thread, and beside it the floor: the same window,
# input and ticks with a main thread that only sleeps (akasztofa_floor_probe).
# One scripted session per mode on a private virtual X server, on a word list
# of one word ("kutya"): the menu; a game; the win screen (after t, y, u);
# the name entry (after Escape); Enter; the top-list screen; back; exit. On
# each screen nothing is touched for IDLE_SECONDS (9.75 s: three lightning
# cycles of the top list) while each thread's CPU time (utime + stime of
# /proc/PID/task/TID/stat, in clock ticks) is read at both ends; a figure is
# that time as a percentage of the wall-clock interval, i.e. of one core.
# The resolution is one clock tick over the interval.
#
#   bench/scripts/idle.sh [BUILD_DIR]      (default: build-bench, as make bench builds it)
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build-bench}" && pwd)
GAME=$BUILD/akasztofa
PROBE=$BUILD/bench/akasztofa_startup_probe
FLOOR=$BUILD/bench/akasztofa_floor_probe
IDLE_SECONDS=${IDLE_SECONDS:-9.75}
. "$ROOT/bench/scripts/lib.sh"
. "$ROOT/bench/scripts/session.sh"

for f in "$GAME" "$PROBE" "$FLOOR"; do
    [ -x "$f" ] || { echo "missing $f: build with -DAKASZTOFA_BENCH=ON first" >&2; exit 1; }
done
bench_xvfb 1600x1200x24 # room for the window at --scale 2
HZ=$(getconf CLK_TCK)


# "TID TICKS NS" for each thread of process $1: TICKS its utime + stime
# (fields 14 and 15; the command name in field 2 has no spaces here), NS its
# time on a CPU in nanoseconds (the first field of schedstat; 0 without it).
threads() {
    for t in /proc/"$1"/task/*; do
        printf '%s %s %s\n' "${t##*/}" "$(awk '{ print $14 + $15 }' "$t/stat")" \
            "$(awk '{ print $1 }' "$t/schedstat" 2>/dev/null || echo 0)"
    done | sort
}
now() { date +%s.%N; }

# Measures process $1 for IDLE_SECONDS. Prints, in percent of one core: the
# whole process, its main thread and each other thread (the library's
# background and timer threads) from utime + stime; then the whole process
# and the main thread from schedstat, far finer than a clock tick.
measure() {
    threads "$1" > "$TMP/t0"; t0=$(now)
    sleep "$IDLE_SECONDS"
    threads "$1" > "$TMP/t1"; t1=$(now)
    join "$TMP/t0" "$TMP/t1" | sort -n | awk -v pid="$1" -v hz="$HZ" -v t0="$t0" -v t1="$t1" '
        { d = 100 * ($4 - $2) / hz / (t1 - t0); all += d
          n = ($5 - $3) / 1e7 / (t1 - t0); nall += n
          if ($1 == pid) { main = d; nmain = n } else rest = rest sprintf(" %.2f", d) }
        END { printf "%.2f %.2f %.3f %.3f%s\n", all, main, nall, nmain, rest }'
}

# Each screen of the session is measured while it is left alone.
at_screen() { measure "$pid" > "$TMP/$label.$1"; }

# One session; $1: a label, then the program's arguments. Writes $TMP/$1.<screen>.
session() {
    label=$1
    shift
    work=$TMP/work-$label
    bench_workdir "$work" '1\nkutya\n'
    (cd "$work" && exec "$GAME" "$@" > "$TMP/$label.out" 2> "$TMP/$label.err") &
    pid=$!
    BENCH_PIDS=$pid
    play_session "$work" "$pid" "$TMP/$label.out" "$TMP/$label.err" "$label"
}

session default
session low-power --low-power
BENCH_SCALE=2
session low-power-2x --low-power --scale 2
BENCH_SCALE=1

# The floor: started as the game starts, then only asleep; with the menu's
# tick alone and with all four ticks, as the game has them after a game.
for ticks in menu all; do
    "$FLOOR" "$(awk -v s="$IDLE_SECONDS" 'BEGIN { print s + 3 }')" "$ticks" 2> "$TMP/floor.err" &
    pid=$!
    BENCH_PIDS=$pid
    sleep 1.5
    measure "$pid" > "$TMP/floor.$ticks"
    wait "$pid" || { echo "the floor probe failed:" >&2; cat "$TMP/floor.err" >&2; exit 1; }
    BENCH_PIDS=
done

cols() {
    awk '{ o = ""; for (i = 5; i <= NF; i++) o = o (i > 5 ? " + " : "") $i
           printf "%6.2f%% %6.2f%%   %-16s %7.3f%% %7.3f%%\n", $1, $2, o, $3, $4 }' "$1"
}
echo "== Idle CPU of each screen, % of one core over $IDLE_SECONDS s, per thread (resolution $(awk -v hz="$HZ" -v s="$IDLE_SECONDS" 'BEGIN { printf "%.2f", 100 / hz / s }') %)"
printf '%-22s %8s %8s   %-16s %8s %8s\n' "" "process" "main" "other threads" "process" "main"
printf '%-22s %s\n' "" "(utime + stime)                      (schedstat)"
for s in menu game win name toplist; do
    printf '%-22s %s\n' "$s, default" "$(cols "$TMP/default.$s")"
    printf '%-22s %s\n' "$s, --low-power" "$(cols "$TMP/low-power.$s")"
    printf '%-22s %s\n' "$s, --low-power 2x" "$(cols "$TMP/low-power-2x.$s")"
done
echo "== --low-power at --scale 2 against 1x, process, percentage points (utime + stime; schedstat)"
for s in menu game win name toplist; do
    printf '%s|%s\n' "$(cat "$TMP/low-power.$s")" "$(cat "$TMP/low-power-2x.$s")" | awk -F'|' -v s="$s" '
        { split($1, a, " "); split($2, b, " "); printf "%-22s %+6.2f %+8.3f\n", s, b[1] - a[1], b[3] - a[3] }'
done
printf '%-22s %s\n' "floor, menu tick" "$(cols "$TMP/floor.menu")"
printf '%-22s %s\n' "floor, all four ticks" "$(cols "$TMP/floor.all")"
