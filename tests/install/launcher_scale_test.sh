#!/bin/bash
# The installed launcher's choice of the window's scale, without X: a fake
# installation whose program only records its arguments, and stand-ins for
# xrdb (the X resource Xft.dpi) and xdpyinfo (the screen's size) found
# through PATH, or no such tools at all.
#   tests/install/launcher_scale_test.sh SOURCE_DIR
set -u
src=$1
. "$src/tests/install/fake_install.sh"

prefix=$tmp/prefix
fake_install "$prefix" <<'PROG'
#!/bin/sh
printf '%s\n' "$*" > "$AKASZTOFA_ARGS"
PROG

# The tools the launcher needs besides the two X ones, and nothing else: the
# machine's own xrdb and xdpyinfo stay out of its PATH.
tools=$tmp/tools
mkdir "$tools"
for t in readlink mkdir cp mv rm ln sed head cat; do
    p=$(command -v "$t") || { echo "no $t on this machine"; exit 1; }
    ln -s "$p" "$tools/$t"
done
# The stand-ins say what FAKE_DPI and FAKE_SCREEN hold, as the real tools
# print them; an empty value: nothing (no such resource, no display).
xstubs=$tmp/xstubs
mkdir "$xstubs"
cat > "$xstubs/xrdb" <<'STUB'
#!/bin/sh
[ "$1" = -query ] || exit 1
printf 'Xcursor.size:\t24\n'
[ -z "${FAKE_DPI:-}" ] || printf 'Xft.dpi:\t%s\n' "$FAKE_DPI"
printf 'Xft.antialias:\t1\n'
STUB
cat > "$xstubs/xdpyinfo" <<'STUB'
#!/bin/sh
[ -n "${FAKE_SCREEN:-}" ] || { echo "xdpyinfo:  unable to open display \"\"." >&2; exit 1; }
printf 'screen #0:\n  dimensions:    %s pixels (508x285 millimeters)\n  resolution:    96x96 dots per inch\n' "$FAKE_SCREEN"
STUB
chmod 755 "$xstubs/xrdb" "$xstubs/xdpyinfo"
mkdir "$tmp/only-xrdb" "$tmp/only-xdpyinfo"
ln -s "$xstubs/xrdb" "$tmp/only-xrdb/xrdb"
ln -s "$xstubs/xdpyinfo" "$tmp/only-xdpyinfo/xdpyinfo"

# NAME | GDK_SCALE ("-": unset) | Xft.dpi | screen | X tools | the player's arguments | the program's arguments
while IFS='|' read -r case_name gdk dpi screen xtools args want; do
    [ -n "$case_name" ] || continue
    case $xtools in
        both) path=$xstubs:$tools ;;
        xrdb) path=$tmp/only-xrdb:$tools ;;
        xdpyinfo) path=$tmp/only-xdpyinfo:$tools ;;
        none) path=$tools ;;
    esac
    home=$tmp/home
    rm -rf "$home" "$tmp/args"
    mkdir -p "$home"
    env_gdk=(-u GDK_SCALE)
    [ "$gdk" = - ] || env_gdk=(GDK_SCALE="$gdk")
    # shellcheck disable=SC2086 # the player's arguments split at spaces
    err=$(cd "$tmp" && env -u XDG_DATA_HOME "${env_gdk[@]}" HOME="$home" PATH="$path" \
        FAKE_DPI="$dpi" FAKE_SCREEN="$screen" AKASZTOFA_ARGS="$tmp/args" \
        "$prefix/bin/akasztofa" $args 2>&1)
    status=$?
    [ "$status" = 0 ] || fail "exit status $status: $err"
    got=$(cat "$tmp/args" 2>/dev/null || echo "(not started)")
    [ "$got" = "$want" ] || fail "the program got '$got', not '$want'"
    if [ "${want#--low-power}" = "$want" ] && [ -e "$home/.local/share/akasztofa" ]; then
        fail "a call that is not a game made the player's folder"
    fi
done <<'CASES'
nothing said: 1|-|||both||--low-power
GDK_SCALE 1, no dpi: 1|1||3840x2160|both||--low-power
GDK_SCALE 2|2||3840x2160|both||--low-power --scale 2
GDK_SCALE 3|3||3840x2160|both||--low-power --scale 3
GDK_SCALE 2 wins over the dpi|2|288|3840x2160|both||--low-power --scale 2
GDK_SCALE 1 leaves it to the dpi|1|192|3840x2160|both||--low-power --scale 2
GDK_SCALE 1.5 is not a whole number: the dpi|1.5|288|3840x2160|both||--low-power --scale 3
GDK_SCALE 2.0 is not a whole number|2.0||3840x2160|both||--low-power
GDK_SCALE 2x|2x||3840x2160|both||--low-power
GDK_SCALE empty|||3840x2160|both||--low-power
GDK_SCALE 0|0||3840x2160|both||--low-power
GDK_SCALE -2|-2||3840x2160|both||--low-power
GDK_SCALE 9: at most 4|9||8000x6000|both||--low-power --scale 4
Xft.dpi 96|-|96|3840x2160|both||--low-power
Xft.dpi 192|-|192|3840x2160|both||--low-power --scale 2
Xft.dpi 288|-|288|3840x2160|both||--low-power --scale 3
Xft.dpi 168 rounds to 2|-|168|3840x2160|both||--low-power --scale 2
Xft.dpi 264 rounds to 3|-|264|3840x2160|both||--low-power --scale 3
Xft.dpi 143 rounds to 1|-|143|3840x2160|both||--low-power
Xft.dpi 144, a half, rounds up|-|144|3840x2160|both||--low-power --scale 2
Xft.dpi 192.0 with a fraction|-|192.0|3840x2160|both||--low-power --scale 2
Xft.dpi not a number|-|high|3840x2160|both||--low-power
Xft.dpi 0|-|0|3840x2160|both||--low-power
scale 3 on a screen too small for 3: 2|3||2560x1600|both||--low-power --scale 2
scale 3 on a screen too small for 2: 1|3||1920x1080|both||--low-power
Xft.dpi 288 on a screen just large enough for 2|-|288|1600x1200|both||--low-power --scale 2
a pixel too narrow for 2|2||1599x1200|both||--low-power
a pixel too low for 2|2||1600x1199|both||--low-power
no screen size (no display): 1|2|||both||--low-power
without xdpyinfo: 1|2|192|3840x2160|xrdb||--low-power
without xrdb: no dpi|-|192|3840x2160|xdpyinfo||--low-power
without xrdb, GDK_SCALE still counts|2||3840x2160|xdpyinfo||--low-power --scale 2
without either tool|2|192|3840x2160|none||--low-power
the player's --scale 1 wins|3|288|3840x2160|both|--scale 1|--low-power --scale 1
the player's --scale=3 wins|-|96|3840x2160|both|--scale=3|--low-power --scale=3
the player's --scale 2 beside --low-power|3||3840x2160|both|--low-power --scale 2|--low-power --low-power --scale 2
a wrong --scale goes to the program alone|2||3840x2160|both|--scale 7|--scale 7
a --scale without its number too|2||3840x2160|both|--scale|--scale
CASES

if [ "$failures" -gt 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "every case passed"
