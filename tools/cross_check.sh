#!/bin/bash
# Builds the program and its unit tests for other architectures than this
# machine's and runs the tests there: arm64 and armhf (32-bit ARM, 64-bit
# time_t) under qemu-user, i386 (32-bit long, pointers and time_t) natively
# on this amd64 kernel. Each in a
# throwaway Debian 13 root, never on this system: the Allegro development
# package of one architecture cannot be installed beside another's.
#
#   tools/cross_check.sh [ARCH ...]     (arm64 armhf i386 by default; as root)
#
# Per architecture: the program and the unit tests (ctest -L unit) built
# with the cross compiler, without a warning, and run; then the binary
# packages built with dpkg-buildpackage -a ARCH -b (nocheck: the tests ran
# just before), and akasztofa's Depends printed and checked: apt can install
# it on that architecture, it names the package that holds the Allegro
# library there, and every name in it is a real package there (not one only
# provided). The tests that need a display (timer_tests, under xvfb-run) are
# left out: Xvfb would have to be the foreign architecture's, under the
# emulator, for no code of the game's own that the display-less tests do not
# already run.
#
# The roots are made once and kept in CROSS_CACHE (/var/cache/akasztofa-cross):
# debootstrap of Debian 13, the foreign architecture, its cross compiler (and
# qemu-user) and the package's build dependencies for it. A root whose
# ingredients changed (this script's package list, Build-Depends) is made
# anew. A run never writes into the cached root: it builds in an overlay (or a
# copy) of it under CROSS_SCRATCH (/var/tmp), which it removes at the end,
# with the files git tracks in the work tree (uncommitted edits count).
# CROSS_BASE=DIR starts the roots from a pristine Debian 13 root there
# instead of debootstrap (tools/debian_check.sh --make-root trixie makes one).
#
# Where it cannot run (not root, not an amd64 machine, no debootstrap, the
# archive not reachable) it says so in one line and exits 0, so that nobody's
# `make test` is blocked by it. Otherwise its exit status is the verdict.
# Environment: CROSS_CACHE, CROSS_SCRATCH, CROSS_BASE, JOBS, DEBIAN_MIRROR,
# DEBIAN_SECURITY_MIRROR, CROSS_STEPS=tests (the unit tests only, no package),
# CROSS_REPO=DIR (another git work tree to build: another commit, say).
set -eu -o pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib/chroot.sh"

REL=trixie
CACHE=${CROSS_CACHE:-/var/cache/akasztofa-cross}
SCRATCH_BASE=${CROSS_SCRATCH:-/var/tmp}
JOBS=${JOBS:-$(nproc)}
MIRROR=${DEBIAN_MIRROR:-$(host_uri debian)}
MIRROR=${MIRROR:-http://deb.debian.org/debian}
SEC_MIRROR=${DEBIAN_SECURITY_MIRROR:-$(host_uri debian-security)}
SEC_MIRROR=${SEC_MIRROR:-http://deb.debian.org/debian-security}
ARCHES=${*:-arm64 armhf i386}

skip() { echo "cross_check: skipped: $*"; exit 0; }
say() { echo "== cross_check: $*"; }
now() { date +%s; }

# What each architecture needs on top of the package's build dependencies:
# its GNU triplet, the CMake processor name, and how its programs are run.
triplet() { case $1 in arm64) echo aarch64-linux-gnu ;; armhf) echo arm-linux-gnueabihf ;; i386) echo i686-linux-gnu ;; esac; }
multiarch() { case $1 in arm64) echo aarch64-linux-gnu ;; armhf) echo arm-linux-gnueabihf ;; i386) echo i386-linux-gnu ;; esac; }
processor() { case $1 in arm64) echo aarch64 ;; armhf) echo arm ;; i386) echo i686 ;; esac; }
emulator() { case $1 in arm64 | armhf) echo "qemu-$(processor "$1");-L;/usr/$(triplet "$1")" ;; i386) echo "" ;; esac; }
# (dpkg-shlibdeps reads the C++ runtime's symbols from the architecture's own package.)
extra_packages() { echo "crossbuild-essential-$1 libstdc++6:$1$([ -z "$(emulator "$1")" ] || echo " qemu-user")"; }
BASE_PACKAGES="make cmake pkgconf gettext dpkg-dev debhelper fakeroot file ca-certificates"

