#!/usr/bin/env bash
# Builds every picture the game loads from its Data folder.
#
#   tools/pictures/gen_pictures.sh [outdir]   (default: game/Data of this repository)
#
# tools/pictures/check_pictures.sh checks the result. Needs ImageMagick
# (`convert`) and the DejaVu fonts. All noise is seeded and all random-looking
# placements come from a fixed LCG, so the output is byte-for-byte the same on
# every run: ImageMagick 6 (Debian 12) makes the committed pictures exactly,
# ImageMagick 7 (Debian 13) within 1 of 255 in every channel of every pixel
# (tests/pictures_reproduce_test.sh checks both).
#
# Allegro 4's load_bitmap only understands classic BMPs, hence every file is
# written as a 24-bit Windows 3.x BMP ("BMP3:" + TrueColor). Pure magenta
# (255,0,255) is the mask colour of masked blits, so the menu overlay is drawn
# with hard (non anti-aliased) edges against it.
set -euo pipefail

# ---- Places and sizes shared with the program -------------------------------
# The pictures are cut to the sizes the program blits, and the backgrounds put
# frames, trays and shadows where the program draws on top of them. These must
# match src/: change both together.
SCREEN_W=800 SCREEN_H=600     # src/platform/grafika.h: the window; every background fills it
# src/game/gomb.h: each button's top-left corner; every button picture is BUTTON_W x BUTTON_H.
START_X=50  START_Y=150
TOP_X=50    TOP_Y=210
EXIT_X=50   EXIT_Y=330
BACK_X=315  BACK_Y=500        # on the top-list screen
BUTTON_W=170 BUTTON_H=30
# src/game/betu.h: KEY x KEY letter keys, KEYS_PER_ROW in a row from
# (KEYS_X, KEYS_Y); the second row starts one key further right, below it.
KEY=35
KEYS_X=50 KEYS_Y=400 KEYS_PER_ROW=18
# src/game/szo.h: the word row, one KEY x KEY cell per letter from (ROW_X, ROW_Y).
ROW_X=50 ROW_Y=85
# src/screens/jatek.h: the stage picture, the score line (8x8 text) and the
# prompt line; src/game/szoveg.h: the verdict of a guess. Both texts are dark.
STAGE_X=573 STAGE_Y=97 STAGE_W=100 STAGE_H=175
SCORE_X=500 SCORE_Y=10
PROMPT_X=100 PROMPT_Y=250
MESSAGE_X=100 MESSAGE_Y=300
# src/screens/topf.h: LIST_LINES lines of 8x8 text from (LIST_X, LIST_Y), LIST_STEP apart.
LIST_X=400 LIST_Y=150 LIST_STEP=30 LIST_LINES=10

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
out="${1:-$repo/game/Data}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

command -v convert >/dev/null || { echo "ImageMagick 'convert' not found" >&2; exit 1; }

# ImageMagick shares the rows of a large picture out among threads, and
# with many cores that share shows in the noise of the big backgrounds
# (hatter.bmp came out different with 11 threads): one thread makes the same
# pixels on every machine.
export MAGICK_THREAD_LIMIT=1

T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

FONT=DejaVu-Sans-Bold
MAGENTA='#FF00FF'
SCREEN="${SCREEN_W}x${SCREEN_H}"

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

# Stops when a place of the program no longer sits where the pictures expect it.
fits() { (( $1 )) || { echo "gen_pictures.sh: $2 no longer fits the pictures ($1)" >&2; exit 1; }; }

# lay_on BASE PIECE X Y SHADOW "X0,Y0 X1,Y1" BLUR OUT -- PIECE put on BASE at
# (X, Y) over a soft shadow: the rectangle filled with SHADOW, blurred by BLUR.
lay_on() {
    local base=$1 piece=$2 x=$3 y=$4 shadow=$5 rect=$6 blur=$7 o=$8
    convert "$base" \
        \( -size "$SCREEN" xc:none -fill "$shadow" -draw "rectangle $rect" -blur "0x$blur" \) -compose Over -composite \
        "$piece" -geometry "+$x+$y" -compose Over -composite \
        "$o"
}

