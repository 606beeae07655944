#!/bin/sh
# Makes the desktop icon, in every size the desktop asks for, from the game's
# own menu: the gallows of the title screen against the sunset sky.
#
#   tools/install/make_icons.sh [outdir]   (default: tools/install/icons)
#
# Re-run it whenever game/Data changes and commit the PNGs: `make install`
# copies them, so installing needs no ImageMagick. Needs ImageMagick 6.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../game/Data"
out=${1:-"$here/icons"}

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
for s in 16 32 48 64 128 256; do
    convert "$tmp/square.png" -filter Lanczos -resize "${s}x${s}!" -alpha off -strip \
        -define png:exclude-chunks=date,time "PNG24:$out/akasztofa-$s.png"
done
