#!/usr/bin/env bash
# `make install` into a staging folder, the installed launcher started from an
# unrelated folder on a private virtual X server, and `make uninstall`.
#
#   tests/install/install_test.sh SOURCE_DIR
#
# Needs make, cmake, Xvfb, xdotool, ImageMagick and desktop-file-utils.
set -euo pipefail

src=$(cd "${1:?usage: install_test.sh SOURCE_DIR}" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/akasztofa-install.XXXXXX")
# Spaces on purpose: every path the Makefile and the launcher handle must be quoted.
stage="$tmp/stage root"
root="$stage/usr"
build="$tmp/build" # the Makefile's cmake call is not quoted
home="$tmp/home of player"
xdg="$tmp/data home"
player="$xdg/akasztofa"
elsewhere="$tmp/some other folder"
mkdir -p "$home" "$xdg" "$elsewhere"

xvfb_pid=""
game_pid=""
display=""

cleanup() {
    local rc=$?
    [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    if [ "$rc" = 0 ]; then
        rm -rf "$tmp"
    else
        echo "left for a look: $tmp" >&2
    fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
ok() { echo "ok: $*"; }

# Polls the command until it succeeds; fails after the limit in seconds.
wait_until() {
    local limit=$1 what=$2
    shift 2
    local end=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || fail "waited ${limit}s for $what"
        sleep 0.05
    done
}

# The Makefile of a `make test` run must not pass its own variables on.
mk() { env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$src" --no-print-directory "$@"; }

# ---- install ----------------------------------------------------------------

mk install BUILD="$build" DESTDIR="$stage" PREFIX=/usr >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "make install"; }

[ -x "$build/akasztofa" ] || fail "make install did not build the program"
cmp -s "$build/akasztofa" "$root/lib/akasztofa/akasztofa" || fail "the installed program is not the one built"
[ -x "$root/lib/akasztofa/akasztofa" ] || fail "the installed program is not executable"
ok "the program is built and installed"

launcher="$root/bin/akasztofa"
[ -x "$launcher" ] || fail "no executable launcher at $launcher"
[ "$(head -n 1 "$launcher")" = "#!/bin/sh" ] || fail "the launcher is not a sh script"
sh -n "$launcher" || fail "the launcher does not parse with $(readlink -f /bin/sh)"
ok "the launcher is an executable sh script"

diff -r "$src/game/Data" "$root/share/akasztofa/Data" >/dev/null || fail "installed pictures differ from game/Data"
cmp -s "$src/game/szavak.txt" "$root/share/akasztofa/szavak.txt" || fail "installed word list differs"
cmp -s "$src/game/top.top" "$root/share/akasztofa/top.top" || fail "installed top list differs"
ok "pictures, word list and top list are the shipped ones"

entry="$root/share/applications/akasztofa.desktop"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
field() { sed -n "s/^$1=//p" "$entry"; }
[ "$(field Name)" = Akasztofa ] || fail "desktop entry Name is '$(field Name)'"
[[ ";$(field Categories)" == *";Game;"* ]] || fail "desktop entry is not in Game"
exec_cmd=$(field Exec)
[ -x "$root/bin/${exec_cmd%% *}" ] || fail "desktop entry runs '$exec_cmd', not the installed launcher"
icon=$(field Icon)
[ -n "$icon" ] || fail "desktop entry has no Icon"
ok "desktop entry is valid, a game, and starts the launcher"

fresh="$tmp/icons"
"$src/tools/install/make_icons.sh" "$fresh" || fail "the icon generator failed"
for s in 16 32 48 64 128 256; do
    f="$root/share/icons/hicolor/${s}x${s}/apps/$icon.png"
    [ -f "$f" ] || fail "no icon $f"
    got=$(identify -format '%m %wx%h' "$f")
    [ "$got" = "PNG ${s}x${s}" ] || fail "icon for ${s}x${s} is $got"
    # The committed icons must still be what the game's current pictures make.
    compare -metric AE -fuzz 2% "$f" "$fresh/akasztofa-$s.png" null: 2>/dev/null ||
        fail "icon ${s}x${s} is stale: re-run tools/install/make_icons.sh"
done
ok "icons in all six sizes, made from the current pictures"

# ---- the launcher on a virtual X server -------------------------------------

# -displayfd: the server takes a free display and writes its number when ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
display_ready() {
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; fail "Xvfb ended"; }
    grep -q '^[0-9][0-9]*$' "$tmp/display"
}
wait_until 20 "Xvfb" display_ready
display=":$(cat "$tmp/display")"

xdo() { DISPLAY="$display" xdotool "$@"; }

# Does the screen at (x, y) show exactly this picture?
shows() {
    local size
    size=$(identify -format '%wx%h' "$1")
    DISPLAY="$display" import -window root -depth 8 -crop "$size+$2+$3" +repage "png:$tmp/region.png" &&
        compare -metric AE "$tmp/region.png" "$1" null: 2>/dev/null
}
game_alive() {
    kill -0 "$game_pid" 2>/dev/null ||
        fail "the game ended before the menu: $(cat "$tmp/game.err")"
}
menu_shown() { game_alive && shows "$src/game/Data/exit1.bmp" 50 330; }
exit_lit() { game_alive && shows "$src/game/Data/exit2.bmp" 50 330; }
game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }

# Starts the launcher, waits for the menu, leaves through the exit button and
# gives back the exit status.
play_and_exit() {
    (cd "$elsewhere" && exec env DISPLAY="$display" HOME="$home" XDG_DATA_HOME="$xdg" "$launcher") \
        >"$tmp/game.out" 2>"$tmp/game.err" &
    game_pid=$!
    wait_until 20 "the main menu" menu_shown
    xdo mousemove 100 340
    wait_until 10 "the exit button to light up under the pointer" exit_lit
    # Held down until the game is gone: no guess at how long a click must last.
    xdo mousedown 1
    wait_until 10 "the game to end after the exit click" game_gone
    xdo mouseup 1
    status=0
    wait "$game_pid" || status=$?
    game_pid=""
}

links_to_installed() {
    local name
    for name in Data szavak.txt; do
        [ -L "$player/$name" ] || fail "$name in the player's folder is not a link"
        [ "$player/$name" -ef "$root/share/akasztofa/$name" ] || fail "$name does not lead to the installed one"
    done
}

play_and_exit
[ "$status" = 0 ] || fail "first run exited with $status: $(cat "$tmp/game.err")"
cmp -s "$player/top.top" "$src/game/top.top" || fail "top.top was not copied into $player"
links_to_installed
[ -z "$(ls -A "$elsewhere")" ] || fail "the game wrote into the folder it was started from"
[ ! -e "$home/.local/share/akasztofa" ] || fail "XDG_DATA_HOME was not honoured"
ok "first run: menu shown, exit status 0, player's folder made with links and the shipped top list"

# The player's own list, and a link left stale as by an older installation.
printf 'JATEKOS %d\n' 990 900 800 700 600 500 400 300 200 100 >"$player/top.top"
cp "$player/top.top" "$tmp/player.top"
rm "$player/Data"
ln -s "$tmp/nowhere" "$player/Data"

play_and_exit
[ "$status" = 0 ] || fail "second run exited with $status: $(cat "$tmp/game.err")"
cmp -s "$player/top.top" "$tmp/player.top" || fail "the player's top.top was overwritten"
links_to_installed
ok "second run: the player's top list kept, a stale link laid again"

# Without a display the program fails at once; the launcher must hand on its
# status, and without XDG_DATA_HOME the folder is under HOME.
mkdir "$tmp/bare"
direct=0
(cd "$tmp/bare" && exec env -u DISPLAY timeout 30 "$root/lib/akasztofa/akasztofa") >/dev/null 2>&1 || direct=$?
via=0
(cd "$elsewhere" && exec env -u DISPLAY -u XDG_DATA_HOME HOME="$home" timeout 30 "$launcher") >/dev/null 2>&1 || via=$?
[ "$direct" != 0 ] || fail "the program started without a display"
[ "$via" = "$direct" ] || fail "launcher exited with $via, the program with $direct"
cmp -s "$home/.local/share/akasztofa/top.top" "$src/game/top.top" || fail "no folder under HOME/.local/share"
ok "exit status $direct passed through; HOME/.local/share used without XDG_DATA_HOME"

# ---- uninstall --------------------------------------------------------------

mk uninstall DESTDIR="$stage" PREFIX=/usr >"$tmp/uninstall.log" 2>&1 ||
    { cat "$tmp/uninstall.log" >&2; fail "make uninstall"; }
left=$(find "$stage" ! -type d)
[ -z "$left" ] || fail "make uninstall left: $left"
cmp -s "$player/top.top" "$tmp/player.top" || fail "make uninstall touched the player's top list"
ok "uninstall removed every installed file and kept the player's folder"