for a in $ARCHES; do
    [ -n "$(triplet "$a")" ] || { echo "cross_check: no recipe for $a (arm64, armhf, i386)" >&2; exit 2; }
done
[ "$(id -u)" = 0 ] || skip "needs root (debootstrap, chroot and mount)"
[ "$(dpkg --print-architecture 2>/dev/null)" = amd64 ] || skip "the recipes are for an amd64 machine"
command -v debootstrap >/dev/null || [ -n "${CROSS_BASE:-}" ] || skip "no debootstrap (apt-get install debootstrap)"
# (A clone that root did not make is still ours to read.)
repo=$(git -c safe.directory='*' -C "${CROSS_REPO:-$here}" rev-parse --show-toplevel)

t_start=$(now)
timings=""
mkdir -p "$CACHE" "$SCRATCH_BASE"
scratch=$(mktemp -d "$SCRATCH_BASE/akasztofa-cross.XXXXXX")
cleanup() {
    local r
    for r in "$scratch"/*/root; do [ -d "$r" ] && kill_inside "$r"; done
    unmount_all
    rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Runs the command in the background and waits for it: bash runs the trap
# of a signal only once its foreground child ends.
waited() { "$@" & wait $!; }

# The debootstrapped base, made once and kept in the cache beside the roots:
# sets BASE, or SKIP to the reason it could not.
make_base() {
    BASE=$CACHE/$REL-base
    if [ -n "${CROSS_BASE:-}" ]; then
        [ -x "$CROSS_BASE/usr/bin/apt-get" ] || { echo "cross_check: CROSS_BASE=$CROSS_BASE is no Debian root" >&2; exit 2; }
        BASE=$CROSS_BASE
        return
    fi
    [ ! -f "$BASE/.akasztofa-base" ] || return 0
    rm -rf --one-file-system "$BASE.new"
    if ! waited debootstrap --variant=minbase "$REL" "$BASE.new" "$MIRROR" >"$scratch/debootstrap.log" 2>&1; then
        rm -rf --one-file-system "$BASE.new"
        SKIP="debootstrap could not make a Debian 13 root from $MIRROR: $(tail -n 1 "$scratch/debootstrap.log")"
        return
    fi
    : >"$BASE.new/.akasztofa-base"
    rm -rf --one-file-system "$BASE"
    mv "$BASE.new" "$BASE"
}

# The cached root of architecture $1, made where it is missing or stale (its
# ingredients changed): sets CACHED, or SKIP to the reason it could not.
make_root() {
    local a=$1 key new
    key=$( { echo "$REL $BASE_PACKAGES $(extra_packages "$a")"
             awk '/^Build-Depends/ { on = 1; print; next } on && /^[ \t]/ { print; next } { on = 0 }' "$repo/debian/control"
           } | sha256sum | cut -c1-16)
    CACHED=$CACHE/$REL-$a
    [ "$(cat "$CACHED/.akasztofa-cross" 2>/dev/null)" != "$key" ] || return 0
    make_base
    [ -z "$SKIP" ] || return 0
    new=$CACHED.new
    # What a run killed while making it left mounted there.
    umount -R "$new/proc" "$new/dev" 2>/dev/null || true
    rm -rf --one-file-system "$new"
    mkdir -p "$new"
    cp -a "$BASE/." "$new/"
    rm -f "$new/.akasztofa-base"
    # Security updates too: an architecture's libc6 must be the very version
    # of the base's, which may be one of them.
    printf 'deb %s %s main\ndeb %s %s-updates main\ndeb %s %s-security main\n' \
        "$MIRROR" "$REL" "$MIRROR" "$REL" "$SEC_MIRROR" "$REL" >"$new/etc/apt/sources.list"
    cp /etc/resolv.conf "$new/etc/resolv.conf"
    mkdir -p "$new/tmp/control/debian"
    cp "$repo/debian/control" "$new/tmp/control/debian/control"
    mount_api "$new"
    if ! waited in_root "$new" "dpkg --add-architecture $a && apt-get update -q &&
            apt-get install -y -q --no-install-recommends $BASE_PACKAGES $(extra_packages "$a") &&
            apt-get build-dep -y -q --no-install-recommends --host-architecture $a /tmp/control &&
            apt-get clean" >"$scratch/root-$a.log" 2>&1; then
        unmount_all
        rm -rf --one-file-system "$new"
        if grep -qE '^(Err|W|E): .*(Could not resolve|Failed to fetch|Temporary failure|Unable to connect|Unable to fetch)' "$scratch/root-$a.log"; then
            SKIP="the archive ($MIRROR) was not reachable for the $a root"
            return
        fi
        tail -n 20 "$scratch/root-$a.log" >&2
        echo "cross_check: could not make the $a root (above)" >&2
        exit 1
    fi
    unmount_all
    rm -rf "$new/tmp/control"
    echo "$key" >"$new/.akasztofa-cross"
    rm -rf --one-file-system "$CACHED"
    mv "$new" "$CACHED"
}

# Runs inside the root: the build, the unit tests, the sizes, the package.
# Arguments: ARCH TRIPLET MULTIARCH PROCESSOR EMULATOR(or "") JOBS STEPS.
BUILD_SCRIPT='set -e
a=$1 tri=$2 ma=$3 proc=$4 emu=$5 jobs=$6 steps=$7
cd /src/akasztofa
export PKG_CONFIG_LIBDIR=/usr/lib/$ma/pkgconfig:/usr/share/pkgconfig
cmake -S . -B /build -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=$proc \
    -DCMAKE_CXX_COMPILER=$tri-g++ ${emu:+-DCMAKE_CROSSCOMPILING_EMULATOR=$emu} \
    -DAKASZTOFA_TESTS=ON -DAKASZTOFA_E2E=OFF >/tmp/cmake.log 2>&1 || { cat /tmp/cmake.log; exit 1; }
cmake --build /build -j "$jobs" --target akasztofa unit_tests >/tmp/build.log 2>&1 ||
    { grep -E -A3 "error|warning" /tmp/build.log | head -n 40; echo "$a: the build failed"; exit 1; }
! grep -q "warning:" /tmp/build.log || { grep -A3 "warning:" /tmp/build.log; echo "$a: the build warns"; exit 1; }
echo "$a: $(file -b /build/akasztofa | cut -d, -f1-2)"
printf "%s\n" "#include <cstdio>" "#include <ctime>" \
    "int main() { std::printf(\"long %zu, pointer %zu, time_t %zu bytes\\n\", sizeof(long), sizeof(void *), sizeof(std::time_t)); }" >/tmp/sizes.cpp
$tri-g++ -o /tmp/sizes /tmp/sizes.cpp
run=""
[ -z "$emu" ] || run="qemu-$proc -L /usr/$tri"
echo "$a: $($run /tmp/sizes)"
# A test that fails in the parallel run gets one more, alone: under the
# emulator on a loaded machine a timing test may miss its bound. Both runs
# are reported; a test that fails alone too fails the check.
if ! (cd /build && ctest -L "^unit\$" -j "$jobs" --timeout 300 --output-on-failure >/tmp/ctest.log 2>&1); then
    grep -E "^[[:space:]]+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception)" /tmp/ctest.log | sed "s/^/$a: failed in the parallel run: /"
    (cd /build && ctest --rerun-failed -j 1 --timeout 300 --output-on-failure >/tmp/ctest-again.log 2>&1) ||
        { cat /tmp/ctest.log /tmp/ctest-again.log; echo "$a: unit tests failed"; exit 1; }
    echo "$a: passed when run again alone: $(grep -E "tests passed" /tmp/ctest-again.log)"
fi
grep -E "tests passed|\(Skipped\)|Not Run|Total Test time" /tmp/ctest.log | sed "s/^/$a: /"
[ "$steps" != tests ] || exit 0
DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -a"$a" -b -Pnocheck -us -uc >/tmp/dpkg-buildpackage.log 2>&1 ||
    { tail -n 40 /tmp/dpkg-buildpackage.log; echo "$a: dpkg-buildpackage failed"; exit 1; }
deb=$(ls /src/akasztofa_*_"$a".deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "$a: ${deb##*/} Depends: $depends"
lib=$(dpkg-query -S "/usr/lib/$ma/liballeg.so.4.4" | sed -n "1s/[:,].*//p")
case ", $depends," in
*", $lib "* | *", $lib,"*) ;;
*) echo "$a: Depends does not name $lib, the package that holds liballeg.so.4.4 there"; exit 1 ;;
esac
apt-get install -s -q /src/akasztofa-data_*_all.deb "$deb" >/tmp/apt-s.log 2>&1 ||
    { cat /tmp/apt-s.log; echo "$a: apt cannot install ${deb##*/}"; exit 1; }
