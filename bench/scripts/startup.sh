#!/bin/sh
# Start-up of the real program on a virtual X server: from just before it is
# started to the first look that finds the main menu's exit button on the
# screen, RUNS times (5 by default), and the median. Then one more start under
# strace, to list every file opened more than once before that first frame
# (it fails if one of the game's own files is).
#
#   bench/scripts/startup.sh [BUILD_DIR]     (default: build-bench, as make bench builds it)
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build-bench}" && pwd)
RUNS=${RUNS:-5}
GAME=$BUILD/akasztofa
PROBE=$BUILD/bench/akasztofa_startup_probe
. "$ROOT/bench/scripts/lib.sh"

for f in "$GAME" "$PROBE"; do
    [ -x "$f" ] || { echo "missing $f: build with -DAKASZTOFA_BENCH=ON first" >&2; exit 1; }
done
bench_workdir "$TMP/work"
bench_xvfb

echo "== Start-up to the first menu frame ($RUNS runs, display $DISPLAY)"
i=1
while [ "$i" -le "$RUNS" ]; do
    "$PROBE" run "$TMP/work" 30 "$GAME" > "$TMP/run$i" 2>>"$TMP/game.err" || {
        echo "run $i failed:" >&2
        cat "$TMP/run$i" "$TMP/game.err" >&2
        exit 1
    }
    sed 's/^/run '"$i"': /' "$TMP/run$i"
    i=$((i + 1))
done
ms=$(cat "$TMP"/run[0-9]* | sed -n 's/^startup_ms=\([0-9.]*\).*/\1/p' | median)
res=$(cat "$TMP"/run[0-9]* | sed -n 's/.*resolution_ms=\([0-9.]*\).*/\1/p' | sort -n | tail -n 1)
echo "start-up median: $ms ms over $RUNS runs (resolution: $res ms at worst)"

echo "== Files opened before the first menu frame (strace -f -e trace=openat)"
mkdir -p "$TMP/strace"
"$PROBE" run "$TMP/work" 60 strace -ff -ttt -e trace=openat -o "$TMP/strace/t" "$GAME" \
    > "$TMP/strace.run" 2>>"$TMP/game.err" || {
    echo "the traced start failed:" >&2
    cat "$TMP/strace.run" "$TMP/game.err" >&2
    exit 1
}
seen=$(sed -n 's/.*seen_at=\([0-9.]*\).*/\1/p' "$TMP/strace.run")
# One file per thread (-ff): no call is split over two lines. Successful
# opens (a descriptor, not -1) up to the moment the frame was seen.
cat "$TMP"/strace/t.* | awk -v seen="$seen" '
    $1 + 0 <= seen + 0 && $2 ~ /^openat\(/ && $NF ~ /^[0-9]+$/ {
        p = $0; sub(/^[^"]*"/, "", p); sub(/".*$/, "", p); print p
    }' > "$TMP/opened"
total=$(wc -l < "$TMP/opened")
distinct=$(sort -u "$TMP/opened" | wc -l)
data=$(grep -c '^Data/' "$TMP/opened" || true)
echo "successful opens: $total ($distinct distinct files; $data of them in Data/)"
# The game names its own files by relative paths (Data/..., szavak.txt, top.top);
# absolute ones are opened by the dynamic loader and the libraries.
# Each pass of the menu looks at its button pictures again, but opens one
# only when it is another file or the file changed: none is opened twice.
sort "$TMP/opened" | uniq -c | awk '$1 > 1 && $2 !~ /^\//' > "$TMP/own_twice"
sort "$TMP/opened" | uniq -c | awk '$1 > 1 && $2 ~ /^\//' > "$TMP/lib_twice"
if [ -s "$TMP/lib_twice" ]; then
    echo "opened more than once by the loader and the libraries, not by the game's code:"
    sed 's/^ */  /' "$TMP/lib_twice"
fi
if [ -s "$TMP/own_twice" ]; then
    echo "game files opened more than once:"
    sed 's/^ */  /' "$TMP/own_twice"
    exit 1
fi
echo "no game file is opened twice before the first menu frame"