# left SIZE W TEXT -> in $LEFT, the column where text of SIZE points starts
# when centred across a width of W, as ImageMagick 6 centres it: half the
# width less half the text's advance, rounded half down. (ImageMagick 7
# rounds the advance up first, which moves some letters by a pixel; with the
# column given, text is drawn at -gravity West alike in both.)
left() {
    local adv
    adv=$(convert -debug annotate xc: -font "$FONT" -pointsize "$1" -annotate 0 "$3" null: 2>&1 |
        sed -n 's/.*; origin: \([0-9.]*\),.*/\1/p' | head -n 1)
    [[ -n $adv ]] || { echo "gen_pictures.sh: no text metrics for '$3'" >&2; exit 1; }
    LEFT=$(awk -v w="$2" -v a="$adv" 'BEGIN { x = (w - a) / 2 - 0.5; c = int(x); if (c < x) c++; print c }')
}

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
# Buttons (BUTTON_W x BUTTON_H): wooden boards; the highlighted one is lit
# honey wood with a gold rim so the hover is obvious at a glance.
# ===========================================================================
# File name, seed of the wood grain, label.
BUTTONS=("start 101 Uj jatek" "top10 202 Toplista" "exit 303 Kilepes" "back 404 Vissza")

# Per state, the digit in the file name (1 normal, 2 highlighted): wood dark
# and light, nail head and shine, letter shadow and face.
BUTTON_LOOK=(
    [1]="$WOOD_DARK $WOOD_LIGHT #20140c #a89a88 #120903 $CREAM"
    [2]="$HONEY_DARK $HONEY_LIGHT #3a2410 #fff0c0 rgba(255,246,210,0.9) #2a0f02"
)
# The rim of each state, drawn over the wood (read through a nameref in
# button); BR and BB are the last column and row.
BR=$(( BUTTON_W - 1 )) BB=$(( BUTTON_H - 1 ))
# shellcheck disable=SC2034
BUTTON_RIM1=(   # bevelled edge: light top and left, dark bottom and right
    -fill none -stroke 'rgba(255,225,170,0.45)' -draw "line 2,1 $(( BR - 2 )),1" -draw "line 1,2 1,$(( BB - 2 ))"
    -stroke 'rgba(0,0,0,0.45)' -draw "line 2,$(( BB - 1 )) $(( BR - 2 )),$(( BB - 1 ))" -draw "line $(( BR - 1 )),2 $(( BR - 1 )),$(( BB - 2 ))"
    -stroke '#1c0e05' -draw "rectangle 0,0 $BR,$BB"
)
# shellcheck disable=SC2034
BUTTON_RIM2=(   # a gold glow inside a gold rim, a shine under the top edge
    \( -size "${BUTTON_W}x${BUTTON_H}" xc:none -fill none -stroke "$GOLD" -strokewidth 4
       -draw "rectangle 2,2 $(( BR - 2 )),$(( BB - 2 ))" -blur 0x3 \) -compose Screen -composite
    -fill none -stroke 'rgba(255,250,220,0.8)' -draw "line 3,3 $(( BR - 3 )),3"
    -stroke "$GOLD" -draw "rectangle 1,1 $(( BR - 1 )),$(( BB - 1 ))"
    -stroke '#4a1d04' -draw "rectangle 0,0 $BR,$BB"
)

button() {
    local label=$1 state=$2 seed=$3 o=$4
    local -n rim="BUTTON_RIM$state"
    local dark light nail shine shadow face
    read -r dark light nail shine shadow face <<<"${BUTTON_LOOK[$state]}"
    local cy=$(( BUTTON_H / 2 ))
    wood "$BUTTON_W" "$BUTTON_H" "$seed" "$dark" "$light" "$T/b.miff"
    left 17 "$BUTTON_W" "$label"
    convert "$T/b.miff" "${rim[@]}" \
        -stroke none -fill "$nail" -draw "circle 9,$cy 11,$cy" -draw "circle $(( BR - 9 )),$cy $(( BR - 7 )),$cy" \
        -fill "$shine" -draw "point 8,$(( cy - 1 ))" -draw "point $(( BR - 10 )),$(( cy - 1 ))" \
        -font "$FONT" -pointsize 17 -gravity West \
        -fill "$shadow" -annotate "+$(( LEFT + 1 ))+1" "$label" \
        -fill "$face" -annotate "+$LEFT+0" "$label" \
        "$o"
}

