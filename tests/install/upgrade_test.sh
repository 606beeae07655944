#!/usr/bin/env bash
# The upgrade from the previous release, with apt, in a fresh root: the single
# package akasztofa 1.0.0 is installed and a player's folder made by its
# launcher; then apt installs today's akasztofa and akasztofa-data over it,
# removes, purges and installs them again. After each step the packages'
# states and files are checked, and the player's folder must be as it was.
#
#   tests/install/upgrade_test.sh OLD_DEB NEW_DEB NEW_DATA_DEB
#
# Called by package_test.sh with the packages it built and the 1.0.0 package
# kept in tests/install/ (see akasztofa_1.0.0.txt there); on its own it checks
# any such three, as when a package is changed by hand to see the check fail.
#
# The root is an empty folder with a dpkg database of its own; apt runs with
# a configuration of its own (none of the machine's sources, hooks or logs)
# and a local repository of the three packages. The libraries the game needs
# are this machine's: one made-up installed package provides them, in the
# versions installed here, so that apt and dpkg resolve every dependency
# without anything being forced. Exits 77 (skipped) where there is no apt, or
# where the old package's architecture is not this machine's.
set -euo pipefail

old=$(realpath "${1:?usage: upgrade_test.sh OLD_DEB NEW_DEB NEW_DATA_DEB}")
new=$(realpath "${2:?usage: upgrade_test.sh OLD_DEB NEW_DEB NEW_DATA_DEB}")
data=$(realpath "${3:?usage: upgrade_test.sh OLD_DEB NEW_DEB NEW_DATA_DEB}")
command -v apt-get >/dev/null 2>&1 && command -v dpkg-scanpackages >/dev/null 2>&1 ||
    { echo "no apt-get or dpkg-scanpackages: no upgrade to check"; exit 77; }
arch=$(dpkg --print-architecture)
[ "$(dpkg-deb -f "$old" Architecture)" = "$arch" ] ||
    { echo "the previous release's package is built for $(dpkg-deb -f "$old" Architecture), this machine is $arch"; exit 77; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/akasztofa-upgrade.XXXXXX")
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
trap end_session EXIT

root="$tmp/root"
admin="$tmp/dpkg"
xdg="$tmp/data home"
player="$xdg/akasztofa"
mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers" "$xdg" "$tmp/repo"
old_version=$(dpkg-deb -f "$old" Version)
version=$(dpkg-deb -f "$new" Version)
upstream=${version%-*}

# The made-up package that stands for this machine's libraries: it provides
# every package the three depend on, at the version installed here.
needs=$(for p in "$old" "$new" "$data"; do dpkg-deb -f "$p" Depends; done |
    tr ',' '\n' | sed 's/|.*//; s/(.*//; s/[[:space:]]//g' | grep -v '^akasztofa' | grep -v '^$' | sort -u)
# The version at which an installed package provides $1 (Debian 13's
# liballegro4.4t64 provides liballegro4.4, which 1.0.0 depends on).
provided_version() {
    dpkg-query -W -f='${db:Status-Abbrev}\t${Provides}\n' 2>/dev/null | awk -F'\t' -v p="$1" '
        $1 ~ /^ii/ { n = split($2, a, /, */)
                     for (i = 1; i <= n; i++)
                         if (index(a[i], p " (= ") == 1) { v = substr(a[i], length(p) + 5); sub(/\)$/, "", v); print v; exit } }'
}
provides=""
for p in $needs; do
    v=$(dpkg-query -W -f='${db:Status-Abbrev} ${Version}' "$p" 2>/dev/null | sed -n 's/^ii *//p')
    [ -n "$v" ] || v=$(provided_version "$p")
    [ -n "$v" ] || fail "$p, which the game needs, is not installed here"
    provides="$provides${provides:+, }$p (= $v)"
done
cat >"$admin/status" <<EOF
Package: host-libraries
Status: install ok installed
Priority: optional
Section: misc
Installed-Size: 1
Maintainer: nobody <nobody@localhost>
Architecture: $arch
Version: 1
Provides: $provides
Description: this machine's libraries, for the upgrade test

EOF
touch "$admin/info/host-libraries.list"

# dpkg installs only as root; fakeroot lets a developer run this as themself.
asroot=""
[ "$(id -u)" = 0 ] || asroot=fakeroot
cat >"$tmp/dpkg-in-root" <<EOF
#!/bin/sh
exec $asroot dpkg --instdir="$root" --admindir="$admin" "\$@"
EOF
chmod +x "$tmp/dpkg-in-root"

cp "$old" "$new" "$data" "$tmp/repo/"
(cd "$tmp/repo" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)
mkdir -p "$tmp/apt/etc/apt/apt.conf.d" "$tmp/apt/etc/apt/sources.list.d" "$tmp/apt/etc/apt/preferences.d" \
    "$tmp/apt/lists/partial" "$tmp/apt/cache/archives/partial" "$tmp/apt/log"
