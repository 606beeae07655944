#!/usr/bin/env bash
# Builds every picture the game loads from its Data folder.
#
#   tools/gen_pictures.sh [outdir]      (default: game/Data of this repository)
#
# Needs ImageMagick 6 (`convert`) and the DejaVu fonts. All noise is seeded and
# all random-looking placements come from a fixed LCG, so the output is
# byte-for-byte the same on every run.
#
# Allegro 4's load_bitmap only understands classic BMPs, hence every file is
# written as a 24-bit Windows 3.x BMP ("BMP3:" + TrueColor). Pure magenta
# (255,0,255) is the mask colour of masked blits, so the menu overlay is drawn
# with hard (non anti-aliased) edges against it.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/.." && pwd)"
out="${1:-$repo/game/Data}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

command -v convert >/dev/null || { echo "ImageMagick 'convert' not found" >&2; exit 1; }

T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

FONT=DejaVu-Sans-Bold
MAGENTA='#FF00FF'

# --- palette (dusk over the prairie, old wood and parchment) ---------------
WOOD_DARK='#3e2410'
WOOD_MID='#6e4522'
WOOD_LIGHT='#8f5e31'
HONEY_DARK='#b27434'
HONEY_LIGHT='#eab46a'
INK='#3a2210'
CREAM='#f6e7c4'
GOLD='#ffd34d'

# Writes any image as a 24-bit Windows 3.x BMP.
save() { convert "$1" -alpha off -type TrueColor "BMP3:$2"; }

# frac 37 -> 0.37 (percent to factor, no floating point in bash)
frac() { printf '%d.%02d' $(( $1 / 100 )) $(( $1 % 100 )); }

# Tiny deterministic PRNG (same numbers on every machine / shell).
RND=12345
rnd() { RND=$(( (RND * 1103515245 + 12345) % 2147483648 )); R=$(( RND / 65536 % $1 )); }

# wood W H SEED DARK LIGHT OUT -- horizontal grain made by stretching noise.
wood() {
    local w=$1 h=$2 seed=$3 dark=$4 light=$5 o=$6
    convert -seed "$seed" -size "$(( w / 10 + 2 ))x$h" xc:gray50 +noise Random \
        -colorspace Gray -set colorspace sRGB -resize "${w}x${h}!" -blur 0x0.8 \
        \( -seed "$(( seed + 1 ))" -size "$(( w / 40 + 2 ))x$(( h / 6 + 2 ))" xc:gray50 +noise Random \
           -colorspace Gray -set colorspace sRGB -resize "${w}x${h}!" -blur 0x3 \) \
        -compose Overlay -composite -auto-level \
        +level-colors "$dark,$light" "$o"
}

# make_stars W COUNT YMAX -> draw primitives for COUNT stars in $STARS
make_stars() {
    local w=$1 n=$2 ymax=$3 i x y s
    STARS=""
    for (( i = 0; i < n; i++ )); do
        rnd "$w"; x=$R
        rnd "$ymax"; y=$R
        rnd 10; s=$R
        if (( s == 0 )); then
            STARS+=" fill rgba(255,250,225,0.95) circle $x,$y $(( x + 1 )),$y"
        elif (( s < 4 )); then
            STARS+=" fill rgba(255,245,220,0.85) point $x,$y point $(( x + 1 )),$y"
        else
            STARS+=" fill rgba(230,235,255,0.6) point $x,$y"
        fi
    done
}

