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
    if ! grep -qE 'tests? failed out of [0-9]+' "$log" 2>/dev/null; then
        runs="$runs, $dir: no result"
        bad=1
        continue
    fi
    # ctest's line per test: "  3/139 Test  #24: NAME ......   Passed    1.56 sec",
    # "***Failed", "***Skipped", "***Timeout", "***Not Run", "***Exception: ...".
    results=$(sed -n -E 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .*[ .](Passed|\*\*\*(Failed|Skipped|Timeout|Not Run|Exception)).*/\2 \1/p' "$log")
    p=$(printf '%s\n' "$results" | grep -c '^Passed ')
    s=$(printf '%s\n' "$results" | grep -c '^\*\*\*Skipped ')
    f=$(printf '%s\n' "$results" | grep -E -v '^(Passed|\*\*\*Skipped) ' | grep -c .)
    passed=$((passed + p)) skipped=$((skipped + s)) failed=$((failed + f))
    runs="$runs, $dir: $p passed, $f failed, $s skipped"
    names="$names$(printf '%s\n' "$results" | grep -E -v '^(Passed|\*\*\*Skipped) ' |
        sed -E "s/^\*\*\*(Failed|Timeout|Not Run|Exception) (.*)/  \2 (\1, in ${dir##*/})/")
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
