#!/usr/bin/env bash
# The source release and the Debian packages, as a sponsor would check them:
# `make dist` twice gives the same tarball; `make deb` builds from it the
# source package and both binary packages (running the unit tests in the
# build), lintian finds nothing at the pedantic level; the unpacked .dsc is
# the tracked tree and, built again under the nocheck profile, gives the same
# .debs byte for byte, and so does a build of it as an ordinary user (nobody
# when run as root) with fakeroot, without network and HOME=/nonexistent,
# with the build-time tests, as Debian's build daemons build; apt pulls
# akasztofa-data in with akasztofa. Then dpkg installs both into a fresh
# root, the package's autopkgtest runs against it, the game is started there
# as the desktop menu starts it, and dpkg removes and purges both, leaving
# the player's folder. Last, upgrade_test.sh upgrades another fresh root from
# the previous release (tests/install/akasztofa_1.0.0_amd64.deb) with apt.
#
#   tests/install/package_test.sh SOURCE_DIR
#
# The fresh root is an empty folder with an empty dpkg database of its own
# (dpkg --instdir/--admindir), so dpkg really unpacks and registers the
# packages; only their dependencies are not there, so the install is forced
# past them and the game runs with the host's libraries. That these are the
# ones the package asks for is checked: the Allegro runtime package named in
# Depends must be the one installed here.
# Needs what `make deps-test` installs (the Debian packaging tools, lintian,
# appstream, desktop-file-utils, Xvfb, xdotool, ImageMagick, git).
# Exits 77 (skipped) where there is no dpkg.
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

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
upstream=${version%-*}
[ "$upstream" != "$version" ] || fail "version $version has no Debian revision: not a quilt package"
arch=$(dpkg --print-architecture)
dist="$tmp/dist"

# ---- source release -----------------------------------------------------------

# Everything in the tree but .git and the build folders, with sizes and times.
tree_state() {
    (cd "$src" && find . \( -path ./.git -o -path ./build -o -path './build-*' -o -path ./dist \) -prune \
        -o -printf '%p %s %T@\n' | sort)
    ls -d "$src"/../akasztofa_* "$src"/../akasztofa-dbgsym_* 2>/dev/null || true
}
tree_state >"$tmp/tree.before"

tarball="akasztofa-$upstream.tar.gz"
mk dist DIST="$tmp/dist-a" >"$tmp/dist.log" 2>&1 || { cat "$tmp/dist.log" >&2; fail "make dist"; }
[ -f "$tmp/dist-a/$tarball" ] || fail "make dist made no $tarball: $(ls "$tmp/dist-a")"
# The tarball is the tracked files less debian/ and the previous release's
# package, plus VERSION; nothing else.
mkdir "$tmp/tracked"
git -C "$src" ls-files -z -- . ':(exclude)tests/install/*.deb' | (cd "$src" && tar -c --null -T - -f -) | tar -x -C "$tmp/tracked"
mkdir "$tmp/unpacked"
tar -x -z -f "$tmp/dist-a/$tarball" -C "$tmp/unpacked"
[ "$(ls "$tmp/unpacked")" = "akasztofa-$upstream" ] || fail "the tarball's top folder is not akasztofa-$upstream"
[ ! -e "$tmp/unpacked/akasztofa-$upstream/debian" ] || fail "the upstream tarball has debian/ in it"
release=$("$src/tools/version.sh" "$src")
[ "$(cat "$tmp/unpacked/akasztofa-$upstream/VERSION")" = "$release" ] || fail "the tarball's VERSION is not '$release'"
diff -r -x debian -x VERSION "$tmp/tracked" "$tmp/unpacked/akasztofa-$upstream" >&2 ||
    fail "the tarball differs from the tracked tree"
ok "make dist: $tarball holds the tracked tree without debian/, and VERSION '$release'"

# ---- make deb: the source package and both binary packages -------------------

mk deb BUILD_DEB="$tmp/deb-build" DIST="$dist" >"$tmp/deb.log" 2>&1 ||
    { tail -40 "$tmp/deb.log" >&2; fail "make deb"; }
tree_state >"$tmp/tree.after"
diff "$tmp/tree.before" "$tmp/tree.after" >&2 || fail "make dist or make deb changed the source tree or its parent"
ok "make deb built the packages and left the source tree as it was"

