#!/bin/sh
# Without a display the program must say why on standard error and end with
# a non-zero status, without touching its files.
#   tests/no_display_test.sh PROGRAM GAME_DIR
set -eu
program=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$game/Data" "$game/szavak.txt" "$game/top.top" "$work/"
cd "$work"
# The English messages, whatever language the machine speaks.
export LC_ALL=C
status=0
for display in unset ":9999"; do
    if [ "$display" = unset ]; then
        env -u DISPLAY "$program" > out.txt 2> err.txt && status=0 || status=$?
    else
        DISPLAY=$display "$program" > out.txt 2> err.txt && status=0 || status=$?
    fi
    [ "$status" -ne 0 ] || { echo "DISPLAY=$display: exit status 0"; exit 1; }
    grep -q "akasztofa: Allegro did not start: " err.txt || { echo "DISPLAY=$display: no message:"; cat err.txt; exit 1; }
    # The message names the reason: no DISPLAY, or the display that did not open.
    if [ "$display" = unset ]; then
        grep -q "DISPLAY" err.txt || { echo "DISPLAY unset: not named:"; cat err.txt; exit 1; }
    else
        grep -q "the X display \"$display\" does not open" err.txt || { echo "DISPLAY=$display: not named:"; cat err.txt; exit 1; }
    fi
    [ ! -s out.txt ] || { echo "DISPLAY=$display: standard output is not empty"; exit 1; }
    cmp -s top.top "$game/top.top" || { echo "DISPLAY=$display: top.top changed"; exit 1; }
    echo "DISPLAY=$display: status $status, $(cat err.txt)"
done