# ===========================================================================
# Buttons (170x30): wooden boards; the highlighted one is lit honey wood with
# a gold rim so the hover is obvious at a glance.
# ===========================================================================
button() {
    local label=$1 state=$2 seed=$3 o=$4
    local w=170 h=30
    if [[ $state == 1 ]]; then
        wood $w $h "$seed" "$WOOD_DARK" "$WOOD_LIGHT" "$T/b.miff"
        convert "$T/b.miff" \
            -fill none -stroke 'rgba(255,225,170,0.45)' -draw "line 2,1 167,1" -draw "line 1,2 1,27" \
            -stroke 'rgba(0,0,0,0.45)' -draw "line 2,28 167,28" -draw "line 168,2 168,27" \
            -stroke '#1c0e05' -draw "rectangle 0,0 169,29" \
            -stroke none -fill '#20140c' -draw "circle 9,15 11,15" -draw "circle 160,15 162,15" \
            -fill '#a89a88' -draw "point 8,14" -draw "point 159,14" \
            -font "$FONT" -pointsize 17 -gravity center \
            -fill '#120903' -annotate +1+1 "$label" \
            -fill "$CREAM" -annotate +0+0 "$label" \
            "$o"
    else
        wood $w $h "$seed" "$HONEY_DARK" "$HONEY_LIGHT" "$T/b.miff"
        convert "$T/b.miff" \
            \( -size ${w}x${h} xc:none -fill none -stroke "$GOLD" -strokewidth 4 \
               -draw "rectangle 2,2 167,27" -blur 0x3 \) -compose Screen -composite \
            -fill none -stroke 'rgba(255,250,220,0.8)' -draw "line 3,3 166,3" \
            -stroke "$GOLD" -draw "rectangle 1,1 168,28" \
            -stroke '#4a1d04' -draw "rectangle 0,0 169,29" \
            -stroke none -fill '#3a2410' -draw "circle 9,15 11,15" -draw "circle 160,15 162,15" \
            -fill '#fff0c0' -draw "point 8,14" -draw "point 159,14" \
            -font "$FONT" -pointsize 17 -gravity center \
            -fill 'rgba(255,246,210,0.9)' -annotate +1+1 "$label" \
            -fill '#2a0f02' -annotate +0+0 "$label" \
            "$o"
    fi
}

gen_buttons() {
    local s
    for s in 1 2; do
        button "Uj jatek" $s 101 "$T/btn.miff"; save "$T/btn.miff" "$out/start$s.bmp"
        button "Toplista" $s 202 "$T/btn.miff"; save "$T/btn.miff" "$out/top10$s.bmp"
        button "Kilepes"  $s 303 "$T/btn.miff"; save "$T/btn.miff" "$out/exit$s.bmp"
        button "Vissza"   $s 404 "$T/btn.miff"; save "$T/btn.miff" "$out/back$s.bmp"
    done
}

# ===========================================================================
# Letter keys (35x35): ivory tile = free, grey sunken tile = used (also shows
# revealed letters, so the glyph stays dark enough), gold tile = hovered.
# ===========================================================================
key() {
    local ch=$1 state=$2 o=$3
    local top bot border hi lo txt shadow
    case $state in
        1) top='#fff8e4' bot='#e8cf9a' border='#3b2412' hi='rgba(255,255,255,0.9)' lo='#b48c58'
           txt="$INK" shadow='rgba(255,255,255,0.7)' ;;
        2) top='#a7a196' bot='#c4beb2' border='#6a6358' hi='#8b847a' lo='#dcd6cb'
           txt='#3c3832' shadow='rgba(230,226,218,0.6)' ;;
        3) top='#fff3a6' bot='#f4a934' border='#7a2a04' hi='#fffbe0' lo='#c0700c'
           txt='#6e1404' shadow='rgba(255,250,215,0.8)' ;;
    esac
    convert -size 35x35 gradient:"$top-$bot" \
        -fill none -stroke "$hi" -draw "line 2,1 32,1" -draw "line 1,2 1,32" \
        -stroke "$lo" -draw "line 2,33 32,33" -draw "line 33,2 33,32" \
        -stroke "$border" -draw "line 1,0 33,0" -draw "line 1,34 33,34" \
        -draw "line 0,1 0,33" -draw "line 34,1 34,33" \
        -stroke none -fill "$border" -draw "point 1,1" -draw "point 33,1" -draw "point 1,33" -draw "point 33,33" \
        -font "$FONT" -pointsize 22 -gravity center \
        -fill "$shadow" -annotate +1+0 "$ch" \
        -fill "$txt" -annotate +0-1 "$ch" \
        "$o"
    if [[ $state == 3 ]]; then
        # soft inner glow on the hover tile
        convert "$o" \( -size 35x35 xc:none -fill none -stroke '#ffe680' -strokewidth 3 \
            -draw "rectangle 3,3 31,31" -blur 0x2 \) -compose Screen -composite "$o"
    fi
}

gen_keys() {
    local c s
    for c in {a..z}; do
        for s in 1 2 3; do
            key "$c" $s "$T/k.miff"; save "$T/k.miff" "$out/$c$s.bmp"
        done
    done
    local names=(aa ee ii oo ooo oooo uu uuu uuuu)
    local chars=(á é í ó ö ő ú ü ű)
    local i
    for i in "${!names[@]}"; do
        key "${chars[$i]}" 1 "$T/k.miff"; save "$T/k.miff" "$out/${names[$i]}1.bmp"
    done
}