gen_buttons() {
    local s row name seed label
    for s in 1 2; do
        for row in "${BUTTONS[@]}"; do
            read -r name seed label <<<"$row"
            button "$label" $s "$seed" "$T/btn.miff"; save "$T/btn.miff" "$out/$name$s.bmp"
        done
    done
}

# ===========================================================================
# Letter keys (KEY x KEY): ivory tile = free, grey sunken tile = used (also
# shows revealed letters, so the glyph stays dark enough), gold tile = hovered.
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
    # z: the last pixel of a row or column; z1, z2 one and two in from it
    local z=$(( KEY - 1 ))
    local z1=$(( z - 1 )) z2=$(( z - 2 ))
    left 22 "$KEY" "$ch"
    convert -size "${KEY}x${KEY}" gradient:"$top-$bot" \
        -fill none -stroke "$hi" -draw "line 2,1 $z2,1" -draw "line 1,2 1,$z2" \
        -stroke "$lo" -draw "line 2,$z1 $z2,$z1" -draw "line $z1,2 $z1,$z2" \
        -stroke "$border" -draw "line 1,0 $z1,0" -draw "line 1,$z $z1,$z" \
        -draw "line 0,1 0,$z1" -draw "line $z,1 $z,$z1" \
        -stroke none -fill "$border" -draw "point 1,1" -draw "point $z1,1" -draw "point 1,$z1" -draw "point $z1,$z1" \
        -font "$FONT" -pointsize 22 -gravity West \
        -fill "$shadow" -annotate "+$(( LEFT + 1 ))+0" "$ch" \
        -fill "$txt" -annotate "+$LEFT-1" "$ch" \
        "$o"
    if [[ $state == 3 ]]; then
        # soft inner glow on the hover tile
        convert "$o" \( -size "${KEY}x${KEY}" xc:none -fill none -stroke '#ffe680' -strokewidth 3 \
            -draw "rectangle 3,3 $(( z - 3 )),$(( z - 3 ))" -blur 0x2 \) -compose Screen -composite "$o"
    fi
}