cmp "$tmp/dist-a/$tarball" "$dist/$tarball" || fail "two runs of make dist gave different tarballs"
cmp "$dist/$tarball" "$dist/akasztofa_$upstream.orig.tar.gz" || fail "the .orig.tar.gz is not the release tarball"
ok "make dist is reproducible, and the source package is built on its tarball"

deb="$dist/akasztofa_${version}_$arch.deb"
data="$dist/akasztofa-data_${version}_all.deb"
dsc="$dist/akasztofa_$version.dsc"
changes="$dist/akasztofa_${version}_$arch.changes"
for f in "$deb" "$data" "$dsc" "$changes" "$dist/akasztofa_$version.debian.tar.xz" "$dist/akasztofa_${version}_$arch.buildinfo"; do
    [ -f "$f" ] || fail "no ${f##*/}; $dist has: $(ls "$dist")"
done
[ "$(sed -n 's/^Format: //p' "$dsc")" = "3.0 (quilt)" ] || fail "the source package is not 3.0 (quilt)"
[ "$(sed -n 's/^Architecture: //p' "$changes")" = "source all $arch" ] ||
    fail "the .changes is not for source, all and $arch: $(grep '^Architecture' "$changes")"
ok "source package $version (3.0 quilt) and the .changes for source, all and $arch"

# The unit tests ran in the build, and passed.
grep -q "ctest -L '^unit\$'" "$tmp/deb.log" || fail "the package build ran no unit tests"
grep -Eq '^100% tests passed, 0 tests failed out of [1-9]' "$tmp/deb.log" ||
    fail "the unit tests in the package build: $(grep -E 'tests passed|tests failed' "$tmp/deb.log")"
ok "the package build ran the unit tests: $(grep -E '^100% tests passed' "$tmp/deb.log")"

# ---- lintian -----------------------------------------------------------------

# Every override says why, in a comment line right above it.
for o in "$src"/debian/*lintian-overrides "$src"/debian/source/lintian-overrides; do
    [ -e "$o" ] || continue
    awk '/^[ \t]*$/ { prev = ""; next } !/^#/ && prev !~ /^#/ { bad = 1; print FILENAME ": " $0 } { prev = $0 } END { exit bad }' "$o" ||
        fail "a lintian override without a comment saying why"
done
# make deb ran lintian last (and would have failed on an error or a warning):
# its verdict is what follows that command in the log.
sed -n '/^lintian --pedantic -I --fail-on error,warning .*\.changes$/,$p' "$tmp/deb.log" >"$tmp/lintian.log"
[ -s "$tmp/lintian.log" ] || fail "make deb did not run lintian --pedantic -I on the .changes"
if grep -Eq '^[EWPX]: ' "$tmp/lintian.log"; then
    cat "$tmp/lintian.log" >&2
    fail "lintian --pedantic reports errors, warnings, pedantic or experimental tags"
fi
ok "lintian --pedantic -I on the .changes: no errors, warnings or pedantic tags ($(grep -c '^I: ' "$tmp/lintian.log" || true) info tags)"

# ---- the packages' metadata and files ----------------------------------------

field() { dpkg-deb -f "$1" "$2"; }
for p in "$deb" "$data"; do
    [ "$(field "$p" Version)" = "$version" ] || fail "${p##*/} has version $(field "$p" Version)"
    [ "$(field "$p" Section)" = games ] || fail "${p##*/} is in $(field "$p" Section)"
    # Nothing runs at install or removal, so nothing can touch a player's folder.
    scripts=$(dpkg-deb --ctrl-tarfile "$p" | tar -t | grep -E 'preinst|postinst|prerm|postrm' || true)
    [ -z "$scripts" ] || fail "${p##*/} has maintainer scripts: $scripts"
done
[ "$(field "$data" Package)" = akasztofa-data ] && [ "$(field "$data" Architecture)" = all ] &&
    [ "$(field "$data" Multi-Arch)" = foreign ] ||
    fail "akasztofa-data is not Architecture: all, Multi-Arch: foreign"
[ "$(field "$deb" Package)" = akasztofa ] && [ "$(field "$deb" Architecture)" = "$arch" ] ||
    fail "akasztofa is not built for $arch"
