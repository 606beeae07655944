#!/usr/bin/env bash
# The Makefile on a system without apt-get and dpkg-query: it says in one line
# what the game needs and builds with what is there; where a library is
# missing, CMake's error names it. Run on a machine that has the packages,
# with a PATH from which the two programs are absent (not stubbed).
#
#   tests/install/non_debian_test.sh SOURCE_DIR
set -euo pipefail

src=$(cd "${1:?usage: non_debian_test.sh SOURCE_DIR}" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/akasztofa-nondebian.XXXXXX")
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
trap 'rc=$?; if [ "$rc" = 0 ]; then rm -rf "$tmp"; else echo "left for a look: $tmp" >&2; fi' EXIT

# Every program on PATH but those two, as links in one folder; the first of
# a name wins, as a PATH search would have it.
bin="$tmp/bin"
mkdir "$bin"
IFS=: read -r -a path_dirs <<<"$PATH"
for d in "${path_dirs[@]}"; do
    [ -d "$d" ] || continue
    for f in "$d"/*; do
        name=${f##*/}
        case $name in apt-get | dpkg-query) continue ;; esac
        [ -e "$bin/$name" ] || [ -L "$bin/$name" ] || ln -s "$f" "$bin/$name"
    done
done
! PATH=$bin command -v apt-get >/dev/null && ! PATH=$bin command -v dpkg-query >/dev/null ||
    fail "apt-get or dpkg-query is still on the reduced PATH"

note='No apt-get/dpkg-query here'
# The note, alone on its one line, naming everything to install by hand.
said_once() {
    [ "$(grep -c "$note" "$1")" = 1 ] || fail "the note is not said exactly once: $(cat "$1")"
    local line want
    line=$(grep "$note" "$1")
    for want in CMake pkg-config C++17 "Allegro 4.4" gettext GoogleTest Xvfb xdotool ImageMagick; do
        [[ $line == *"$want"* ]] || fail "the note does not name $want: $line"
    done
}

# Where apt-get is there, nothing is said (every package is installed here).
mk deps-run >"$tmp/debian.log" 2>&1 || { cat "$tmp/debian.log" >&2; fail "make deps-run with apt-get"; }
! grep -q "$note" "$tmp/debian.log" || fail "the note is said where apt-get is there"

for target in deps-run deps-test; do
    PATH=$bin mk "$target" >"$tmp/$target.log" 2>&1 || { cat "$tmp/$target.log" >&2; fail "make $target"; }
    said_once "$tmp/$target.log"
    [ "$(wc -l <"$tmp/$target.log")" = 1 ] || fail "make $target said more than the note: $(cat "$tmp/$target.log")"
done
ok "make deps-run and deps-test: the one-line note and nothing else"

PATH=$bin mk build BUILD="$tmp/build" >"$tmp/build.log" 2>&1 || { tail -30 "$tmp/build.log" >&2; fail "make build"; }
said_once "$tmp/build.log"
! grep -q '^Installing' "$tmp/build.log" || fail "make build tried to install packages"
[ -x "$tmp/build/akasztofa" ] || fail "make build made no program"
ok "make build: the note, then CMake builds the game"

# A library pkg-config cannot find: the build stops and names it.
mkdir "$tmp/no-pc"
if PATH=$bin PKG_CONFIG_LIBDIR="$tmp/no-pc" PKG_CONFIG_PATH= mk build BUILD="$tmp/build-no-allegro" >"$tmp/missing.log" 2>&1; then
    fail "make build went through without Allegro"
fi
said_once "$tmp/missing.log"
grep -q "allegro" "$tmp/missing.log" || fail "the failed build does not name allegro: $(tail -20 "$tmp/missing.log")"
ok "without the Allegro files: the note, then CMake's error naming allegro"