echo "deb [trusted=yes] file:$tmp/repo ./" >"$tmp/apt/etc/apt/sources.list"
# Read before the machine's own configuration, and keeps it out: no hooks of
# the machine run, nothing is logged or cached outside $tmp.
cat >"$tmp/apt.conf" <<EOF
Dir "$tmp/apt/";
Dir::Etc "etc/apt/";
Dir::Etc::main "/dev/null";
Dir::State "$tmp/apt/";
Dir::State::Lists "$tmp/apt/lists/";
Dir::State::status "$admin/status";
Dir::Cache "$tmp/apt/cache/";
Dir::Log "$tmp/apt/log/";
Dir::Bin::dpkg "$tmp/dpkg-in-root";
Debug::NoLocking "true";
APT::Sandbox::User "$(id -un)";
APT::Install-Recommends "false";
EOF
apt_get() { APT_CONFIG="$tmp/apt.conf" DEBIAN_FRONTEND=noninteractive apt-get -q -y "$@"; }
step() {  # apt-get ARGS..., its output in $tmp/NAME.log
    local name=$1
    shift
    apt_get "$@" >"$tmp/$name.log" 2>&1 || { cat "$tmp/$name.log" >&2; fail "apt-get $*"; }
}
state() { dpkg-query --admindir="$admin" -W -f='${Status} ${Version}' "$1" 2>/dev/null || echo "unknown"; }
shared=/usr/share/games/akasztofa

step update update
step install-old install "akasztofa=$old_version"
[ "$(state akasztofa)" = "install ok installed $old_version" ] || fail "akasztofa $old_version is not installed: $(state akasztofa)"
[ -f "$root$shared/Data/0.bmp" ] || fail "akasztofa $old_version has no $shared/Data/0.bmp"
ok "apt installed akasztofa $old_version, the previous release, with the pictures in it"

# The old launcher makes the player's folder (the program then finds no
# display and ends: only the folder counts here); the player has played.
env -u DISPLAY HOME="$tmp" XDG_DATA_HOME="$xdg" "$root/usr/games/akasztofa" >/dev/null 2>&1 || true
[ -f "$player/top.top" ] && [ -L "$player/Data" ] || fail "the launcher of $old_version made no player's folder"
printf 'JATEKOS %d\n' 990 900 800 700 600 500 400 300 200 100 >"$player/top.top"
folder() { (cd "$xdg" && find akasztofa -printf '%p %y %l\n' | sort && cat akasztofa/top.top); }
folder >"$tmp/player.before"
same_folder() {
    folder >"$tmp/player.now"
    diff "$tmp/player.before" "$tmp/player.now" >&2 || fail "$1 changed the player's folder"
}
# The links in the player's folder lead to installed files, of akasztofa-data.
links_lead_home() {
    local name
    for name in Data szavak.txt; do
        [ -e "$player/$name" ] && [ "$player/$name" -ef "$root$shared/$name" ] ||
            fail "$1: $name in the player's folder does not lead to the installed one"
    done
    [ "$(dpkg-query --admindir="$admin" -S "$shared/Data/0.bmp" | sed 's/:.*//')" = akasztofa-data ] ||
        fail "$1: $shared/Data/0.bmp is not akasztofa-data's"
}

# The upgrade: dpkg must let akasztofa-data take the pictures over from the
# old akasztofa, and leave nothing half-installed.
step upgrade install akasztofa akasztofa-data
for p in akasztofa akasztofa-data; do
    [ "$(state $p)" = "install ok installed $version" ] || { cat "$tmp/upgrade.log" >&2; fail "after the upgrade $p is '$(state $p)'"; }
done
links_lead_home "after the upgrade"
same_folder "the upgrade"
printed=$(env -u DISPLAY HOME="$tmp" XDG_DATA_HOME="$xdg" "$root/usr/games/akasztofa" --version 2>&1) ||
    fail "the upgraded game: $printed"
[ "$printed" = "akasztofa $upstream" ] || fail "the upgraded game says '$printed'"
same_folder "starting the upgraded game"
ok "apt upgraded akasztofa $old_version to akasztofa and akasztofa-data $version; the player's folder is as it was"

step remove remove akasztofa akasztofa-data
for p in akasztofa akasztofa-data; do
    case $(state $p) in "install ok installed"*) fail "$p is still installed after apt-get remove" ;; esac
done
[ ! -e "$root$shared/Data/0.bmp" ] || fail "apt-get remove left the pictures"
same_folder "apt-get remove"
step purge purge akasztofa akasztofa-data
left=$(find "$root" ! -type d)
[ -z "$left" ] || fail "purging left: $left"
same_folder "apt-get purge"
ok "remove and purge took every installed file and left the player's folder as it was"

step reinstall install akasztofa
for p in akasztofa akasztofa-data; do
    [ "$(state $p)" = "install ok installed $version" ] || fail "after installing again $p is '$(state $p)'"
done
links_lead_home "installed again"
printed=$(env -u DISPLAY HOME="$tmp" XDG_DATA_HOME="$xdg" "$root/usr/games/akasztofa" --version 2>&1) ||
    fail "the game installed again: $printed"
same_folder "installing again and starting the game"
ok "apt install akasztofa again pulled in akasztofa-data; the player's folder is as it was, its links lead to the files again"