# The package that holds this machine's Allegro runtime, whatever the release calls it.
allegro_pkg=$(dpkg-query -S '*/liballeg.so.4.4' | sed -n '1s/[:,].*//p')
[ -n "$allegro_pkg" ] || fail "no installed package holds liballeg.so.4.4"
depends=", $(field "$deb" Depends),"
[[ $depends == *", akasztofa-data (= $version),"* ]] || fail "akasztofa does not depend on akasztofa-data (= $version): $depends"
[[ $depends == *", $allegro_pkg "* ]] || [[ $depends == *", $allegro_pkg,"* ]] ||
    fail "Depends does not name $allegro_pkg: $depends"
ok "akasztofa ($arch) depends on akasztofa-data (= $version, all, Multi-Arch: foreign) and $allegro_pkg; no maintainer scripts"
# akasztofa 1.0.0, the single package of the previous release, held the files
# that are now akasztofa-data's: without both fields dpkg stops the upgrade.
for f in Breaks Replaces; do
    [ "$(field "$data" $f)" = "akasztofa (<< 1.0.0-1~)" ] || fail "akasztofa-data's $f is '$(field "$data" $f)'"
done
[ "$(field "$data" Recommends)" = akasztofa ] || fail "akasztofa-data does not recommend akasztofa"
ok "akasztofa-data breaks and replaces akasztofa (<< 1.0.0-1~) and recommends akasztofa"

# The regular files of package $1 (a .deb, named $2 in messages), with their
# modes, against the list "MODE ./PATH" in $tmp/$2.expected.
same_files() {
    dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $1, $6 }' | sort -k2 >"$tmp/$2.got"
    sort -k2 -o "$tmp/$2.expected" "$tmp/$2.expected"
    diff "$tmp/$2.expected" "$tmp/$2.got" >&2 || fail "$2's files differ from the expected list (< expected, > got)"
}

app_id=io.github.akasztofa
{
    echo "-rwxr-xr-x ./usr/games/akasztofa"
    echo "-rwxr-xr-x ./usr/lib/games/akasztofa/akasztofa"
    echo "-rw-r--r-- ./usr/share/applications/$app_id.desktop"
    echo "-rw-r--r-- ./usr/share/metainfo/$app_id.metainfo.xml"
    echo "-rw-r--r-- ./usr/share/man/man6/akasztofa.6.gz"
    echo "-rw-r--r-- ./usr/share/doc/akasztofa/README.md.gz"
    echo "-rw-r--r-- ./usr/share/doc/akasztofa/sharing.md.gz"
    echo "-rw-r--r-- ./usr/share/doc/akasztofa/changelog.Debian.gz"
    echo "-rw-r--r-- ./usr/share/doc/akasztofa/copyright"
} >"$tmp/akasztofa.expected"
same_files "$deb" akasztofa
{
    for f in "$src"/game/Data/*.bmp; do echo "-rw-r--r-- ./usr/share/games/akasztofa/Data/${f##*/}"; done
    echo "-rw-r--r-- ./usr/share/games/akasztofa/szavak.txt"
    echo "-rw-r--r-- ./usr/share/games/akasztofa/top.top"
    for s in 16 32 48 64 128 256; do echo "-rw-r--r-- ./usr/share/icons/hicolor/${s}x${s}/apps/akasztofa.png"; done
    echo "-rw-r--r-- ./usr/share/locale/hu/LC_MESSAGES/akasztofa.mo"
    echo "-rw-r--r-- ./usr/share/doc/akasztofa-data/changelog.Debian.gz"
    echo "-rw-r--r-- ./usr/share/doc/akasztofa-data/copyright"
    echo "-rw-r--r-- ./usr/share/lintian/overrides/akasztofa-data"
} >"$tmp/akasztofa-data.expected"
same_files "$data" akasztofa-data
ok "file lists: the program, launcher, desktop entry, metadata and manual page in akasztofa; pictures, words, icons and catalogues in akasztofa-data"

# ---- the source package, unpacked and built again -----------------------------

# dpkg-source checks the signatures' absence and the checksums of the .dsc.
(cd "$tmp" && dpkg-source -x "$dsc" rebuild) >"$tmp/dpkg-source.log" 2>&1 ||
    { cat "$tmp/dpkg-source.log" >&2; fail "dpkg-source -x"; }
