#!/bin/sh
# The new top list reaches the disk before its name replaces the old file:
# otherwise a machine that stops right after the rename may come back with
# an empty top.top. Watched at the system calls, around the unit test that
# writes the list several times.
# Usage: toplist_fsync_test.sh UNIT_TESTS_BINARY
set -eu
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# LeakSanitizer cannot run under ptrace (sanitizer build); the plain unit test run checks leaks.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
strace -f -qq -e signal=none -e trace=fsync,fdatasync,rename,renameat,renameat2 -o "$log" \
  "$1" --gtest_filter=TopListFile.PlacementRule >/dev/null
# Every successful rename onto top.top needs a successful fsync since the previous one.
awk '
  /(fsync|fdatasync)\(/ && / = 0$/ { synced = 1 }
  /rename(at2?)?\(/ && /top\.top"/ && / = 0$/ {
    renames++
    if (!synced) { print "rename without an fsync before it: " $0; failed = 1 }
    synced = 0
  }
  END {
    if (renames == 0) { print "no rename onto top.top seen"; failed = 1 }
    else if (!failed) print renames " renames onto top.top, each after an fsync"
    exit failed
  }' "$log"
