#!/usr/bin/env bash
# `make deb`, then the package itself: its name and version, what it depends
# on, its file list and lintian's verdict; then dpkg installs it into a fresh
# root and the game is started from there on a private virtual X server, the
# way the desktop menu starts it, and dpkg removes and purges it.
#
#   tests/install/package_test.sh SOURCE_DIR
#
# The fresh root is an empty folder with an empty dpkg database of its own
# (dpkg --instdir/--admindir), so dpkg really unpacks and registers the
# package; only its dependencies are not there, so the install is forced past
# them and the game runs with the host's libraries. That these are the ones
# the package asks for is checked: the Allegro runtime package named in
# Depends must be the one installed here.
# Needs the Debian packaging tools, lintian, appstream, desktop-file-utils,
# Xvfb, xdotool and ImageMagick. Exits 77 (skipped) where there is no dpkg.
set -euo pipefail

src=$(cd "${1:?usage: package_test.sh SOURCE_DIR}" && pwd)
command -v dpkg-query >/dev/null 2>&1 || { echo "not a Debian system: no package to build"; exit 77; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/akasztofa-package.XXXXXX")
root="$tmp/root"
admin="$tmp/dpkg"
home="$tmp/home"
xdg="$tmp/data home"
player="$xdg/akasztofa"
elsewhere="$tmp/some other folder"
mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers" "$home" "$xdg" "$elsewhere"
: >"$admin/status"

source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

trap end_session EXIT

# dpkg installs only as root; fakeroot lets a developer run this as themself.
asroot=()
[ "$(id -u)" = 0 ] || asroot=(fakeroot)
pkg_dpkg() { "${asroot[@]}" dpkg --instdir="$root" --admindir="$admin" "$@"; }

# ---- build ------------------------------------------------------------------

# Everything in the tree but .git and the build folders, with sizes and times.
tree_state() {
    (cd "$src" && find . \( -path ./.git -o -path ./build -o -path './build-*' -o -path ./dist \) -prune \
        -o -printf '%p %s %T@\n' | sort)
    ls -d "$src"/../akasztofa_* "$src"/../akasztofa-dbgsym_* 2>/dev/null || true
}
tree_state >"$tmp/tree.before"
mk deb BUILD_DEB="$tmp/deb-build" DIST="$tmp/dist" >"$tmp/deb.log" 2>&1 ||
    { tail -40 "$tmp/deb.log" >&2; fail "make deb"; }
tree_state >"$tmp/tree.after"
diff "$tmp/tree.before" "$tmp/tree.after" >&2 || fail "make deb changed the source tree or its parent"
ok "make deb built the package and left the source tree as it was"

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
deb="$tmp/dist/akasztofa_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb; $tmp/dist has: $(ls "$tmp/dist")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = akasztofa ] || fail "package is called $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version $(field Version), changelog $version"
[ "$(field Section)" = games ] || fail "section is $(field Section)"
# The package that holds this machine's Allegro runtime, whatever the release calls it.
allegro_pkg=$(dpkg-query -S '*/liballeg.so.4.4' | sed -n '1s/[:,].*//p')
[ -n "$allegro_pkg" ] || fail "no installed package holds liballeg.so.4.4"
[[ ", $(field Depends)" == *", $allegro_pkg "* ]] || [[ ", $(field Depends)," == *", $allegro_pkg,"* ]] ||
    fail "Depends does not name $allegro_pkg: $(field Depends)"
ok "akasztofa $version in games, depending on $allegro_pkg"

# Nothing runs at install or removal, so nothing can touch a player's folder.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'preinst|postinst|prerm|postrm' || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"
ok "no maintainer scripts"

# ---- contents ---------------------------------------------------------------

app_id=io.github.akasztofa
{
    echo "-rwxr-xr-x ./usr/games/akasztofa"
    echo "-rwxr-xr-x ./usr/lib/games/akasztofa/akasztofa"
    for f in "$src"/game/Data/*.bmp; do echo "-rw-r--r-- ./usr/share/games/akasztofa/Data/${f##*/}"; done
    echo "-rw-r--r-- ./usr/share/games/akasztofa/szavak.txt"
    echo "-rw-r--r-- ./usr/share/games/akasztofa/top.top"
    echo "-rw-r--r-- ./usr/share/applications/$app_id.desktop"
    echo "-rw-r--r-- ./usr/share/metainfo/$app_id.metainfo.xml"
    for s in 16 32 48 64 128 256; do echo "-rw-r--r-- ./usr/share/icons/hicolor/${s}x${s}/apps/akasztofa.png"; done
    echo "-rw-r--r-- ./usr/share/man/man6/akasztofa.6.gz"
    echo "-rw-r--r-- ./usr/share/doc/akasztofa/changelog.gz"
    echo "-rw-r--r-- ./usr/share/doc/akasztofa/copyright"
} | sort -k2 >"$tmp/files.expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $6 }' | sort -k2 >"$tmp/files.got"
diff "$tmp/files.expected" "$tmp/files.got" >&2 || fail "the package's files differ from the expected list (< expected, > got)"
ok "file list: /usr/games, /usr/lib/games, /usr/share/games and the shared places, with the right modes"

