#!/bin/sh
# Makes the desktop icon, in every size the desktop asks for, from the game's
# own menu: the gallows of the title screen against the sunset sky.
#
#   install/make_icons.sh [outdir]
#       (default: install/icons, and src/platform/ikon.xpm for the window's icon;
#       with an outdir given, everything goes there, the tree stays untouched)
#
# Re-run it whenever game/Data changes and commit the PNGs: `make install`
# copies them, so installing needs no ImageMagick. Needs ImageMagick 6.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
data="$here/../game/Data"
out=${1:-"$here/icons"}
xpm=${1:+"$1/ikon.xpm"}
xpm=${xpm:-"$here/../src/platform/ikon.xpm"}

command -v convert >/dev/null || { echo "make_icons.sh: ImageMagick 'convert' not found" >&2; exit 1; }
mkdir -p "$out"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The menu is the background with the overlay on top; pure magenta is the
# overlay's see-through colour, exactly as the game's masked blit treats it.
# The square around the gallows is 220 pixels, so the big sizes stay sharp.
convert "$data/menuhatter.bmp" \( "$data/menuhatter2.bmp" -transparent '#FF00FF' \) \
    -composite -crop 220x220+570+215 +repage "$tmp/square.png"

# No time stamps or other metadata: the same pictures give the same bytes.
# png OUT CONVERT-ARGS...
png() {
    o=$1
    shift
    convert "$@" -strip -define png:exclude-chunks=date,time "$o"
}

for s in 48 64 128 256; do
    png "PNG24:$out/akasztofa-$s.png" "$tmp/square.png" -filter Lanczos -resize "${s}x${s}!" -alpha off
done

# At 16 and 32 pixels the scaled scene loses the noose: there the icon is the
# gallows alone, drawn on a 16-unit grid (u pixels a unit) from whole
# rectangles without anti-aliasing, so that every ImageMagick draws the same
# pixels, with a one-pixel light rim to show on dark and light panels alike.
# The parts, in units (left top right bottom, inclusive):
PARTS="2 14 13 15  10 1 11 13  2 1 11 2  8 3 8 3  9 4 9 4  4 3 4 5
       3 6 5 6  3 9 5 9  3 7 3 8  5 7 5 8"
small() {
    u=$1 rim="" body=""
    set -- $PARTS
    while [ $# -gt 0 ]; do
        x0=$(($1 * u)) y0=$(($2 * u)) x1=$(($3 * u + u - 1)) y1=$(($4 * u + u - 1))
        rim="$rim rectangle $((x0 - 1)),$((y0 - 1)) $((x1 + 1)),$((y1 + 1))"
        body="$body rectangle $x0,$y0 $x1,$y1"
        shift 4
    done
    png "PNG32:$out/akasztofa-$((16 * u)).png" -size "$((16 * u))x$((16 * u))" xc:none \
        +antialias -fill '#f6e7c4' -draw "$rim" -fill '#3e2410' -draw "$body"
}
small 1
small 2

# The window's own icon, compiled into the program (X11 takes XPM data).
# ImageMagick 6 and 7 name and qualify the array differently.
convert "$out/akasztofa-48.png" -colors 64 xpm:- |
    sed 's/^static \(const \)\{0,1\}char \*.*\[\] = {/static const char *akasztofa_ikon[] = {/' >"$xpm"
