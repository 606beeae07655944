#!/bin/sh
# One line for all the ctest runs of a make target, from each run's log
# (ctest -O FILE): the tests passed, failed and skipped, counted apart, then
# the failed ones by name, one a line.
#   tools/test_summary.sh TARGET LOG...
# Exits 1 when a test failed (also one that timed out or could not run) or
# a run left no result (it stopped early, or its build failed).
set -u
target=$1
shift
passed=0 failed=0 skipped=0 runs="" bad=0 names=""
for log in "$@"; do
    dir=$(dirname "$log")
    # ctest's own account comes last: "N% tests passed, F tests failed out of
    # M", then the lists "The following tests did not run:" (skipped or
    # disabled) and "The following tests FAILED:", one "	NUM - NAME (WHY)"
    # a line. What comes before it may hold a test's own output, even a
    # ctest run inside a test.
    tail=$(awk '/tests? failed out of [0-9]+/ { buf = "" } { buf = buf $0 "\n" } END { printf "%s", buf }' "$log" 2>/dev/null)
    line=$(printf '%s\n' "$tail" | head -n 1)
    if ! printf '%s\n' "$line" | grep -qE 'tests? failed out of [0-9]+'; then
        runs="$runs, ${dir##*/}: no result"
        bad=1
        continue
    fi
    f=$(printf '%s\n' "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
    n=$(printf '%s\n' "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/')
    s=$(printf '%s\n' "$tail" | sed -n '/^The following tests did not run:/,/^$/p' | grep -cE '^[[:space:]]+[0-9]+ - ')
    p=$((n - f - s))
    passed=$((passed + p)) skipped=$((skipped + s)) failed=$((failed + f))
    runs="$runs, ${dir##*/}: $p passed, $f failed, $s skipped"
    names="$names$(printf '%s\n' "$tail" | sed -n '/^The following tests FAILED:/,/^$/p' |
        sed -n -E "s/^[[:space:]]+[0-9]+ - (.*) \(([^)]*)\)\$/  \1 (\2, in ${dir##*/})/p" | sed -E 's/  # GetParam\(\) = [^(]*\(/ (/')
"
done
runs=${runs#, }
if [ "$failed" = 0 ] && [ "$bad" = 0 ]; then
    echo "make $target: passed: $passed, failed: 0, skipped: $skipped ($runs)"
    exit 0
fi
echo "make $target: FAILED: passed: $passed, failed: $failed, skipped: $skipped ($runs)"
[ "$failed" = 0 ] || { echo "failed:"; printf '%s' "$names" | grep .; }
exit 1
