#!/bin/sh
# Idle CPU and wake-ups of the real program on each screen, without and with
# --low-power, and with --low-power at --scale 2, side by side, thread by thread, and beside them the floor: the
# same window, input and ticks with a main thread that only sleeps
# (akasztofa_floor_probe). One scripted session per mode on a private virtual
# X server, on a word list of one word ("kutya"): the menu; a game; the win
# screen (after t, y, u); the name entry (after Escape); Enter; the top-list
# screen; back; exit. On each screen nothing is touched for IDLE_SECONDS
# (9.75 s: three lightning cycles of the top list) while each thread's CPU
# time and context switches are read at both ends: utime + stime of
# /proc/PID/task/TID/stat (in clock ticks), the time on a CPU of its
# schedstat (nanoseconds), and the voluntary and involuntary context switches
# of its status (each one is a wake-up: the thread slept, or was put aside,
# and ran again). A CPU figure is that time as a percentage of the
# wall-clock interval, i.e. of one core; wake-ups are per second. The last
# rows hold the --low-power screens against the targets: at most
# TARGET_WAKEUPS wake-ups a second (30) and TARGET_CPU % of a core (0.5, from
# schedstat) for the whole process.
#
#   bench/scripts/idle.sh [BUILD_DIR]      (default: build-bench, as make bench builds it)
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build-bench}" && pwd)
GAME=$BUILD/akasztofa
PROBE=$BUILD/bench/akasztofa_startup_probe
FLOOR=$BUILD/bench/akasztofa_floor_probe
IDLE_SECONDS=${IDLE_SECONDS:-9.75}
TARGET_WAKEUPS=${TARGET_WAKEUPS:-30}
TARGET_CPU=${TARGET_CPU:-0.5}
. "$ROOT/bench/scripts/lib.sh"
. "$ROOT/bench/scripts/session.sh"

for f in "$GAME" "$PROBE" "$FLOOR"; do
    [ -x "$f" ] || { echo "missing $f: build with -DAKASZTOFA_BENCH=ON first" >&2; exit 1; }
done
bench_xvfb 1600x1200x24 # room for the window at --scale 2
HZ=$(getconf CLK_TCK)


# "TID TICKS NS SWITCHES" for each thread of process $1: TICKS its utime +
# stime (fields 14 and 15; the command name in field 2 has no spaces here),
# NS its time on a CPU in nanoseconds (the first field of schedstat; 0
# without it), SWITCHES its voluntary + involuntary context switches.
threads() {
    for t in /proc/"$1"/task/*; do
        printf '%s %s %s %s\n' "${t##*/}" "$(awk '{ print $14 + $15 }' "$t/stat")" \
            "$(awk '{ print $1 }' "$t/schedstat" 2>/dev/null || echo 0)" \
            "$(awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }' "$t/status")"
    done | sort -n
}
now() { date +%s.%N; }

# Measures process $1 for IDLE_SECONDS. Prints one line: the whole process's
# CPU from utime + stime and from schedstat (% of one core) and its wake-ups
# a second; then the same three for its main thread, and for each other
# thread (the library's input thread, then its timer thread when there is
# one: the order they start in).
measure() {
    threads "$1" > "$TMP/t0"; t0=$(now)
    sleep "$IDLE_SECONDS"
    threads "$1" > "$TMP/t1"; t1=$(now)
    join "$TMP/t0" "$TMP/t1" | sort -n | awk -v pid="$1" -v hz="$HZ" -v t0="$t0" -v t1="$t1" '
        { s = t1 - t0; d = 100 * ($5 - $2) / hz / s; n = ($6 - $3) / 1e7 / s; w = ($7 - $4) / s
          all += d; nall += n; wall += w
          one = sprintf(" %.2f %.3f %.1f", d, n, w)
          if ($1 == pid) main = one; else rest = rest one }
        END { printf "%.2f %.3f %.1f%s%s\n", all, nall, wall, main, rest }'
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

# One table row from a measure line: the process, then each thread's
# schedstat CPU and wake-ups a second, "-" for a thread it does not have.
cols() {
    awk '{ printf "%6.2f%% %7.3f%% %7.1f  ", $1, $2, $3
           for (i = 4; i <= 12; i += 3)
               if (i <= NF) printf " %7.3f%% %6.1f", $(i + 1), $(i + 2); else printf " %8s %6s", "-", "-"
           printf "\n" }' "$1"
}
echo "== Idle CPU (% of one core) and wake-ups a second of each screen over $IDLE_SECONDS s, per thread"
echo "   (utime + stime resolution $(awk -v hz="$HZ" -v s="$IDLE_SECONDS" 'BEGIN { printf "%.2f", 100 / hz / s }') %; schedstat in ns; wake-ups: voluntary + involuntary context switches)"
printf '%-22s %-26s%-16s%-16s%-16s\n' "" "process" " main thread" " input thread" " timer thread"
printf '%-22s %7s %8s %7s  ' "" "stat" "sched" "wake/s"
printf ' %8s %6s' sched wake/s sched wake/s sched wake/s
printf '\n'
for s in menu game win name toplist; do
    printf '%-22s %s\n' "$s, default" "$(cols "$TMP/default.$s")"
    printf '%-22s %s\n' "$s, --low-power" "$(cols "$TMP/low-power.$s")"
    printf '%-22s %s\n' "$s, --low-power 2x" "$(cols "$TMP/low-power-2x.$s")"
done
printf '%-22s %s\n' "floor, menu tick" "$(cols "$TMP/floor.menu")"
printf '%-22s %s\n' "floor, all four ticks" "$(cols "$TMP/floor.all")"

echo "== Targets with --low-power, whole process: at most $TARGET_WAKEUPS wake-ups a second, at most $TARGET_CPU % of one core (schedstat)"
for s in menu game win name toplist; do
    awk -v s="$s" -v tw="$TARGET_WAKEUPS" -v tc="$TARGET_CPU" '
        { printf "%-22s wake-ups %6.1f/s  %-6s   CPU %6.3f%%  %s\n", s, $3, $3 <= tw ? "meets" : "MISSES",
                 $2, $2 <= tc ? "meets" : "MISSES" }' "$TMP/low-power.$s"
done

echo "== --low-power at --scale 2 against 1x, percentage points of one core: process (utime + stime, schedstat), main thread (schedstat)"
for s in menu game win name toplist; do
    printf '%s|%s\n' "$(cat "$TMP/low-power.$s")" "$(cat "$TMP/low-power-2x.$s")" | awk -F'|' -v s="$s" '
        { split($1, a, " "); split($2, b, " "); printf "%-22s %+6.2f %+8.3f %+8.3f\n", s, b[1] - a[1], b[2] - a[2], b[5] - a[5] }'
done