echo "$release" >"$tmp/tracked/VERSION"
diff -r -x .pc "$tmp/tracked" "$tmp/rebuild" >&2 || fail "the unpacked source package is not the tracked tree with VERSION"
ok "dpkg-source -x gives back the tracked tree (debian/ included) and VERSION"

# Under the nocheck profile (no unit tests, no GoogleTest): the binaries must
# not depend on it, nor on the build's folder or time.
(cd "$tmp/rebuild" && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL DEB_BUILD_OPTIONS=nocheck \
    dpkg-buildpackage -b -us -uc -Pnocheck -j"$(nproc)") >"$tmp/rebuild.log" 2>&1 ||
    { tail -40 "$tmp/rebuild.log" >&2; fail "dpkg-buildpackage of the unpacked source package"; }
! grep -q "ctest -L" "$tmp/rebuild.log" || fail "the nocheck build ran the unit tests"
for p in "$deb" "$data"; do
    cmp "$p" "$tmp/${p##*/}" || fail "${p##*/} built again from the .dsc differs"
done
ok "built again from the .dsc in another folder (nocheck): both .debs byte for byte the same"

# As Debian's build daemons build: an ordinary user unpacks the .dsc and
# builds it with fakeroot, without network, with a HOME that does not exist
# and the build-time tests. As root the user is nobody; otherwise oneself.
ubuild="$tmp/userbuild"
mkdir "$ubuild"
cp "$dsc" "$dist/akasztofa_$upstream.orig.tar.gz" "$dist/akasztofa_$version.debian.tar.xz" "$ubuild/"
if [ "$(id -u)" = 0 ]; then
    chmod 0711 "$tmp"
    chown -R nobody:nogroup "$ubuild"
    as_user=(unshare --net -- setpriv --reuid=nobody --regid=nogroup --clear-groups --)
else
    as_user=(unshare --map-current-user --net --)
fi
builder=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/nonexistent LC_ALL=C.UTF-8)
# Who the build runs as, and only the loopback device in its network namespace.
# Where no other user or network namespace is to be had (an ordinary user
# without user namespaces, a container), this part is skipped, saying why.
if probe=$("${as_user[@]}" "${builder[@]}" sh -c 'id -un; tail -n +3 /proc/net/dev | cut -d: -f1 | tr -d " "' 2>&1); then
    who=$(echo "$probe" | head -1)
    [ "$who" != root ] || fail "the build would run as root"
    [ "$(echo "$probe" | tail -n +2)" = lo ] || fail "the build would see network devices: $(echo "$probe" | tail -n +2 | tr '\n' ' ')"
    (cd "$ubuild" && "${as_user[@]}" "${builder[@]}" sh -c \
        "dpkg-source -x akasztofa_$version.dsc src && cd src && dpkg-buildpackage -us -uc -rfakeroot -j$(nproc)") \
        >"$tmp/userbuild.log" 2>&1 || { tail -60 "$tmp/userbuild.log" >&2; fail "the build as an ordinary user without network"; }
    tests_run=$(grep -E '^100% tests passed, 0 tests failed out of [1-9]' "$tmp/userbuild.log") ||
        fail "the build as an ordinary user: $(grep -E 'tests passed|tests failed' "$tmp/userbuild.log")"
    [ "${tests_run##* }" = "$(grep -E '^100% tests passed' "$tmp/deb.log" | sed 's/.* //')" ] ||
        fail "the build as an ordinary user ran ${tests_run##* } tests, make deb $(grep -E '^100% tests passed' "$tmp/deb.log")"
    not_run=$(sed -n '/^The following tests did not run:/,/^$/p' "$tmp/userbuild.log" | sed -n 's/^[[:space:]]*[0-9]* - //p' | tr '\n' ' ')
    for p in "$deb" "$data"; do
        cmp "$p" "$ubuild/${p##*/}" || fail "${p##*/} built by an ordinary user differs from make deb's"
    done
    ok "built from the .dsc as $who without network, HOME=/nonexistent: $tests_run${not_run:+ (skipped: $not_run)}; both .debs byte for byte the same"
