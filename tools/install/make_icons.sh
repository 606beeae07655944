#!/bin/sh
# Makes the desktop icon, in every size the desktop asks for, from the game's
# own menu: the gallows of the title screen against the sunset sky.
#
#   tools/install/make_icons.sh [outdir [srcdir]]
#       (defaults: tools/install/icons, and src/ for the window icon ikon.xpm)
#
# Re-run it whenever game/Data changes and commit the PNGs: `make install`
# copies them, so installing needs no ImageMagick. Needs ImageMagick 6.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../game/Data"
out=${1:-"$here/icons"}
src=${2:-"$here/../../src"}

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
# gallows alone, drawn on a 16-unit grid (u pixels a unit), thick enough to
# read, with a light rim so that it shows on dark and light panels alike.
small() {
    u=$1
    r() { echo "rectangle $(($1 * u)),$(($2 * u)) $(($3 * u + u - 1)),$(($4 * u + u - 1))"; }
    shape="$(r 2 14 13 15) $(r 10 1 11 13) $(r 2 1 11 2) $(r 4 3 4 5)"
    brace="line $((8 * u)),$((3 * u)) $((10 * u)),$((5 * u))"
    ring="circle $((4 * u + u / 2)),$((8 * u)) $((4 * u + u / 2)),$((6 * u))"
    png "PNG32:$out/akasztofa-$((16 * u)).png" -size "$((16 * u))x$((16 * u))" xc:none -stroke '#f6e7c4' -strokewidth "$u" \
        -fill '#f6e7c4' -draw "$shape $brace" -fill none -draw "$ring" \
        -morphology Dilate "Square:$((u > 1 ? 1 : 0))" \
        -stroke '#3e2410' -fill '#3e2410' -strokewidth "$u" -draw "$shape $brace" \
        -fill none -stroke '#3e2410' -draw "$ring"
}
small 1
small 2

# The window's own icon, compiled into the program (X11 takes XPM data).
convert "$out/akasztofa-48.png" -colors 64 xpm:- |
    sed 's/^static const char \*.*\[\] = {/static const char *akasztofa_ikon[] = {/' >"$src/ikon.xpm"