gen_keys() {
    local c s
    for c in {a..z}; do
        for s in 1 2 3; do
            key "$c" $s "$T/k.miff"; save "$T/k.miff" "$out/$c$s.bmp"
        done
    done
    # the accented letters, under the file names src/game/betu.cpp loads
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
    convert -size "${SCREEN_W}x200" gradient:'#140f2a-#4a2350' \
        -size "${SCREEN_W}x160" gradient:'#4a2350-#c2553a' \
        -size "${SCREEN_W}x110" gradient:'#c2553a-#f6b25a' -append \
        -size "${SCREEN_W}x130" xc:'#f6b25a' -append -crop "$SCREEN+0+0" +repage "$T/sky.miff"
    RND=777
    make_stars "$SCREEN_W" 140 190
    convert "$T/sky.miff" -draw "$STARS" "$T/sky.miff"
    # the setting sun with a wide glow
    convert "$T/sky.miff" \
        \( -size "$SCREEN" xc:none -fill 'rgba(255,214,120,0.9)' -draw "circle 430,440 430,300" \
           -resize 12.5% -blur 0x7.5 -resize "$SCREEN!" \) \
        -compose Screen -composite \
        \( -size "$SCREEN" xc:none -fill '#ffe9a8' -draw "circle 430,445 430,380" -blur 0x1.5 \) \
        -compose Over -composite "$T/sky.miff"
    # far mesas (purple), nearer ridge (plum), ground (dark earth)
    convert "$T/sky.miff" \
        -fill '#7a3a52' -draw "polygon 0,470 0,420 40,418 55,395 120,392 135,415 210,420 250,430 330,428 350,440 800,440 800,470" \
        -fill '#8a4458' -draw "polygon 480,470 500,410 520,402 610,400 628,412 640,430 800,436 800,470" \
        -fill '#5a2a40' -draw "polygon 0,480 0,450 90,446 180,452 300,448 420,456 560,450 700,455 800,448 800,480" \
        "$T/menu.miff"
    wood "$SCREEN_W" 130 55 '#2a160c' '#4a2a16' "$T/ground.miff"
    convert "$T/ground.miff" \
        \( -size "${SCREEN_W}x130" gradient:'rgba(0,0,0,0)-rgba(0,0,0,0.55)' \) -compose Over -composite "$T/ground.miff"
    convert "$T/menu.miff" "$T/ground.miff" -geometry +0+470 -compose Over -composite \
        -fill '#2a160c' -draw "polygon 0,475 120,468 260,474 420,466 600,472 800,466 800,480 0,480" \
        "$T/menu.miff"
    # small cactus silhouettes on the ridge
    convert "$T/menu.miff" -fill '#2c1620' \
        -draw "roundrectangle 300,420 308,462 4,4" -draw "roundrectangle 290,432 296,448 3,3" \
        -draw "rectangle 294,444 300,448" -draw "roundrectangle 312,428 318,442 3,3" -draw "rectangle 306,438 314,442" \
        -draw "roundrectangle 470,436 475,462 2,2" -draw "roundrectangle 464,442 468,452 2,2" -draw "rectangle 466,450 472,453" \
        "$T/menu.miff"
    # signpost that the menu boards hang on: down the middle of the button
    # column, from a little above the first board into the ground
    local post_x=$(( START_X + BUTTON_W / 2 - 10 )) post_y=$(( START_Y - 15 )) post_w=22
    local post_h=$(( 475 - post_y ))
    local post_mid=$(( post_x + post_w / 2 ))
    wood "$post_w" "$post_h" 66 "$WOOD_DARK" "$WOOD_MID" "$T/post.miff"
    # A triangle filter: ImageMagick 6 and 7 scale with the default one differently.
    convert "$T/post.miff" -rotate 90 -filter Triangle -resize "${post_w}x${post_h}!" \
        -fill none -stroke '#1a0c04' -draw "rectangle 0,0 $(( post_w - 1 )),$(( post_h - 1 ))" \
        -stroke 'rgba(255,220,170,0.35)' -draw "line 2,1 2,$(( post_h - 2 ))" "$T/post.miff"
    convert "$T/menu.miff" \
        \( -size "$SCREEN" xc:none -fill 'rgba(0,0,0,0.45)' -draw "ellipse $post_mid,482 40,8 0,360" -blur 0x4 \) -compose Over -composite \
        "$T/post.miff" -geometry "+$post_x+$post_y" -compose Over -composite \
        -fill '#1a0c04' -draw "polygon $(( post_x - 3 )),$post_y $post_mid,$(( post_y - 9 )) $(( post_x + post_w + 3 )),$post_y" \
        "$T/menu.miff"
    # board shadows so the boards seem to hang in front of the post
    local shadows=() b bx by
    for b in "$START_X $START_Y" "$TOP_X $TOP_Y" "$EXIT_X $EXIT_Y"; do
        read -r bx by <<<"$b"
        shadows+=(-draw "rectangle $(( bx + 4 )),$(( by + 5 )) $(( bx + BUTTON_W + 4 )),$(( by + BUTTON_H + 6 ))")
    done
    convert "$T/menu.miff" \
        \( -size "$SCREEN" xc:none -fill 'rgba(0,0,0,0.5)' "${shadows[@]}" -blur 0x3 \) -compose Over -composite \
        "$T/menu.miff"
    save "$T/menu.miff" "$out/menuhatter.bmp"

    # --- overlay: title + gallows, binary masks only -----------------------
    # The title band ends where the first board begins: the buttons show
    # through the magenta below it.
    local band="${SCREEN_W}x${START_Y}"
    # Hard-edged masks are smooth text cut at half: the library's own
    # unsmoothed text differs in single pixels between ImageMagick 6 and 7.
    convert -size "$band" xc:black -font "$FONT" -pointsize 96 -fill white \
        -gravity north -annotate +0+18 "AKASZTOFA" -threshold 50% "$T/tmask.miff"
    convert "$T/tmask.miff" -morphology Dilate Disk:4 "$T/omask.miff"
    convert "$T/omask.miff" -morphology Dilate Disk:1 -roll +6+6 "$T/smask.miff"
    # gold face: light upper half, deeper lower half
    convert -size "${SCREEN_W}x55" gradient:'#fff6c2-#ffd35a' -size "${SCREEN_W}x$(( START_Y - 55 ))" gradient:'#f2a634-#b85a12' -append "$T/tfill.miff"
    convert "$T/tmask.miff" -morphology Erode Disk:2 "$T/imask.miff"
    convert -size "$band" xc:"$MAGENTA" \
        \( -size "$band" xc:'#1a0a02' "$T/smask.miff" -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        \( -size "$band" xc:'#2c1206' "$T/omask.miff" -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        \( -size "$band" xc:'#7a3206' "$T/tmask.miff" -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        \( "$T/tfill.miff" "$T/imask.miff" -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        "$T/title.miff"
    # subtitle line with small stars
    convert -size "${SCREEN_W}x40" xc:black -font "$FONT" -pointsize 20 -fill white \
        -gravity north -annotate +0+4 "~  Talald ki a titkos szot!  ~" -threshold 50% "$T/stmask.miff"
    convert "$T/stmask.miff" -morphology Dilate Disk:2 "$T/stomask.miff"
    convert "$T/title.miff" -background "$MAGENTA" -gravity north -extent "$SCREEN" \
        \( -size "$SCREEN" xc:'#2c1206' \( "$T/stomask.miff" -background black -gravity north -extent "$SCREEN" -roll +0+118 \) \
           -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        \( -size "$SCREEN" xc:"$CREAM" \( "$T/stmask.miff" -background black -gravity north -extent "$SCREEN" -roll +0+118 \) \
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
    wood "$SCREEN_W" "$SCREEN_H" 808 '#3a2210' '#6a4222' "$T/table.miff"
    # plank seams
    local seams="" y
    for y in 0 74 151 222 300 377 449 526; do
        seams+=" line 0,$y 799,$y"
    done
    convert "$T/table.miff" -fill none -stroke 'rgba(20,10,4,0.85)' -strokewidth 2 -draw "$seams" \
        -stroke 'rgba(255,210,160,0.18)' -strokewidth 1 \
        -draw "line 0,2 799,2 line 0,76 799,76 line 0,153 799,153 line 0,224 799,224 line 0,302 799,302 line 0,379 799,379 line 0,451 799,451 line 0,528 799,528" \
        "$T/table.miff"

    # parchment: warm paper with soft blotches and burnt edges, under the
    # game's dark messages
    local PX=14 PY=34 PW=772 PH=556
    local mx my m
    for m in "$PROMPT_X $PROMPT_Y" "$MESSAGE_X $MESSAGE_Y"; do
        read -r mx my <<<"$m"
        fits "PX < mx && mx < PX + PW && PY < my && my < PY + PH" "the message at ($mx,$my)"
    done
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
    lay_on "$T/table.miff" "$T/paper_a.miff" "$PX" "$PY" 'rgba(0,0,0,0.7)' "20,40 792,598" 7 "$T/game.miff"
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
    # paper tag behind the score line (black 8x8 text), a pin at each end
    local tl=$(( SCORE_X - 14 )) tt=$(( SCORE_Y - 8 )) tr=$(( SCORE_X + 116 )) tb=$(( SCORE_Y + 16 ))
    local tm=$(( (tt + tb) / 2 ))
    convert "$T/game.miff" \
        \( -size "$SCREEN" xc:none -fill 'rgba(0,0,0,0.55)' -draw "roundrectangle $(( tl + 3 )),$(( tt + 2 )) $(( tr + 3 )),$(( tb + 3 )) 4,4" -blur 0x2 \) -compose Over -composite \
        -fill '#f6e9cb' -stroke '#6a4222' -strokewidth 1 -draw "roundrectangle $tl,$tt $tr,$tb 4,4" \
        -stroke none -fill '#3a3028' -draw "circle $(( tr - 5 )),$tm $(( tr - 3 )),$tm" -draw "circle $(( tl + 5 )),$tm $(( tl + 7 )),$tm" \
        "$T/game.miff"
    # guide line under the word row, along its first 14 cells (clear of the stage frame)
    local gl=$(( ROW_X - 6 )) gr=$(( ROW_X + 14 * KEY + 6 )) gy=$(( ROW_Y + KEY + 8 ))
    convert "$T/game.miff" -fill none -stroke 'rgba(92,52,20,0.45)' -strokewidth 2 \
        -draw "line $gl,$gy $gr,$gy" -stroke 'rgba(92,52,20,0.25)' -strokewidth 1 -draw "line $gl,$(( gy + 4 )) $gr,$(( gy + 4 ))" \
        "$T/game.miff"

    # keyboard tray: recessed dark wood with a bevelled rim, a margin around both key rows
    local kx=$(( KEYS_X - 15 )) ky=$(( KEYS_Y - 13 )) kw=$(( KEYS_PER_ROW * KEY + 30 )) kh=$(( 2 * KEY + 26 ))
    local kr=$(( kw - 1 )) kb=$(( kh - 1 ))
    wood "$kw" "$kh" 909 '#4a2a12' '#7a4c24' "$T/tray.miff"
    convert "$T/tray.miff" \
        \( -size "${kw}x${kh}" xc:none -fill none -stroke 'rgba(0,0,0,0.6)' -strokewidth 6 -draw "rectangle 0,0 $kr,$kb" -blur 0x3 \) -compose Over -composite \
        -fill none -stroke '#2a1606' -strokewidth 1 -draw "rectangle 0,0 $kr,$kb" \
        -stroke 'rgba(255,230,190,0.35)' -draw "line 1,$kb $kr,$kb" -draw "line $kr,1 $kr,$kb" \
        "$T/tray.miff"
    lay_on "$T/game.miff" "$T/tray.miff" "$kx" "$ky" 'rgba(60,30,10,0.45)' \
        "$(( kx + 2 )),$(( ky + 3 )) $(( kx + kw + 3 )),$(( ky + kh + 3 ))" 3 "$T/game.miff"

    # frame around the gallows picture: a border of fb all round the stage;
    # fr, fd its last column and row, (ir, id) the stage's far corner inside it
    local fb=10
    local fx=$(( STAGE_X - fb )) fy=$(( STAGE_Y - fb )) fw=$(( STAGE_W + 2 * fb )) fh=$(( STAGE_H + 2 * fb ))
    local fr=$(( fw - 1 )) fd=$(( fh - 1 )) i0=$(( fb - 1 )) ir=$(( fb + STAGE_W )) id=$(( fb + STAGE_H ))
    local n1=$(( fb / 2 )) nr=$(( fw - 6 )) nd=$(( fh - 6 ))
    wood "$fw" "$fh" 1010 '#4a2a12' '#8a5a2e' "$T/frame.miff"
    convert "$T/frame.miff" \
        -fill none -stroke '#24130a' -strokewidth 1 -draw "rectangle 0,0 $fr,$fd" -draw "rectangle $i0,$i0 $ir,$id" \
        -stroke 'rgba(255,225,180,0.45)' -draw "line 1,1 $(( fr - 1 )),1" -draw "line 1,1 1,$(( fd - 1 ))" -draw "line $fb,$id $ir,$id" -draw "line $ir,$fb $ir,$id" \
        -stroke 'rgba(0,0,0,0.45)' -draw "line 1,$(( fd - 1 )) $(( fr - 1 )),$(( fd - 1 ))" -draw "line $(( fr - 1 )),1 $(( fr - 1 )),$(( fd - 1 ))" -draw "line $i0,$i0 $ir,$i0" -draw "line $i0,$i0 $i0,$id" \
        -stroke 'rgba(0,0,0,0.35)' -draw "line 0,0 $i0,$i0" -draw "line $fr,0 $ir,$i0" -draw "line 0,$fd $i0,$id" -draw "line $fr,$fd $ir,$id" \
        -stroke none -fill '#2a2018' -draw "circle $n1,$n1 $(( n1 + 1 )),$(( n1 + 1 ))" -draw "circle $nr,$n1 $(( nr + 1 )),$(( n1 + 1 ))" \
        -draw "circle $n1,$nd $(( n1 + 1 )),$(( nd + 1 ))" -draw "circle $nr,$nd $(( nr + 1 )),$(( nd + 1 ))" \
        "$T/frame.miff"
    lay_on "$T/game.miff" "$T/frame.miff" "$fx" "$fy" 'rgba(0,0,0,0.6)' \
        "$(( fx + 4 )),$(( fy + 5 )) $(( fx + fw + 6 )),$(( fy + fh + 6 ))" 5 "$T/game.miff"

    # faint ink sketch in the lower right: cactus and hills, like a map doodle
    convert "$T/game.miff" -fill none -stroke 'rgba(110,70,30,0.35)' -strokewidth 2 \
        -draw "path 'M 560,560 Q 610,520 660,545 T 760,535'" \
        -draw "path 'M 700,556 L 700,505 M 700,530 L 688,530 L 688,515 M 700,522 L 712,522 L 712,508'" \
        -draw "path 'M 590,555 Q 600,540 615,552'" \
        "$T/game.miff"
    save "$T/game.miff" "$out/hatter.bmp"
}

# ===========================================================================
# Gallows stages (STAGE_W x STAGE_H): one dusk scene, one new part per wrong guess.
# ===========================================================================
gen_stages() {
    convert -size "${STAGE_W}x90" gradient:'#2a1c44-#8a3a58' -size "${STAGE_W}x$(( STAGE_H - 90 ))" gradient:'#8a3a58-#f2a456' \
        -append "$T/ssky.miff"
    RND=4242
    make_stars "$STAGE_W" 12 70
    convert "$T/ssky.miff" -draw "$STARS" \
        \( -size "${STAGE_W}x${STAGE_H}" xc:none -fill 'rgba(255,210,120,0.85)' -draw "circle 44,134 44,104" -blur 0x14 \) -compose Screen -composite \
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
    convert -size "${SCREEN_W}x260" gradient:'#05060f-#101a38' -size "${SCREEN_W}x200" gradient:'#101a38-#27345a' -append \
        -size "${SCREEN_W}x$(( SCREEN_H - 460 ))" xc:'#27345a' -append "$T/nsky.miff"
    RND=2024
    make_stars "$SCREEN_W" 220 380
    convert "$T/nsky.miff" -draw "$STARS" \
        \( -size "$SCREEN" xc:none -fill 'rgba(200,210,255,0.5)' -draw "circle 735,82 735,20" \
           -resize 25% -blur 0x5.5 -resize "$SCREEN!" \) -compose Screen -composite \
        -fill '#f4f0d8' -draw "circle 735,82 735,56" \
        -fill 'rgba(200,195,170,0.6)' -draw "circle 727,76 727,71" -draw "circle 744,92 744,88" -draw "circle 738,70 738,68" \
        "$T/nsky.miff"

    # landscape silhouettes with alpha (drawn over the sky and the bolt)
    convert -size "$SCREEN" xc:none \
        -fill '#1a2238' -draw "polygon 0,600 0,400 70,392 120,376 200,384 260,372 340,390 420,380 520,396 600,384 700,392 800,380 800,600" \
        -fill '#0e1222' -draw "path 'M 0,600 L 0,440 Q 120,420 260,436 T 520,446 T 800,430 L 800,600 Z'" \
        "$T/hills.miff"
    local SIL='#05060c'
    convert -size "$SCREEN" xc:none -fill "$SIL" \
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
    # Bevelled joins: ImageMagick 6 and 7 draw the corners of thick lines
    # alike only so (their mitred corners differ).
    local pl="stroke-linejoin bevel polyline"
    convert -size "$SCREEN" xc:black -fill none -stroke '#8fa8ff' -strokewidth 14 \
        -draw "$pl $main" -draw "$pl $br1" -draw "$pl $br2" -draw "$pl $br3" \
        -resize 50% -blur 0x7 -resize "$SCREEN!" \
        -stroke '#c8d4ff' -strokewidth 5 -draw "$pl $main" -strokewidth 3 \
        -draw "$pl $br1" -draw "$pl $br2" -draw "$pl $br3" -blur 0x2 \
        -stroke white -strokewidth 2 -draw "$pl $main" -strokewidth 1 \
        -draw "$pl $br1" -draw "$pl $br2" -draw "$pl $br3" \
        "$T/bolt.miff"
    # sky light from the strike: bright near the bolt, dimmer far away
    convert -size "$SCREEN" xc:'#3a4468' \
        \( -size 1800x1600 radial-gradient:'#e4eaff-#1c2440' -geometry -620-650 \) -compose Over -composite \
        "$T/flash.miff"

    # title
    convert -size "${SCREEN_W}x140" xc:none -font "$FONT" -pointsize 58 -gravity north \
        -fill 'rgba(0,0,0,0.8)' -annotate +124+50 "TOPLISTA" -blur 0x4 \
        -fill none -stroke '#1e0c02' -strokewidth 6 -annotate +120+46 "TOPLISTA" \
        -stroke none -fill "$GOLD" -annotate +120+46 "TOPLISTA" \
        "$T/ttitle.miff"
    convert -size "${SCREEN_W}x55" gradient:'#fff8c8-#ffd35a' -size "${SCREEN_W}x85" gradient:'#f0a030-#b05a14' -append "$T/tgrad.miff"
    convert -size "${SCREEN_W}x140" xc:black -font "$FONT" -pointsize 58 -gravity north -fill white -annotate +120+46 "TOPLISTA" "$T/tm.miff"
    convert "$T/ttitle.miff" \( "$T/tgrad.miff" "$T/tm.miff" -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
        "$T/ttitle.miff"

    # list panel under the lines: dark glass with a thin brass rim, ending
    # above the back button
    local pl=$(( LIST_X - 20 )) pt=$(( LIST_Y - 14 )) pr=$(( LIST_X + 260 ))
    local pb=$(( LIST_Y + (LIST_LINES - 1) * LIST_STEP + 26 ))
    fits "pb < $BACK_Y || pr < $BACK_X || pl > $BACK_X + BUTTON_W" "the back button's place"
    convert -size "$SCREEN" xc:none \
        -fill 'rgba(0,0,0,0.5)' -draw "roundrectangle $(( pl + 4 )),$(( pt + 6 )) $(( pr + 6 )),$(( pb + 6 )) 10,10" -blur 0x6 \
        -fill 'rgba(8,10,24,0.82)' -stroke 'rgba(214,176,96,0.85)' -strokewidth 2 -draw "roundrectangle $pl,$pt $pr,$pb 10,10" \
        -fill none -stroke 'rgba(214,176,96,0.35)' -strokewidth 1 -draw "roundrectangle $(( pl + 5 )),$(( pt + 5 )) $(( pr - 5 )),$(( pb - 5 )) 7,7" \
        "$T/panel.miff"

    local f=(0 16 62 80 44 22 8)      # sky flash, percent
    local b=(0 12 100 90 30 6 0)      # bolt strength, percent
    local i
    for i in 0 1 2 3 4 5 6; do
        convert "$T/nsky.miff" \
            \( "$T/flash.miff" -alpha set -channel A -evaluate set "${f[$i]}%" +channel \) -compose Over -composite \
            \( "$T/bolt.miff" -channel RGB -evaluate Multiply "$(frac "${b[$i]}")" +channel \) -compose Screen -composite \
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
