#!/bin/sh
# The committed pictures are what the generator makes: tools/pictures/gen_pictures.sh
# run in a scratch folder gives every picture of game/Data, and no other.
# ImageMagick 6 (Debian 12) must make them byte for byte; ImageMagick 7
# (Debian 13) rounds a few steps differently, so there every colour channel
# of every pixel must be within PICTURE_TOLERANCE (1) of the committed one.
# Exits 77 (skipped) without ImageMagick or its DejaVu Sans Bold font.
#   tests/pictures_reproduce_test.sh SOURCE_DIR
set -eu
src=$1
data=$src/game/Data

for tool in convert compare; do
    command -v "$tool" >/dev/null 2>&1 ||
        { echo "skipped: no ImageMagick '$tool' (Debian: apt-get install imagemagick)"; exit 77; }
done
convert -list font 2>/dev/null | grep -q 'Font: DejaVu-Sans-Bold$' ||
    { echo "skipped: ImageMagick finds no DejaVu-Sans-Bold (Debian: apt-get install fonts-dejavu-core)"; exit 77; }
major=$(convert -version | sed -n '1s/^Version: ImageMagick \([0-9]*\).*/\1/p')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$src/tools/pictures/gen_pictures.sh" "$work/Data" >"$work/log" 2>&1 ||
    { cat "$work/log"; echo "the generator failed"; exit 1; }

(cd "$data" && ls) >"$work/committed"
(cd "$work/Data" && ls) >"$work/made"
if ! cmp -s "$work/committed" "$work/made"; then
    echo "the generator makes other files than game/Data holds (< committed, > made):"
    diff "$work/committed" "$work/made" || :
    exit 1
fi

tolerance=0
[ "$major" = 6 ] || tolerance=${PICTURE_TOLERANCE:-1}
bad=0 n=0
while read -r f; do
    n=$((n + 1))
    cmp -s "$data/$f" "$work/Data/$f" && continue
    if [ "$tolerance" = 0 ]; then
        echo "differs: $f ($(compare -metric AE "$data/$f" "$work/Data/$f" null: 2>&1) pixels)"
        bad=$((bad + 1))
        continue
    fi
    # The largest difference of any channel of any pixel, out of 255.
    most=$(convert "$data/$f" "$work/Data/$f" -compose difference -composite -separate \
        -evaluate-sequence max -format '%[fx:int(maxima*255+0.5)]' info: 2>&1) || most="not comparable: $most"
    case $most in
        '' | *[!0-9]*) echo "differs: $f ($most)"; bad=$((bad + 1)) ;;
        *) [ "$most" -le "$tolerance" ] || { echo "differs: $f (by up to $most of 255)"; bad=$((bad + 1)); } ;;
    esac
done <"$work/committed"

if [ "$bad" -gt 0 ]; then
    echo "$bad of $n pictures are not what tools/pictures/gen_pictures.sh makes (ImageMagick $major, tolerance $tolerance)"
    exit 1
fi
echo "all $n pictures as the generator makes them (ImageMagick $major, tolerance $tolerance)"