# ===========================================================================
# Main menu: a prairie sunset with a signpost carrying the buttons; the
# overlay holds the title and a gallows silhouette, hard-edged on magenta.
# ===========================================================================
gen_menu() {
    # sky
    convert -size 800x200 gradient:'#140f2a-#4a2350' \
        -size 800x160 gradient:'#4a2350-#c2553a' \
        -size 800x110 gradient:'#c2553a-#f6b25a' -append \
        -size 800x130 xc:'#f6b25a' -append -crop 800x600+0+0 +repage "$T/sky.miff"
    RND=777
    make_stars 800 140 190
    convert "$T/sky.miff" -draw "$STARS" "$T/sky.miff"
    # the setting sun with a wide glow
    convert "$T/sky.miff" \
        \( -size 800x600 xc:none -fill 'rgba(255,214,120,0.9)' -draw "circle 430,440 430,300" \
           -resize 12.5% -blur 0x7.5 -resize 800x600! \) \
        -compose Screen -composite \
        \( -size 800x600 xc:none -fill '#ffe9a8' -draw "circle 430,445 430,380" -blur 0x1.5 \) \
        -compose Over -composite "$T/sky.miff"
    # far mesas (purple), nearer ridge (plum), ground (dark earth)
    convert "$T/sky.miff" \
        -fill '#7a3a52' -draw "polygon 0,470 0,420 40,418 55,395 120,392 135,415 210,420 250,430 330,428 350,440 800,440 800,470" \
        -fill '#8a4458' -draw "polygon 480,470 500,410 520,402 610,400 628,412 640,430 800,436 800,470" \
        -fill '#5a2a40' -draw "polygon 0,480 0,450 90,446 180,452 300,448 420,456 560,450 700,455 800,448 800,480" \
        "$T/menu.miff"
    wood 800 130 55 '#2a160c' '#4a2a16' "$T/ground.miff"
    convert "$T/ground.miff" \
        \( -size 800x130 gradient:'rgba(0,0,0,0)-rgba(0,0,0,0.55)' \) -compose Over -composite "$T/ground.miff"
    convert "$T/menu.miff" "$T/ground.miff" -geometry +0+470 -compose Over -composite \
        -fill '#2a160c' -draw "polygon 0,475 120,468 260,474 420,466 600,472 800,466 800,480 0,480" \
        "$T/menu.miff"
    # small cactus silhouettes on the ridge
    convert "$T/menu.miff" -fill '#2c1620' \
        -draw "roundrectangle 300,420 308,462 4,4" -draw "roundrectangle 290,432 296,448 3,3" \
        -draw "rectangle 294,444 300,448" -draw "roundrectangle 312,428 318,442 3,3" -draw "rectangle 306,438 314,442" \
        -draw "roundrectangle 470,436 475,462 2,2" -draw "roundrectangle 464,442 468,452 2,2" -draw "rectangle 466,450 472,453" \
        "$T/menu.miff"
    # signpost that the menu boards hang on
    wood 22 340 66 "$WOOD_DARK" "$WOOD_MID" "$T/post.miff"
    convert "$T/post.miff" -rotate 90 -resize '22x340!' \
        -fill none -stroke '#1a0c04' -draw "rectangle 0,0 21,339" \
        -stroke 'rgba(255,220,170,0.35)' -draw "line 2,1 2,338" "$T/post.miff"
    convert "$T/menu.miff" \
        \( -size 800x600 xc:none -fill 'rgba(0,0,0,0.45)' -draw "ellipse 136,482 40,8 0,360" -blur 0x4 \) -compose Over -composite \
        "$T/post.miff" -geometry +125+135 -compose Over -composite \
        -fill '#1a0c04' -draw "polygon 122,135 136,126 150,135" \
        "$T/menu.miff"
    # sign shadows so the boards seem to hang in front of the post
    convert "$T/menu.miff" \
        \( -size 800x600 xc:none -fill 'rgba(0,0,0,0.5)' \
           -draw "rectangle 54,155 224,186" -draw "rectangle 54,215 224,246" -draw "rectangle 54,335 224,366" \
           -blur 0x3 \) -compose Over -composite \
        "$T/menu.miff"
    save "$T/menu.miff" "$out/menuhatter.bmp"

    # --- overlay: title + gallows, binary masks only -----------------------
    convert -size 800x150 xc:black +antialias -font "$FONT" -pointsize 96 -fill white \
        -gravity north -annotate +0+18 "AKASZTOFA" "$T/tmask.miff"
    convert "$T/tmask.miff" -morphology Dilate Disk:4 "$T/omask.miff"
    convert "$T/omask.miff" -morphology Dilate Disk:1 -roll +6+6 "$T/smask.miff"
    # gold face: light upper half, deeper lower half
    convert -size 800x55 gradient:'#fff6c2-#ffd35a' -size 800x95 gradient:'#f2a634-#b85a12' -append "$T/tfill.miff"
    convert "$T/tmask.miff" -morphology Erode Disk:2 "$T/imask.miff"
    convert -size 800x150 xc:"$MAGENTA" \
        \( -size 800x150 xc:'#1a0a02' "$T/smask.miff" -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        \( -size 800x150 xc:'#2c1206' "$T/omask.miff" -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        \( -size 800x150 xc:'#7a3206' "$T/tmask.miff" -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        \( "$T/tfill.miff" "$T/imask.miff" -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        "$T/title.miff"
    # subtitle line with small stars
    convert -size 800x40 xc:black +antialias -font "$FONT" -pointsize 20 -fill white \
        -gravity north -annotate +0+4 "~  Talald ki a titkos szot!  ~" "$T/stmask.miff"
    convert "$T/stmask.miff" -morphology Dilate Disk:2 "$T/stomask.miff"
    convert "$T/title.miff" -background "$MAGENTA" -gravity north -extent 800x600 \
        \( -size 800x600 xc:'#2c1206' \( "$T/stomask.miff" -background black -gravity north -extent 800x600 -roll +0+118 \) \
           -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        \( -size 800x600 xc:"$CREAM" \( "$T/stmask.miff" -background black -gravity north -extent 800x600 -roll +0+118 \) \
           -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        "$T/over.miff"
    # gallows silhouette on the right, on its own small mound
    local SIL='#1b0d08'
    convert "$T/over.miff" +antialias -fill "$SIL" -stroke none \
        -draw "polygon 560,600 570,540 600,505 680,495 760,505 790,540 800,560 800,600" \
        -draw "rectangle 600,488 770,510" \
        -draw "rectangle 735,250 751,495" \
        -draw "rectangle 600,242 762,258" \
        -draw "polygon 735,312 735,294 697,258 679,258" \
        -draw "rectangle 623,258 627,320" \
        -fill none -stroke "$SIL" -strokewidth 4 -draw "ellipse 625,336 12,17 0,360" \
        -stroke none -fill "$SIL" -draw "rectangle 621,316 629,326" \
        -draw "polygon 745,236 752,226 760,228 756,236" -draw "ellipse 748,236 7,5 180,360" \
        "$T/over.miff"
    # the overlay must be made of magenta plus non-magenta-ish colours only
    convert "$T/over.miff" -alpha off "$T/over.miff"
    save "$T/over.miff" "$out/menuhatter2.bmp"
}

# ===========================================================================
# Game screen: a parchment sheet on a wooden table; light where the game
# writes, a darker tray for the keyboard and a frame for the gallows picture.
# ===========================================================================
gen_game() {
    wood 800 600 808 '#3a2210' '#6a4222' "$T/table.miff"
    # plank seams
    local seams="" y
    for y in 0 74 151 222 300 377 449 526; do
        seams+=" line 0,$y 799,$y"
    done
    convert "$T/table.miff" -fill none -stroke 'rgba(20,10,4,0.85)' -strokewidth 2 -draw "$seams" \
        -stroke 'rgba(255,210,160,0.18)' -strokewidth 1 \
        -draw "line 0,2 799,2 line 0,76 799,76 line 0,153 799,153 line 0,224 799,224 line 0,302 799,302 line 0,379 799,379 line 0,451 799,451 line 0,528 799,528" \
        "$T/table.miff"

    # parchment: warm paper with soft blotches and burnt edges
    local PW=772 PH=556
    convert -size ${PW}x${PH} xc:'#f6e8c6' \
        \( -seed 31 -size 97x70 xc:gray50 +noise Random -colorspace Gray -set colorspace sRGB -blur 0x1.2 -resize ${PW}x${PH}! \
           -level 30%,70% +level 84%,100% \) -compose Multiply -composite \
        \( -seed 32 -size ${PW}x${PH} xc:gray50 +noise Gaussian -colorspace Gray -set colorspace sRGB -level 35%,65% \
           +level 92%,100% \) -compose Multiply -composite \
        \( -size ${PW}x${PH} xc:black -fill white -draw "roundrectangle 40,40 $(( PW - 41 )),$(( PH - 41 )) 60,60" \
           -resize 25% -blur 0x10 -resize ${PW}x${PH}! +level-colors '#8a5a26,white' \) -compose Multiply -composite \
        "$T/paper.miff"
    # paper silhouette (slightly ragged corners) and drop shadow
    convert -size ${PW}x${PH} xc:black -fill white \
        -draw "polygon 3,0 $(( PW - 6 )),2 $(( PW - 1 )),7 $(( PW - 2 )),$(( PH - 4 )) $(( PW - 9 )),$(( PH - 1 )) 6,$(( PH - 2 )) 0,$(( PH - 8 )) 1,5" \
        "$T/pmask.miff"
    convert "$T/paper.miff" "$T/pmask.miff" -alpha off -compose CopyOpacity -composite "$T/paper_a.miff"
    convert "$T/table.miff" \
        \( -size 800x600 xc:none -fill 'rgba(0,0,0,0.7)' -draw "rectangle 20,40 792,598" -blur 0x7 \) -compose Over -composite \
        "$T/paper_a.miff" -geometry +14+34 -compose Over -composite \
        "$T/game.miff"
    # ink double border like an old notice
    convert "$T/game.miff" -fill none -stroke 'rgba(92,52,20,0.75)' -strokewidth 2 \
        -draw "rectangle 26,46 773,577" \
        -stroke 'rgba(92,52,20,0.5)' -strokewidth 1 -draw "rectangle 31,51 768,572" \
        "$T/game.miff"
    # corner nails holding the sheet
    local nails="" p
    for p in "22,40" "777,40" "22,583" "777,583"; do
        local nx=${p%,*} ny=${p#*,}
        nails+=" fill rgba(0,0,0,0.45) circle $(( nx + 1 )),$(( ny + 2 )) $(( nx + 6 )),$(( ny + 2 ))"
        nails+=" fill #4a4036 circle $nx,$ny $(( nx + 5 )),$ny"
        nails+=" fill #9a8d7c circle $(( nx - 1 )),$(( ny - 1 )) $(( nx + 1 )),$(( ny - 1 ))"
    done
    convert "$T/game.miff" -stroke none -draw "$nails" "$T/game.miff"

    # brand burnt into the table, top left
    convert "$T/game.miff" -font "$FONT" -pointsize 20 \
        -fill 'rgba(255,215,160,0.25)' -annotate +21+27 "AKASZTOFA" \
        -fill '#1e0f05' -annotate +20+26 "AKASZTOFA" \
        "$T/game.miff"
    # paper tag behind the score line (black 8x8 text at 500,10)
    convert "$T/game.miff" \
        \( -size 800x600 xc:none -fill 'rgba(0,0,0,0.55)' -draw "roundrectangle 489,4 619,29 4,4" -blur 0x2 \) -compose Over -composite \
        -fill '#f6e9cb' -stroke '#6a4222' -strokewidth 1 -draw "roundrectangle 486,2 616,26 4,4" \
        -stroke none -fill '#3a3028' -draw "circle 611,14 613,14" -draw "circle 491,14 493,14" \
        "$T/game.miff"
    # guide line under the word row
    convert "$T/game.miff" -fill none -stroke 'rgba(92,52,20,0.45)' -strokewidth 2 \
        -draw "line 44,128 546,128" -stroke 'rgba(92,52,20,0.25)' -strokewidth 1 -draw "line 44,132 546,132" \
        "$T/game.miff"

    # keyboard tray: recessed dark wood with a bevelled rim
    wood 660 96 909 '#4a2a12' '#7a4c24' "$T/tray.miff"
    convert "$T/tray.miff" \
        \( -size 660x96 xc:none -fill none -stroke 'rgba(0,0,0,0.6)' -strokewidth 6 -draw "rectangle 0,0 659,95" -blur 0x3 \) -compose Over -composite \
        -fill none -stroke '#2a1606' -strokewidth 1 -draw "rectangle 0,0 659,95" \
        -stroke 'rgba(255,230,190,0.35)' -draw "line 1,95 659,95" -draw "line 659,1 659,95" \
        "$T/tray.miff"
    convert "$T/game.miff" \
        \( -size 800x600 xc:none -fill 'rgba(60,30,10,0.45)' -draw "rectangle 37,390 698,486" -blur 0x3 \) -compose Over -composite \
        "$T/tray.miff" -geometry +35+387 -compose Over -composite \
        "$T/game.miff"

    # frame around the gallows picture (picture itself at 573,97, 100x175)
    wood 120 195 1010 '#4a2a12' '#8a5a2e' "$T/frame.miff"
    convert "$T/frame.miff" \
        -fill none -stroke '#24130a' -strokewidth 1 -draw "rectangle 0,0 119,194" -draw "rectangle 9,9 110,185" \
        -stroke 'rgba(255,225,180,0.45)' -draw "line 1,1 118,1" -draw "line 1,1 1,193" -draw "line 10,185 110,185" -draw "line 110,10 110,185" \
        -stroke 'rgba(0,0,0,0.45)' -draw "line 1,193 118,193" -draw "line 118,1 118,193" -draw "line 9,9 110,9" -draw "line 9,9 9,185" \
        -stroke 'rgba(0,0,0,0.35)' -draw "line 0,0 9,9" -draw "line 119,0 110,9" -draw "line 0,194 9,185" -draw "line 119,194 110,185" \
        -stroke none -fill '#2a2018' -draw "circle 5,5 6,6" -draw "circle 114,5 115,6" -draw "circle 5,189 6,190" -draw "circle 114,189 115,190" \
        "$T/frame.miff"
    convert "$T/game.miff" \
        \( -size 800x600 xc:none -fill 'rgba(0,0,0,0.6)' -draw "rectangle 567,92 689,288" -blur 0x5 \) -compose Over -composite \
        "$T/frame.miff" -geometry +563+87 -compose Over -composite \
        "$T/game.miff"

    # faint ink sketch in the lower right: cactus and hills, like a map doodle
    convert "$T/game.miff" -fill none -stroke 'rgba(110,70,30,0.35)' -strokewidth 2 \
        -draw "path 'M 560,560 Q 610,520 660,545 T 760,535'" \
        -draw "path 'M 700,556 L 700,505 M 700,530 L 688,530 L 688,515 M 700,522 L 712,522 L 712,508'" \
        -draw "path 'M 590,555 Q 600,540 615,552'" \
        "$T/game.miff"
    save "$T/game.miff" "$out/hatter.bmp"
}

# ===========================================================================
# Gallows stages (100x175): one dusk scene, one new part per wrong guess.
# ===========================================================================
gen_stages() {
    convert -size 100x90 gradient:'#2a1c44-#8a3a58' -size 100x85 gradient:'#8a3a58-#f2a456' -append "$T/ssky.miff"
    RND=4242
    make_stars 100 12 70
    convert "$T/ssky.miff" -draw "$STARS" \
        \( -size 100x175 xc:none -fill 'rgba(255,210,120,0.85)' -draw "circle 44,134 44,104" -blur 0x14 \) -compose Screen -composite \
        -fill '#ffe3a0' -draw "circle 44,136 44,123" \
        -fill '#7a3a52' -draw "polygon 0,150 0,138 12,136 18,128 40,127 46,138 62,140 70,134 100,133 100,150" \
        -fill '#3a1e14' -draw "path 'M 0,175 L 0,152 Q 50,140 100,150 L 100,175 Z'" \
        -fill '#2a140c' -draw "path 'M 0,175 L 0,162 Q 50,152 100,160 L 100,175 Z'" \
        "$T/s0.miff"

    local WOOD='#7a4a22' WEDGE='#2a1408' FIG='#1a0e08' ROPE='#d9bc7e' SKIN='#f0d2a8'
    local step=(
        # 1 base / platform
        "fill $WEDGE rectangle 8,148 92,157 fill $WOOD rectangle 9,149 91,156 fill #a06a34 line 9,149 91,149 fill $WEDGE rectangle 14,157 18,164 rectangle 82,157 86,164"
        # 2 post
        "fill $WEDGE rectangle 19,20 29,149 fill $WOOD rectangle 20,21 28,148 fill #a06a34 line 21,21 21,148"
        # 3 beam with a brace
        "fill $WEDGE rectangle 15,14 80,23 fill $WOOD rectangle 16,15 79,22 fill #a06a34 line 16,15 79,15 stroke $WEDGE stroke-width 5 line 29,52 52,23 stroke $WOOD stroke-width 3 line 29,52 52,23 stroke none"
        # 4 rope with noose
        "stroke $ROPE stroke-width 2 line 70,23 70,49 fill none ellipse 70,60 6,10 0,360 stroke none fill #a88a50 rectangle 67,46 73,52 fill $ROPE line 67,48 73,48 line 67,50 73,50"
        # 5 head with a cowboy hat; the noose shows again under the chin
        "fill $FIG circle 70,60 70,70 fill $SKIN circle 70,60 70,68 fill $FIG rectangle 58,49 82,51 rectangle 63,41 77,50 fill #8a2a18 rectangle 63,46 77,47 fill $FIG point 67,59 point 73,59 stroke $FIG stroke-width 1 line 67,64 73,64 stroke $ROPE stroke-width 2 fill none ellipse 70,66 7,5 10,170 stroke none"
        # 6 body (shirt)
        "stroke $FIG stroke-width 5 line 70,71 70,107 stroke #8a2a18 stroke-width 3 line 70,73 70,105 stroke none"
        # 7 arms
        "stroke $FIG stroke-width 4 line 70,80 55,100 line 70,80 85,100 stroke none fill $SKIN circle 55,101 55,103 circle 85,101 85,103"
        # 8 legs with boots
        "stroke $FIG stroke-width 4 line 70,106 61,136 line 70,106 79,136 stroke none fill $FIG rectangle 56,135 63,139 rectangle 77,135 84,139"
    )
    cp "$T/s0.miff" "$T/stage.miff"
    save "$T/stage.miff" "$out/0.bmp"
    local i
    for i in 1 2 3 4 5 6 7 8; do
        convert "$T/stage.miff" -draw "${step[$(( i - 1 ))]}" "$T/stage.miff"
        save "$T/stage.miff" "$out/$i.bmp"
    done
}

# ===========================================================================
# Top list: a night on the prairie; frames 2-7 bring a lightning strike and
# let it fade. The list panel stays dark on every frame.
# ===========================================================================
gen_toplist() {
    convert -size 800x260 gradient:'#05060f-#101a38' -size 800x200 gradient:'#101a38-#27345a' -append \
        -size 800x140 xc:'#27345a' -append "$T/nsky.miff"
    RND=2024
    make_stars 800 220 380
    convert "$T/nsky.miff" -draw "$STARS" \
        \( -size 800x600 xc:none -fill 'rgba(200,210,255,0.5)' -draw "circle 735,82 735,20" \
           -resize 25% -blur 0x5.5 -resize 800x600! \) -compose Screen -composite \
        -fill '#f4f0d8' -draw "circle 735,82 735,56" \
        -fill 'rgba(200,195,170,0.6)' -draw "circle 727,76 727,71" -draw "circle 744,92 744,88" -draw "circle 738,70 738,68" \
        "$T/nsky.miff"

    # landscape silhouettes with alpha (drawn over the sky and the bolt)
    convert -size 800x600 xc:none \
        -fill '#1a2238' -draw "polygon 0,600 0,400 70,392 120,376 200,384 260,372 340,390 420,380 520,396 600,384 700,392 800,380 800,600" \
        -fill '#0e1222' -draw "path 'M 0,600 L 0,440 Q 120,420 260,436 T 520,446 T 800,430 L 800,600 Z'" \
        "$T/hills.miff"
    local SIL='#05060c'
    convert -size 800x600 xc:none -fill "$SIL" \
        -draw "path 'M 0,600 L 0,470 Q 110,440 230,462 Q 330,480 420,488 Q 600,500 800,480 L 800,600 Z'" \
        -draw "rectangle 50,450 200,462" -draw "rectangle 60,250 72,452" -draw "rectangle 52,242 180,252" \
        -draw "polygon 72,300 72,286 100,252 112,252" \
        -draw "rectangle 158,252 161,300" \
        -fill none -stroke "$SIL" -strokewidth 3 -draw "ellipse 159,312 9,13 0,360" \
        -stroke none -fill "$SIL" \
        -draw "roundrectangle 310,420 318,478 4,4" -draw "roundrectangle 298,436 305,456 3,3" -draw "rectangle 302,452 312,456" \
        -draw "roundrectangle 323,430 329,450 3,3" -draw "rectangle 316,446 326,450" \
        "$T/fore.miff"

    # lightning bolt: core + glow, drawn once and dimmed per frame
    local main="330,0 316,38 334,66 300,104 311,132 272,180 286,206 250,252 262,280 232,326 243,350 222,392"
    local br1="300,104 268,124 256,156 230,170"
    local br2="272,180 300,222 292,252 318,282"
    local br3="250,252 218,270 206,300"
    convert -size 800x600 xc:black -fill none -stroke '#8fa8ff' -strokewidth 14 \
        -draw "polyline $main" -draw "polyline $br1" -draw "polyline $br2" -draw "polyline $br3" \
        -resize 50% -blur 0x7 -resize 800x600! \
        -stroke '#c8d4ff' -strokewidth 5 -draw "polyline $main" -strokewidth 3 \
        -draw "polyline $br1" -draw "polyline $br2" -draw "polyline $br3" -blur 0x2 \
        -stroke white -strokewidth 2 -draw "polyline $main" -strokewidth 1 \
        -draw "polyline $br1" -draw "polyline $br2" -draw "polyline $br3" \
        "$T/bolt.miff"
    # sky light from the strike: bright near the bolt, dimmer far away
    convert -size 800x600 xc:'#3a4468' \
        \( -size 1800x1600 radial-gradient:'#e4eaff-#1c2440' -geometry -620-650 \) -compose Over -composite \
        "$T/flash.miff"

    # title
    convert -size 800x140 xc:none -font "$FONT" -pointsize 58 -gravity north \
        -fill 'rgba(0,0,0,0.8)' -annotate +124+50 "TOPLISTA" -blur 0x4 \
        -fill none -stroke '#1e0c02' -strokewidth 6 -annotate +120+46 "TOPLISTA" \
        -stroke none -fill "$GOLD" -annotate +120+46 "TOPLISTA" \
        "$T/ttitle.miff"
    convert -size 800x55 gradient:'#fff8c8-#ffd35a' -size 800x85 gradient:'#f0a030-#b05a14' -append "$T/tgrad.miff"
    convert -size 800x140 xc:black -font "$FONT" -pointsize 58 -gravity north -fill white -annotate +120+46 "TOPLISTA" "$T/tm.miff"
    convert "$T/ttitle.miff" \( "$T/tgrad.miff" "$T/tm.miff" -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        "$T/ttitle.miff"

    # list panel: dark glass with a thin brass rim, ornaments at the top
    convert -size 800x600 xc:none \
        -fill 'rgba(0,0,0,0.5)' -draw "roundrectangle 384,142 666,452 10,10" -blur 0x6 \
        -fill 'rgba(8,10,24,0.82)' -stroke 'rgba(214,176,96,0.85)' -strokewidth 2 -draw "roundrectangle 380,136 660,446 10,10" \
        -fill none -stroke 'rgba(214,176,96,0.35)' -strokewidth 1 -draw "roundrectangle 385,141 655,441 7,7" \
        "$T/panel.miff"

    local f=(0 16 62 80 44 22 8)      # sky flash, percent
    local b=(0 12 100 90 30 6 0)      # bolt strength, percent
    local i
    for i in 0 1 2 3 4 5 6; do
        convert "$T/nsky.miff" \
            \( "$T/flash.miff" -alpha set -channel A -evaluate set "${f[$i]}%" +channel \) -compose Over -composite \
            \( "$T/bolt.miff" -evaluate Multiply "$(frac "${b[$i]}")" \) -compose Screen -composite \
            "$T/frame_a.miff"
        # hills catch a little of the light
        convert "$T/hills.miff" \( +clone -fill '#6a78a8' -colorize 100 -channel A -evaluate Multiply "$(frac $(( f[i] / 2 )))" +channel \) \
            -compose Over -composite "$T/hills_l.miff"
        convert "$T/frame_a.miff" "$T/hills_l.miff" -compose Over -composite \
            "$T/fore.miff" -compose Over -composite \
            "$T/panel.miff" -compose Over -composite \
            "$T/ttitle.miff" -compose Over -composite \
            "$T/frame_a.miff"
        save "$T/frame_a.miff" "$out/villam$(( i + 1 )).bmp"
    done
}

gen_buttons
gen_keys
gen_menu
gen_game
gen_stages
gen_toplist

echo "pictures written to $out"
