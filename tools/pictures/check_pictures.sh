#!/usr/bin/env bash
# Sanity check of the generated pictures:
#   tools/pictures/check_pictures.sh [dir]     (default: game/Data)
# Every expected file must exist, be a 24-bit Windows 3.x BMP of the right size,
# and the masked menu overlay must not contain colours that are almost, but not
# exactly, magenta (those would show up as a pink fringe in the game).
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="${1:-$here/../../game/Data}"
fail=0

expect() {  # expect NAME WIDTH HEIGHT
    local f="$dir/$1" info
    if [[ ! -f $f ]]; then echo "missing: $1"; fail=1; return; fi
    info="$(file -b "$f")"
    if [[ $info != *"Windows 3.x format, $2 x $3 x 24"* ]]; then
        echo "bad format/size: $1: $info"; fail=1
    fi
}

for n in menuhatter menuhatter2 hatter villam1 villam2 villam3 villam4 villam5 villam6 villam7; do
    expect "$n.bmp" 800 600
done
for n in start top10 exit back; do
    expect "${n}1.bmp" 170 30
    expect "${n}2.bmp" 170 30
done
for c in {a..z}; do
    for s in 1 2 3; do expect "$c$s.bmp" 35 35; done
done
for n in aa ee ii oo ooo oooo uu uuu uuuu; do expect "${n}1.bmp" 35 35; done
for i in 0 1 2 3 4 5 6 7 8; do expect "$i.bmp" 100 175; done

if [[ -f $dir/menuhatter2.bmp ]]; then
    read -r exact near < <(convert "$dir/menuhatter2.bmp" -depth 8 txt:- | awk -F'[(),]' '
        NR > 1 { d = ($3 - 255) ^ 2 + $4 ^ 2 + ($5 - 255) ^ 2
                 if (d == 0) e++; else if (d < 3600) n++ }
        END { print e + 0, n + 0 }')
    echo "menuhatter2: $exact exact magenta pixels, $near near-magenta pixels"
    (( near == 0 )) || fail=1
    (( exact > 0 )) || { echo "menuhatter2 has no transparent area"; fail=1; }
    # the button column must stay transparent so the buttons sit on the background
    cols="$(convert "$dir/menuhatter2.bmp" -crop 171x211+50+150 +repage -format %k info:)"
    [[ $cols == 1 ]] || { echo "menuhatter2: button area is not plain magenta"; fail=1; }
fi

for n in start top10 exit back; do
    if [[ -f $dir/${n}1.bmp && -f $dir/${n}2.bmp ]]; then
        d="$(compare -metric RMSE "$dir/${n}1.bmp" "$dir/${n}2.bmp" null: 2>&1 | sed 's/.*(\(.*\))/\1/')"
        awk -v d="$d" 'BEGIN { exit !(d > 0.1) }' || { echo "${n}: highlight too similar ($d)"; fail=1; }
    fi
done

if (( fail )); then echo "FAILED"; exit 1; fi
echo "all pictures OK"