# Every override says why, in a comment line right above it.
for o in "$src"/debian/*lintian-overrides; do
    [ -e "$o" ] || continue
    awk '/^[ \t]*$/ { prev = ""; next } !/^#/ && prev !~ /^#/ { bad = 1; print FILENAME ": " $0 } { prev = $0 } END { exit bad }' "$o" ||
        fail "a lintian override without a comment saying why"
done
lint=0
lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>"$tmp/lintian.err" || lint=$?
if [ "$lint" != 0 ] || grep -q '^[EW]:' "$tmp/lintian.log"; then
    cat "$tmp/lintian.log" "$tmp/lintian.err" >&2
    fail "lintian reports errors or warnings (status $lint)"
fi
ok "lintian: no errors, no warnings"

# ---- installed into a fresh root ---------------------------------------------

# Forced past the dependencies only: they are this machine's, see above.
[ "$(dpkg-query -W -f='${Status}' "$allegro_pkg")" = "install ok installed" ] ||
    fail "$allegro_pkg is not installed on this machine"
pkg_dpkg --force-depends -i "$deb" >"$tmp/dpkg-i.log" 2>&1 || { cat "$tmp/dpkg-i.log" >&2; fail "dpkg -i"; }
[ "$(dpkg-query --admindir="$admin" -W -f='${Status}' akasztofa)" = "install ok installed" ] ||
    fail "dpkg did not record akasztofa as installed"
ok "dpkg installed the package into a fresh root"

entry="$root/usr/share/applications/$app_id.desktop"
desktop-file-validate "$entry" || fail "the installed desktop entry does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$tmp/appstream.log" 2>&1 ||
    { cat "$tmp/appstream.log" >&2; fail "the installed AppStream metadata does not validate"; }
ok "installed desktop entry and AppStream metadata validate"

# The entry names the launcher by its full path: not every desktop session
# has /usr/games on its PATH. Here that path is inside the fresh root.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "${exec_line%% *}" = /usr/games/akasztofa ] || fail "the desktop entry runs '$exec_line'"
start_xvfb
# shellcheck disable=SC2086 # the Exec line is split into words as a menu does
play_and_exit "$elsewhere" HOME="$home" XDG_DATA_HOME="$xdg" "$root"$exec_line
[ "$status" = 0 ] || fail "the game exited with $status: $(cat "$tmp/game.err")"
cmp -s "$player/top.top" "$src/game/top.top" || fail "top.top was not copied into $player"
for name in Data szavak.txt; do
    [ -L "$player/$name" ] && [ "$player/$name" -ef "$root/usr/share/games/akasztofa/$name" ] ||
        fail "$name in the player's folder does not lead to the installed one"
done
[ -z "$(ls -A "$elsewhere")" ] || fail "the game wrote into the folder it was started from"
ok "started through the desktop entry's command: menu shown, exit status 0, the player's folder made"

# As a command, with /usr/games on PATH as Debian's login shells have it.
play_and_exit "$elsewhere" HOME="$home" XDG_DATA_HOME="$xdg" PATH="$root/usr/games:$PATH" akasztofa
[ "$status" = 0 ] || fail "'akasztofa' on PATH exited with $status: $(cat "$tmp/game.err")"
ok "started as the command akasztofa from another folder"

# The program prints the version the package is named after, without a display.
printed=$(cd "$elsewhere" && env -u DISPLAY HOME="$home" XDG_DATA_HOME="$xdg" timeout 10 \
    "$root/usr/games/akasztofa" --version 2>"$tmp/version.err") ||
    fail "--version failed: $(cat "$tmp/version.err")"
[ "$printed" = "akasztofa ${version%%-*}" ] || fail "--version printed '$printed', the package is $version"
ok "--version prints akasztofa ${version%%-*}"

# ---- removal -----------------------------------------------------------------

printf 'JATEKOS %d\n' 990 900 800 700 600 500 400 300 200 100 >"$player/top.top"
(cd "$xdg" && find akasztofa -printf '%p %l\n' | sort; cat akasztofa/top.top) >"$tmp/player.before"
pkg_dpkg -r akasztofa >"$tmp/dpkg-r.log" 2>&1 || { cat "$tmp/dpkg-r.log" >&2; fail "dpkg -r"; }
pkg_dpkg -P akasztofa >"$tmp/dpkg-p.log" 2>&1 || { cat "$tmp/dpkg-p.log" >&2; fail "dpkg -P"; }
left=$(find "$root" ! -type d)
[ -z "$left" ] || fail "purging left: $left"
(cd "$xdg" && find akasztofa -printf '%p %l\n' | sort; cat akasztofa/top.top) >"$tmp/player.after"
diff "$tmp/player.before" "$tmp/player.after" >&2 || fail "removing the package changed the player's folder"
ok "remove and purge took every installed file and left the player's folder as it was"
