#!/bin/sh
# The program's lines follow the language of LC_MESSAGES: Hungarian from the
# catalogue beside the build tree's program, English (the message ids) under
# the C locale. The Hungarian runs use a Hungarian locale made for the test
# (tools/lib/hu_locale.sh).
#   tests/messages_test.sh PROGRAM GAME_DIR
set -eu
program=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "$*"; exit 1; }
. "$game/../tools/lib/hu_locale.sh"
hu_locale "$work/locale" || fail "no Hungarian locale"
hu="LOCPATH=$work/locale LC_ALL=hu_HU.UTF-8"

# A clean environment: only what each case sets decides the language.
run() { env -i PATH="$PATH" "$@" >out.txt 2>err.txt && status=0 || status=$?; }

run $hu "$program" --bogus
[ "$status" = 2 ] || fail "hu, --bogus: status $status"
[ "$(head -1 err.txt)" = "akasztofa: ismeretlen kapcsolo '--bogus'" ] || fail "hu, --bogus: $(cat err.txt)"
grep -q '^Hasznalat: akasztofa' err.txt || fail "hu, --bogus: no Hungarian usage: $(cat err.txt)"

run LC_ALL=C LANGUAGE=hu "$program" --bogus
[ "$(head -1 err.txt)" = "akasztofa: unknown option '--bogus'" ] || fail "C, --bogus: $(cat err.txt)"

run LANGUAGE=hu "$program" --help
grep -q '^Usage: akasztofa' out.txt || fail "no locale set, --help: $(cat out.txt)"

# An empty folder and no display: the start-up lines, in Hungarian.
run $hu "$program"
[ "$status" != 0 ] || fail "hu, no display: status 0"
here=$(pwd -P)
expected="akasztofa: a jatek a(z) $here mappaban keresi a fajljait, de ott nincs (vagy nem olvashato) a Data mappa es a szavak.txt; inditsd a forrasbol a \"make run\" paranccsal, telepitve az \"akasztofa\" paranccsal
akasztofa: az Allegro nem indult el: nincs grafikus rendszer (nincs beallitva a DISPLAY)"
[ "$(cat err.txt)" = "$expected" ] || fail "hu, no display: $(cat err.txt)"

# Its files in place and a display that does not open: that display named.
cp -R "$game/Data" "$game/szavak.txt" .
run $hu DISPLAY=:9999 "$program"
grep -q 'mappaban' err.txt && fail "hu, game folder: a missing file named: $(cat err.txt)"
grep -q '^akasztofa: az Allegro nem indult el: a(z) ":9999" X-kijelzo nem nyilik meg' err.txt ||
    fail "hu, DISPLAY=:9999: $(cat err.txt)"
# The C library's reason after it (Hungarian where the C library has its
# translations) keeps its accented letters.
grep -q "X-kijelzo nem nyilik meg: .*?" err.txt && fail "hu, DISPLAY=:9999: letters lost: $(cat err.txt)"
echo "Hungarian and English lines as expected"