else
    echo "SKIPPED: the build as an ordinary user without network: cannot run as one here: $probe"
fi

# apt resolves akasztofa from a repository of these packages by pulling in
# akasztofa-data (a simulation: nothing is installed on this machine).
mkdir -p "$tmp/repo" "$tmp/apt/sources.list.d" "$tmp/apt/lists/partial" "$tmp/apt/cache/archives/partial"
cp "$deb" "$data" "$tmp/repo/"
(cd "$tmp/repo" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)
echo "deb [trusted=yes] file:$tmp/repo ./" >"$tmp/apt/sources.list"
aptopts=(-o Dir::Etc::SourceList="$tmp/apt/sources.list" -o Dir::Etc::SourceParts="$tmp/apt/sources.list.d"
    -o Dir::State::Lists="$tmp/apt/lists" -o Dir::Cache="$tmp/apt/cache" -o Debug::NoLocking=1)
apt-get "${aptopts[@]}" -q update >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log" >&2; fail "apt-get update of the local repository"; }
apt-get "${aptopts[@]}" -s install akasztofa >"$tmp/apt-s.log" 2>&1 || { cat "$tmp/apt-s.log" >&2; fail "apt-get -s install akasztofa"; }
grep -q "^Inst akasztofa-data (${version//./\\.} " "$tmp/apt-s.log" && grep -q "^Inst akasztofa (${version//./\\.} " "$tmp/apt-s.log" ||
    { cat "$tmp/apt-s.log" >&2; fail "apt does not install akasztofa-data with akasztofa"; }
ok "apt install akasztofa pulls in akasztofa-data"

# ---- installed into a fresh root ---------------------------------------------

# Alone, akasztofa is unpacked but not configured: dpkg misses akasztofa-data.
if pkg_dpkg -i "$deb" >"$tmp/dpkg-alone.log" 2>&1; then
    fail "dpkg configured akasztofa without akasztofa-data"
fi
grep -q "akasztofa depends on akasztofa-data (= $version)" "$tmp/dpkg-alone.log" ||
    { cat "$tmp/dpkg-alone.log" >&2; fail "dpkg refused akasztofa alone, but not for akasztofa-data"; }
# Forced past the host's libraries only: they are this machine's, see above.
[ "$(dpkg-query -W -f='${Status}' "$allegro_pkg")" = "install ok installed" ] ||
    fail "$allegro_pkg is not installed on this machine"
pkg_dpkg --force-depends -i "$data" "$deb" >"$tmp/dpkg-i.log" 2>&1 || { cat "$tmp/dpkg-i.log" >&2; fail "dpkg -i"; }
for p in akasztofa akasztofa-data; do
    [ "$(dpkg-query --admindir="$admin" -W -f='${Status}' "$p")" = "install ok installed" ] ||
        fail "dpkg did not record $p as installed"
done
! grep -q "depends on akasztofa-data" "$tmp/dpkg-i.log" || { cat "$tmp/dpkg-i.log" >&2; fail "dpkg still misses akasztofa-data beside akasztofa"; }
ok "dpkg installed both packages into a fresh root"

entry="$root/usr/share/applications/$app_id.desktop"
meta="$root/usr/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$entry" || fail "the installed desktop entry does not validate"
appstreamcli validate --pedantic --no-net $(appstream_homepage_override) "$meta" >"$tmp/appstream.log" 2>&1 ||
    { cat "$tmp/appstream.log" >&2; fail "the installed AppStream metadata does not validate"; }
# The remarks allowed: AppStream before 1.0 (Debian 12) does not know the
# <developer> element that 1.0 (Debian 13) asks for instead of <developer_name>;
# 1.0 misses the homepage that the project does not have yet.
remarks=$(grep -E '^[IP]: ' "$tmp/appstream.log" | grep -v ': url-homepage-missing$' || true)
case "$(appstreamcli --version)" in
*"version: 0."*) remarks=$(printf '%s\n' "$remarks" | grep -v ': unknown-tag developer$' || true) ;;
esac
if [ -n "$remarks" ]; then
    cat "$tmp/appstream.log" >&2
    fail "appstreamcli --pedantic has remarks"
fi
ok "installed desktop entry and AppStream metadata validate (appstreamcli --pedantic: no remarks)"

