#!/usr/bin/env bash
# `make install` (cmake --install) into a staging folder, the installed
# launcher started from an unrelated folder on a private virtual X server,
# and `make uninstall`; then the games layout from the same build, and a
# plain `cmake --install` of the layout the build folder is configured for.
#
#   tests/install/install_test.sh SOURCE_DIR
#
# Needs make, cmake, Xvfb, xdotool, ImageMagick, desktop-file-utils and appstream.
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

source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

trap end_session EXIT

# ---- install ----------------------------------------------------------------

# Installing copies only what was built: before a build it says so in one
# line and puts nothing down.
if mk install BUILD="$build" DESTDIR="$stage" PREFIX=/usr >"$tmp/install.log" 2>&1; then
    fail "make install went on without a built program"
fi
# make's own "*** Error" line follows the message.
said=$(grep -v '^make\(\[[0-9]*\]\)\?: \*\*\*' "$tmp/install.log" || true)
[ "$(printf '%s\n' "$said" | wc -l)" = 1 ] && [[ $said == *"not built yet"* ]] ||
    fail "make install before a build said: $(cat "$tmp/install.log")"
[ ! -e "$build" ] || fail "make install started a build"
[ ! -e "$stage" ] || fail "make install put files down without a built program"
ok "make install before a build: one line, nothing built or installed"

# A build folder whose install rules predate the layouts' components (as one
# built before an update and not made again) installs nothing for one: that
# is an error, in one line, not a success.
stale="$tmp/stale build"
mkdir "$stale"
cp /bin/true "$stale/akasztofa"
echo 'file(WRITE "${CMAKE_CURRENT_LIST_DIR}/install_manifest_${CMAKE_INSTALL_COMPONENT}.txt" "")' >"$stale/cmake_install.cmake"
if mk install BUILD="$stale" DESTDIR="$tmp/stale stage" PREFIX=/usr >"$tmp/stale.log" 2>&1; then
    fail "make install reported success after installing nothing"
fi
said=$(grep -v -e '^make\(\[[0-9]*\]\)\?: \*\*\*' -e '^rm -f' -e '^umask 022' "$tmp/stale.log" || true)
[ "$(printf '%s\n' "$said" | wc -l)" = 1 ] && [[ $said == *"installed nothing: run 'make' first"* ]] ||
    fail "make install with rules that install nothing said: $(cat "$tmp/stale.log")"
ok "make install that puts nothing down fails, saying in one line to run make first"

mk build BUILD="$build" >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log" >&2; fail "make build"; }
# An install as root must leave no file of its own in the player's build
# folder but the manifest, which the next install removes first.
build_untouched() {
    local changed
    changed=$(find "$build" -newer "$tmp/$1" ! -name "install_manifest_$2.txt" ! -type d)
    [ -z "$changed" ] || fail "make install LAYOUT=$2 changed the build folder: $changed"
}
touch "$tmp/before-plain"
mk install BUILD="$build" DESTDIR="$stage" PREFIX=/usr >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "make install"; }
# (cmake --install says "-- Installing: FILE"; the package installer "Installing: PACKAGES")
! grep -Eq 'apt-get|^Installing:|Configuring|Building|Linking' "$tmp/install.log" ||
    fail "make install built or installed packages: $(cat "$tmp/install.log")"
cmp -s "$build/akasztofa" "$root/lib/akasztofa/akasztofa" || fail "the installed program is not the one built"
[ -x "$root/lib/akasztofa/akasztofa" ] || fail "the installed program is not executable"
build_untouched before-plain plain
ok "the built program is installed, without a build, a configure step or a package install"

