#!/bin/sh
# One line for all the ctest runs of a make target: reads each run's log
# (ctest -O FILE) and adds up its "N tests failed out of M" line.
#   tools/test_summary.sh TARGET LOG...
# Exits 1 when a run failed or left no summary (it stopped early).
set -u
target=$1
shift
total=0 failed=0 runs="" bad=0
for log in "$@"; do
    line=$(grep -E 'tests? failed out of [0-9]+' "$log" 2>/dev/null | tail -n 1)
    dir=$(dirname "$log")
    if [ -z "$line" ]; then
        runs="$runs, $dir: no result"
        bad=1
        continue
    fi
    f=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
    n=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/')
    total=$((total + n))
    failed=$((failed + f))
    runs="$runs, $n in $dir"
    [ "$f" = 0 ] || runs="$runs ($f failed)"
done
runs=${runs#, }
if [ "$failed" = 0 ] && [ "$bad" = 0 ]; then
    echo "make $target: all $total tests passed ($runs)"
elif [ "$failed" = 0 ]; then
    echo "make $target: FAILED, a run gave no result ($runs)"
    exit 1
else
    echo "make $target: FAILED, $failed of $total tests failed ($runs)"
    exit 1
fi