# The release named in the metadata is the changelog's: its upstream version,
# dated by the first Debian revision of it (read here with dpkg's own parser).
first_date=$(dpkg-parsechangelog -l "$src/debian/changelog" --all --format rfc822 |
    awk -v u="$upstream" '/^Version: / { v = $2; sub(/-[^-]*$/, "", v); if (v != u) done = 1 }
                             /^Date: / && !done { d = $0; sub(/^Date: /, "", d) } END { print d }')
release_date=$(date -u -d "$first_date" +%Y-%m-%d)
releases=$(grep -c '<release ' "$meta")
grep -q "<release version=\"$upstream\" date=\"$release_date\"/>" "$meta" && [ "$releases" = 1 ] ||
    fail "the metadata's releases are not $upstream of $release_date: $(grep '<release ' "$meta")"
# No homepage, repository or screenshot until the project has a public home.
! grep -nE '<url[ >]|<screenshot|://' "$meta" >&2 || fail "the metadata names addresses (above) that do not exist"
grep -q '<content_attribute id="violence-cartoon">moderate</content_attribute>' "$meta" ||
    fail "the metadata's content rating does not rate the hanged figure"
ok "metadata: release $upstream of $release_date, no address, a content rating"

# The package's own autopkgtest, from the unpacked source package, against
# the fresh root (the real runner would install the packages on this machine).
grep -qx 'Tests: start-and-exit' "$tmp/rebuild/debian/tests/control" && [ -x "$tmp/rebuild/debian/tests/start-and-exit" ] ||
    fail "debian/tests/control does not name an executable start-and-exit"
(cd "$tmp/rebuild" && AKASZTOFA_ROOT="$root" AUTOPKGTEST_TMP="$tmp" debian/tests/start-and-exit) >"$tmp/autopkgtest.log" 2>&1 ||
    { cat "$tmp/autopkgtest.log" >&2; fail "the autopkgtest start-and-exit"; }
ok "the autopkgtest start-and-exit passes against the installed packages"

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
[ "$printed" = "akasztofa $upstream" ] || fail "--version printed '$printed', the package is $version"
ok "--version prints akasztofa $upstream"

# The installed program finds its catalogue from its own place in the games layout.
hu_locale "$tmp/locale" || fail "no Hungarian locale for the test"
hu=$(cd "$elsewhere" && env -i PATH="$PATH" LOCPATH="$tmp/locale" LC_ALL=hu_HU.UTF-8 "$root/usr/games/akasztofa" --bogus 2>&1 | head -1) || true
[ "$hu" = "akasztofa: ismeretlen kapcsolo '--bogus'" ] || fail "no Hungarian line under a Hungarian locale: $hu"
ok "the installed program speaks Hungarian under a Hungarian locale"

# ---- removal -----------------------------------------------------------------

printf 'JATEKOS %d\n' 990 900 800 700 600 500 400 300 200 100 >"$player/top.top"
(cd "$xdg" && find akasztofa -printf '%p %l\n' | sort; cat akasztofa/top.top) >"$tmp/player.before"
pkg_dpkg -r akasztofa akasztofa-data >"$tmp/dpkg-r.log" 2>&1 || { cat "$tmp/dpkg-r.log" >&2; fail "dpkg -r"; }
pkg_dpkg -P akasztofa akasztofa-data >"$tmp/dpkg-p.log" 2>&1 || { cat "$tmp/dpkg-p.log" >&2; fail "dpkg -P"; }
left=$(find "$root" ! -type d)
[ -z "$left" ] || fail "purging left: $left"
(cd "$xdg" && find akasztofa -printf '%p %l\n' | sort; cat akasztofa/top.top) >"$tmp/player.after"
diff "$tmp/player.before" "$tmp/player.after" >&2 || fail "removing the packages changed the player's folder"
ok "remove and purge took every installed file and left the player's folder as it was"

# ---- the upgrade from the previous release ----------------------------------

rc=0
"$src/tests/install/upgrade_test.sh" "$src/tests/install/akasztofa_1.0.0_amd64.deb" "$deb" "$data" || rc=$?
case $rc in
0) ;;
77) echo "note: the upgrade from 1.0.0 was not checked here (see above)" ;;
*) fail "the upgrade from the previous release" ;;
esac