# Every file, with its mode, that the tree says an install holds: LAYOUT PREFIX.
expected_files() {
    local sub="" bin=bin f s lang
    if [ "$1" = games ]; then sub=games/ bin=games; fi
    {
        echo "$2/$bin/akasztofa 755"
        echo "$2/lib/${sub}akasztofa/akasztofa 755"
        for f in "$src"/game/Data/*.bmp; do echo "$2/share/${sub}akasztofa/Data/${f##*/} 644"; done
        echo "$2/share/${sub}akasztofa/szavak.txt 644"
        echo "$2/share/${sub}akasztofa/top.top 644"
        echo "$2/share/applications/io.github.akasztofa.desktop 644"
        echo "$2/share/metainfo/io.github.akasztofa.metainfo.xml 644"
        echo "$2/share/man/man6/akasztofa.6 644"
        for s in 16 32 48 64 128 256; do echo "$2/share/icons/hicolor/${s}x$s/apps/akasztofa.png 644"; done
        for lang in $(grep -v '^#' "$src/po/LINGUAS"); do echo "$2/share/locale/$lang/LC_MESSAGES/akasztofa.mo 644"; done
    } | sort
}
# The files under a staging folder with their modes; every folder must be 755.
check_staged() {
    diff <(expected_files "$2" "$3") <(cd "$1" && find . ! -type d -printf '%P %m\n' | sort) >"$tmp/files.diff" ||
        fail "the $2 layout's files or modes are not the expected ones: $(cat "$tmp/files.diff")"
    [ -z "$(find "$1" -type d ! -perm 755)" ] || fail "folders not 755: $(find "$1" -type d ! -perm 755)"
}
check_staged "$stage" plain usr
ok "every expected file in the plain layout, with its mode, and nothing else"

cmp -s "$build/locale/hu/LC_MESSAGES/akasztofa.mo" "$root/share/locale/hu/LC_MESSAGES/akasztofa.mo" ||
    fail "the Hungarian catalogue is not installed"
# Found from the program's own place, also in a staging folder.
hu_locale "$tmp/locale" || fail "no Hungarian locale for the test"
hu=$(env -i PATH="$PATH" LOCPATH="$tmp/locale" LC_ALL=hu_HU.UTF-8 "$root/lib/akasztofa/akasztofa" --bogus 2>&1 | head -1) || true
[ "$hu" = "akasztofa: ismeretlen kapcsolo '--bogus'" ] || fail "no Hungarian line under a Hungarian locale: $hu"
ok "the Hungarian catalogue is installed and found"

launcher="$root/bin/akasztofa"
[ -x "$launcher" ] || fail "no executable launcher at $launcher"
[ "$(head -n 1 "$launcher")" = "#!/bin/sh" ] || fail "the launcher is not a sh script"
sh -n "$launcher" || fail "the launcher does not parse with $(readlink -f /bin/sh)"
ok "the launcher is an executable sh script"

diff -r "$src/game/Data" "$root/share/akasztofa/Data" >/dev/null || fail "installed pictures differ from game/Data"
cmp -s "$src/game/szavak.txt" "$root/share/akasztofa/szavak.txt" || fail "installed word list differs"
cmp -s "$src/game/top.top" "$root/share/akasztofa/top.top" || fail "installed top list differs"
ok "pictures, word list and top list are the shipped ones"

app_id=io.github.akasztofa
entry="$root/share/applications/$app_id.desktop"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
field() { sed -n "s/^$1=//p" "$entry"; }
[ "$(field Name)" = Akasztofa ] || fail "desktop entry Name is '$(field Name)'"
[[ ";$(field Categories)" == *";Game;"* ]] || fail "desktop entry is not in Game"
exec_cmd=$(field Exec)
[ -x "$root/bin/${exec_cmd%% *}" ] || fail "desktop entry runs '$exec_cmd', not the installed launcher"
icon=$(field Icon)
[ -n "$icon" ] || fail "desktop entry has no Icon"
ok "desktop entry is valid, a game, and starts the launcher"
# Found by a Hungarian desktop under its own name, typed with or without accents.
[ "$(field 'Name\[hu\]')" = "Akasztófa" ] || fail "desktop entry Name[hu] is '$(field 'Name\[hu\]')'"
for k in akasztofa akasztófa jatek játék szojatek szójáték; do
    [[ ";$(field 'Keywords\[hu\]')" == *";$k;"* ]] || fail "desktop entry Keywords[hu] lack '$k'"
done
ok "desktop entry has its Hungarian name and keywords"

meta="$root/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net $(appstream_homepage_override) "$meta" >"$tmp/appstream.log" 2>&1 ||
    { cat "$tmp/appstream.log" >&2; fail "AppStream metadata does not validate"; }
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$meta" ||
    fail "AppStream metadata does not launch $app_id.desktop"
[ -f "$root/share/man/man6/akasztofa.6" ] || fail "no manual page"
ok "AppStream metadata valid and naming the desktop entry; manual page installed"
for tag in name summary p; do
    grep -q "<$tag xml:lang=\"hu\">" "$meta" || fail "AppStream metadata has no Hungarian <$tag>"
