#!/bin/sh
# Prints the release's version and date ("1.0.0 2026-12-15"): the single
# place they live is the top entry of debian/changelog (without its Debian
# revision); the date is that of the oldest entry with the same upstream
# version, so a new Debian revision leaves the release, and its tarball,
# unchanged. A source tarball (`make dist`) carries the line in VERSION
# instead, since it has no debian/. Used by CMake and the Makefile.
#
#   tools/version.sh [SOURCE_DIR]
set -eu

dir=${1:-$(dirname "$0")/..}
if [ -f "$dir/VERSION" ]; then
    cat "$dir/VERSION"
    exit 0
fi
[ -f "$dir/debian/changelog" ] || { echo "version.sh: neither VERSION nor debian/changelog in $dir" >&2; exit 1; }

# "akasztofa (1:1.0.0-2) ..." -> 1.0.0; the date after the maintainer's address.
line=$(awk '
    /^[a-z0-9][a-z0-9.+-]* \(/ {
        v = $2; gsub(/[()]/, "", v); sub(/^[0-9]+:/, "", v); sub(/-[^-]*$/, "", v)
        if (top == "") top = v; else if (v != top) exit
        next
    }
    /^ -- / && top != "" { d = $0; sub(/^.*>  /, "", d) }
    END { if (top != "" && d != "") print top "|" d }
' "$dir/debian/changelog")
version=${line%%|*}
date=$(LC_ALL=C date -u -d "${line#*|}" +%Y-%m-%d 2>/dev/null) || date=""
case $version in
    [0-9]*.[0-9]*.[0-9]*) ;;
    *) echo "version.sh: no x.y.z version at the top of $dir/debian/changelog" >&2; exit 1 ;;
esac
[ -n "$date" ] || { echo "version.sh: no readable date in the top entry of $dir/debian/changelog" >&2; exit 1; }
echo "$version $date"