echo "$a: apt can install it"
# Every name in Depends but akasztofa-data is a package of its own here,
# not merely one that another provides: what is provided differs between
# architectures (liballegro4.4t64 provides liballegro4.4 on some only).
for n in $(echo "$depends" | tr ",|" "\n\n" | sed "s/(.*//; s/[[:space:]]//g" | grep -v "^akasztofa" | sort -u); do
    apt-cache show --no-all-versions "$n:$a" 2>/dev/null | grep -qx "Package: $n" ||
        { echo "$a: Depends names $n, which no package of $a is called: only provided"; exit 1; }
done
echo "$a: every package Depends names is a real one here"
'

# Builds and tests architecture $1 in an overlay (or a copy) of its cached root.
run_arch() {
    local a=$1 work=$scratch/$1 root t
    root=$work/root
    mkdir -p "$root" "$work/upper" "$work/work"
    if mount -t overlay overlay -o "lowerdir=$CACHED,upperdir=$work/upper,workdir=$work/work" "$root" 2>/dev/null; then
        MOUNTED="$root $MOUNTED"
    else
        cp -a "$CACHED/." "$root/"
    fi
    mount_api "$root"
    mkdir -p "$root/src/akasztofa"
    (cd "$repo" && git -c safe.directory='*' ls-files -z | tar -c --null -T - -f -) | tar -x -C "$root/src/akasztofa"
    printf '%s' "$BUILD_SCRIPT" >"$root/tmp/cross-build.sh"
    t=$(now)
    local rc=0
    waited in_root "$root" "sh /tmp/cross-build.sh $a $(triplet "$a") $(multiarch "$a") $(processor "$a") '$(emulator "$a")' $JOBS ${CROSS_STEPS:-all}" || rc=$?
    timings="$timings $a-build-test-package=$(( $(now) - t ))s"
    return "$rc"
}

status=0 passed="" failed="" SKIP=""
for a in $ARCHES; do
    t=$(now)
    exec 9>"$CACHE/.lock"
    flock 9
    make_root "$a"
    flock -u 9
    [ -z "$SKIP" ] || skip "$SKIP"
    timings="$timings $a-root=$(( $(now) - t ))s"
    say "$a: building and testing in an overlay of $CACHED"
    if run_arch "$a"; then passed="$passed $a"; else failed="$failed $a"; status=1; fi
    kill_inside "$scratch/$a/root"
    unmount_all
done
say "timings:$timings total=$(( $(now) - t_start ))s"
say "passed:${passed:- none}; failed:${failed:- none}"
exit "$status"
