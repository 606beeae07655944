#!/bin/sh
# Fails naming every test of the build folder BUILD that has no time limit
# (no TIMEOUT property, or 0), as `ctest --show-only=json-v1` lists them.
#   tests/timeouts_check.sh CTEST BUILD
set -u
ctest=$1 build=$2
json=$(cd "$build" && "$ctest" --show-only=json-v1) || { echo "ctest --show-only=json-v1 failed"; exit 1; }
# The listing is indented by nesting: a test's name stands 6 spaces in, in
# the "tests" array (2 in); a property's name 10 in, its value on the next line.
printf '%s\n' "$json" | awk '
    /^  "tests" :/ { in_tests = 1; next }
    /^  "[a-zA-Z]+" :/ { in_tests = 0 }
    !in_tests { next }
    /^      "name" : / { if (name != "") report(); name = $0; sub(/^ *"name" : "/, "", name); sub(/",?$/, "", name); limit = 0; next }
    /^          "name" : "TIMEOUT"/ { want = 1; next }
    want { v = $0; sub(/^ *"value" : /, "", v); limit = v + 0; want = 0 }
    function report() { n++; if (limit <= 0) { missing++; list = list "\n  " name } }
    END {
        if (name != "") report()
        if (n == 0) { print "ctest lists no tests"; exit 1 }
        if (missing) { printf "%d of %d tests have no TIMEOUT:%s\n", missing, n, list; exit 1 }
        printf "all %d tests have a TIMEOUT\n", n
    }'
