#!/bin/bash
# Proves that `make test` passes from a clean clone on a fresh Debian machine
# that has only git, make and a C++ compiler.
#
#   tools/debian_check.sh --make-root RELEASE    make the pristine root once
#   tools/debian_check.sh RELEASE [REPO]         run the check (RELEASE: bookworm, trixie)
#
# The check clones REPO's committed HEAD (default: the repo this script is in;
# uncommitted changes are not included) into a throwaway overlay (or copy) of
# $DEBCHECK_ROOTS/RELEASE, runs `make deps-test`, `make build-tests`,
# `make test` and `make autopkgtest` there as root (each step stops the check
# when it fails; the root is thrown away, so autopkgtest may install the
# packages in it), prints the timings, the log's last lines and the exit
# status, then removes the scratch root. The pristine root is never written.
# Run as root. Needs debootstrap for --make-root (apt-get install debootstrap).
#
# --make-root does, with MIRROR taken from the host's apt sources:
#   debootstrap --variant=minbase RELEASE $DEBCHECK_ROOTS/RELEASE MIRROR
#   sources.list: RELEASE, RELEASE-updates, RELEASE-security (main)
#   chroot: apt-get update; apt-get install --no-install-recommends
#           git make g++ ca-certificates; apt-get clean
#
# Environment: DEBCHECK_ROOTS (/work/chroots), DEBCHECK_SCRATCH (/var/tmp),
# DEBCHECK_LOG (log file, kept), DEBCHECK_COPY=1 (cp -a instead of overlay),
# DEBCHECK_TAIL (30 lines), DEBIAN_MIRROR, DEBIAN_SECURITY_MIRROR,
# DEBCHECK_STEPS (the make targets in order; default
# "deps-test build-tests test autopkgtest").
set -eu -o pipefail

ROOTS=$(realpath -m "${DEBCHECK_ROOTS:-/work/chroots}")
SCRATCH_BASE=${DEBCHECK_SCRATCH:-/var/tmp}
TAIL=${DEBCHECK_TAIL:-30}

die() { echo "debian_check: $*" >&2; exit 2; }
[ "$(id -u)" = 0 ] || die "run as root"

source "$(dirname "${BASH_SOURCE[0]}")/lib/chroot.sh"
MIRROR=${DEBIAN_MIRROR:-$(host_uri debian)}
SEC_MIRROR=${DEBIAN_SECURITY_MIRROR:-$(host_uri debian-security)}
MIRROR=${MIRROR:-http://deb.debian.org/debian}
SEC_MIRROR=${SEC_MIRROR:-http://deb.debian.org/debian-security}

if [ "${1:-}" = --make-root ]; then
    [ $# = 2 ] || die "usage: $0 --make-root RELEASE"
    REL=$2 DIR=$ROOTS/$2
    [ ! -e "$DIR" ] || die "$DIR exists; remove it first"
    command -v debootstrap >/dev/null || die "apt-get install debootstrap"
    mkdir -p "$ROOTS"
    trap 'kill_inside "$DIR"; unmount_all' EXIT
    debootstrap --variant=minbase "$REL" "$DIR" "$MIRROR"
    printf 'deb %s %s main\ndeb %s %s-updates main\ndeb %s %s-security main\n' \
        "$MIRROR" "$REL" "$MIRROR" "$REL" "$SEC_MIRROR" "$REL" >"$DIR/etc/apt/sources.list"
    cp /etc/resolv.conf "$DIR/etc/resolv.conf"
    mount_api "$DIR"
    in_root "$DIR" 'apt-get update -q && apt-get install -y -q --no-install-recommends git make g++ ca-certificates && apt-get clean'
    unmount_all
    echo "pristine root ready: $DIR"
    exit 0
fi

[ $# -ge 1 ] && [ $# -le 2 ] || die "usage: $0 RELEASE [REPO]  |  $0 --make-root RELEASE"
REL=$1
REPO=${2:-$(git -C "$(dirname "$0")" rev-parse --show-toplevel)}
PRISTINE=$ROOTS/$REL
[ -x "$PRISTINE/usr/bin/make" ] || die "no root at $PRISTINE; make it with: $0 --make-root $REL"
LOG=${DEBCHECK_LOG:-$SCRATCH_BASE/debian_check-$REL-$(date +%Y%m%d-%H%M%S).log}

SCRATCH=$(mktemp -d "$SCRATCH_BASE/debcheck-$REL.XXXXXX")
ROOT=$SCRATCH/root
cleanup() {
    kill_inside "$ROOT"
    unmount_all
    rm -rf --one-file-system "$SCRATCH"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

now() { date +%s; }
t0=$(now)
mkdir "$ROOT"
if [ "${DEBCHECK_COPY:-0}" = 1 ] || ! { mkdir "$SCRATCH/upper" "$SCRATCH/work" &&
        mount -t overlay overlay -o "lowerdir=$PRISTINE,upperdir=$SCRATCH/upper,workdir=$SCRATCH/work" "$ROOT"; }; then
    cp -a "$PRISTINE/." "$ROOT/"
else
    MOUNTED="$ROOT"
fi
mount_api "$ROOT"
# The tests' machine-wide turns (fs.protected_hardlinks is the kernel's, one
# for the host and every root): the same folder here and in the root.
mkdir -p /run/akasztofa-tests "$ROOT/run/akasztofa-tests"
mount --bind /run/akasztofa-tests "$ROOT/run/akasztofa-tests"
MOUNTED="$ROOT/run/akasztofa-tests $MOUNTED"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
git clone -q --no-hardlinks "$REPO" "$ROOT/src/akasztofa"
echo "== $REL: $(git -C "$ROOT/src/akasztofa" log -1 --format='%h %s')" | tee "$LOG"
t1=$(now)

status=0 times=""
for step in ${DEBCHECK_STEPS:-deps-test build-tests test autopkgtest}; do
    s=$(now)
    echo "== make $step" >>"$LOG"
    # In the background: bash runs a trap only once its foreground child ends.
    in_root "$ROOT" "cd /src/akasztofa && make $step" >>"$LOG" 2>&1 &
    wait $! || status=$?
    times="$times $step=$(( $(now) - s ))s"
    [ "$status" = 0 ] || break
done

echo "== last $TAIL lines of $LOG:"
tail -n "$TAIL" "$LOG"
echo "== $REL: prep=$((t1 - t0))s$times"
echo "== $REL: make ${step} exit status $status"
exit "$status"