done
ok "AppStream metadata has a Hungarian name, summary and description"

fresh="$tmp/icons"
"$src/install/make_icons.sh" "$fresh" || fail "the icon generator failed"
for s in 16 32 48 64 128 256; do
    f="$root/share/icons/hicolor/${s}x${s}/apps/$icon.png"
    [ -f "$f" ] || fail "no icon $f"
    got=$(identify -format '%m %wx%h' "$f")
    [ "$got" = "PNG ${s}x${s}" ] || fail "icon for ${s}x${s} is $got"
    # The committed icons must still be what the game's current pictures make.
    compare -metric AE -fuzz 2% "$f" "$fresh/akasztofa-$s.png" null: 2>/dev/null ||
        fail "icon ${s}x${s} is stale: re-run install/make_icons.sh"
done
ok "icons in all six sizes, made from the current pictures"

# ---- the launcher on a virtual X server -------------------------------------

start_xvfb
play() { play_and_exit "$elsewhere" HOME="$home" XDG_DATA_HOME="$xdg" "$launcher"; }

links_to_installed() {
    local name
    for name in Data szavak.txt; do
        [ -L "$player/$name" ] || fail "$name in the player's folder is not a link"
        [ "$player/$name" -ef "$root/share/akasztofa/$name" ] || fail "$name does not lead to the installed one"
    done
}

play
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

play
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

# ---- the games layout -------------------------------------------------------

# The same build puts it down, configured for the plain layout, and neither
# configures nor builds again; an installer's umask of 077 still makes every
# folder 755 (the players must read the game).
games="$tmp/games stage"
touch "$tmp/before-games"
(umask 077 && mk install BUILD="$build" DESTDIR="$games" PREFIX=/usr LAYOUT=games) >"$tmp/install-games.log" 2>&1 ||
    { cat "$tmp/install-games.log" >&2; fail "make install LAYOUT=games"; }
build_untouched before-games games
check_staged "$games" games usr
cmp -s "$build/akasztofa" "$games/usr/lib/games/akasztofa/akasztofa" || fail "the games layout's program is not the one built"
ok "a build for the plain layout installs the games layout: every expected file, with its mode, and nothing else; the program the same; the build folder untouched"
# Not every session has /usr/games on its PATH: the entry names the launcher in full.
games_entry_ok() {
    local entry="$1/usr/share/applications/io.github.akasztofa.desktop"
    [ "$(sed -n 's/^Exec=//p' "$entry")" = /usr/games/akasztofa ] ||
        fail "the games layout's desktop entry in $1 runs '$(sed -n 's/^Exec=//p' "$entry")'"
    diff <(grep -v '^Exec=' "$src/install/io.github.akasztofa.desktop") <(grep -v '^Exec=' "$entry") >/dev/null ||
        fail "the games layout's desktop entry in $1 differs from install/'s in more than its Exec line"
}
games_entry_ok "$games"
ok "the games layout's desktop entry starts /usr/games/akasztofa and is otherwise the shipped one"

mk uninstall DESTDIR="$games" PREFIX=/usr LAYOUT=games >"$tmp/uninstall-games.log" 2>&1 ||
    { cat "$tmp/uninstall-games.log" >&2; fail "make uninstall LAYOUT=games"; }
left=$(find "$games" ! -type d)
[ -z "$left" ] || fail "make uninstall LAYOUT=games left: $left"
ok "uninstall removed every file of the games layout"

# ---- a plain cmake --install ------------------------------------------------

# What other distributions' packagers run: the layout the build folder is
# configured for, and only that one (the other is a component left out).
for layout in plain games; do
    cmake -S "$src" -B "$build" -DAKASZTOFA_LAYOUT=$layout >"$tmp/configure-$layout.log" 2>&1 ||
        { cat "$tmp/configure-$layout.log" >&2; fail "configuring for the $layout layout"; }
    staged="$tmp/cmake $layout"
    (umask 022 && DESTDIR="$staged" cmake --install "$build" --prefix /usr) >"$tmp/cmake-install-$layout.log" 2>&1 ||
        { cat "$tmp/cmake-install-$layout.log" >&2; fail "cmake --install, configured for the $layout layout"; }
    check_staged "$staged" $layout usr
done
games_entry_ok "$tmp/cmake games"
ok "a plain cmake --install puts down the configured layout's files, with their modes, and nothing else, in either layout"
