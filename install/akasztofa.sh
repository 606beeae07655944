#!/bin/sh
# Starts the installed akasztofa in the player's own folder.
#
# The program reads Data/ and szavak.txt and writes top.top in its working
# directory, and the installed tree is not the player's to write. So every
# player gets ${XDG_DATA_HOME:-$HOME/.local/share}/akasztofa: top.top is
# copied there once and then belongs to the player; Data and szavak.txt are
# links to the installed ones, laid again at every start so that an upgrade
# (or a move of the installation) brings the new pictures and words.
set -eu

# The installed files are found from this script's own place, which also lets
# a DESTDIR staging tree or an unpacked package run as it is. Two layouts:
#   PREFIX/bin/akasztofa    PREFIX/lib/akasztofa/       PREFIX/share/akasztofa/
#   PREFIX/games/akasztofa  PREFIX/lib/games/akasztofa/ PREFIX/share/games/akasztofa/
# the second being Debian's place for games, which the package uses.
self=$0
if resolved=$(readlink -f "$self" 2>/dev/null) && [ -n "$resolved" ]; then
    self=$resolved
fi
case $self in
    */*) bindir=${self%/*} ;;
    *) bindir=. ;;
esac
bindir=$(cd "$bindir" && pwd -P)
prefix=$(cd "$bindir/.." && pwd -P)
case $bindir in
    */games) sub=games/ ;;
    *) sub= ;;
esac
program="$prefix/lib/${sub}akasztofa/akasztofa"
shared="$prefix/share/${sub}akasztofa"

# This launcher's own lines follow the player's language as the program's do,
# from the program's catalogue, through gettext.sh (gettext-base); without it
# they are in English. Each message is a template whose $names are filled in
# after translation, so a folder's name is never read as part of a message.
TEXTDOMAIN=akasztofa
TEXTDOMAINDIR=$prefix/share/locale
export TEXTDOMAIN TEXTDOMAINDIR
if gettext_sh=$(command -v gettext.sh 2>/dev/null) && [ -n "$gettext_sh" ]; then
    . "$gettext_sh"
else
    eval_gettext() { eval "printf '%s' \"$1\""; }
fi
# say TEMPLATE: one line of the launcher's on standard error.
say() { printf '%s\n' "$(eval_gettext "$1")" >&2; }

if [ ! -x "$program" ] || [ ! -d "$shared/Data" ]; then
    say 'akasztofa: the installation under $prefix is incomplete'
    exit 1
fi

# A relative XDG_DATA_HOME is invalid and is ignored, as the XDG rules say;
# a relative HOME (or one starting with "-") is refused like a missing one:
# the folder would depend on where the game was started from.
case ${XDG_DATA_HOME:-} in
    /*) base=$XDG_DATA_HOME ;;
    *)
        case ${HOME:-} in
            /*) base=$HOME/.local/share ;;
            *) base= ;;
        esac
        ;;
esac
dir=${base:+$base/akasztofa}

# Anything but --low-power and a --scale of 1 to 4 asks the program for its
# help, its version or an error, not a game: that leaves the player's folder
# alone, not even made.
game=true
own_scale=false
want_scale=false
for arg in "$@"; do
    if $want_scale; then
        want_scale=false
        case $arg in [1-4]) continue ;; esac
        game=false
        break
    fi
    case $arg in
        --low-power) ;;
        --scale) want_scale=true own_scale=true ;;
        --scale=[1-4]) own_scale=true ;;
        *) game=false; break ;;
    esac
done
$want_scale && game=false
if ! $game; then
    status=0
    "$program" "$@" || status=$?
    for arg in "$@"; do
        if [ "$arg" = --help ] && [ "$status" = 0 ]; then
            echo
            if [ -n "$dir" ]; then
                eval_gettext "Started by this launcher, the game's current folder is the player's own:"; echo
                eval_gettext '  $dir (made at the first start)'; echo
            else
                eval_gettext "Started by this launcher, the game's current folder is the player's own,
under XDG_DATA_HOME or HOME, neither of which is set to an absolute path."; echo
            fi
            break
        fi
    done
    exit "$status"
fi

# The window follows the desktop's scale on a high-DPI screen: GDK_SCALE when
# it is a whole number of 2 or more, else the X server's Xft.dpi divided by
# 96 and rounded to the nearest (halves up: 168 dpi gives 2, 264 gives 3),
# at most 4, and never so large that the 800x600 window, enlarged, would not
# fit the screen (xdpyinfo says its size; without it, no scale). A --scale
# of the player's own wins. xrdb and xdpyinfo may be missing: then 1.
desktop_scale() {
    n=1
    case ${GDK_SCALE:-} in
        [2-9] | [1-9][0-9]) n=$GDK_SCALE ;;
        *)
            dpi=$(xrdb -query 2>/dev/null |
                sed -n 's/^Xft\.dpi:[[:space:]]*\([0-9][0-9]*\)\(\.[0-9]*\)\{0,1\}[[:space:]]*$/\1/p' |
                head -n 1) || dpi=
            case $dpi in
                [0-9] | [0-9][0-9] | [0-9][0-9][0-9] | [0-9][0-9][0-9][0-9]) n=$(((dpi + 48) / 96)) ;;
            esac
            ;;
    esac
    [ "$n" -le 4 ] || n=4
    [ "$n" -ge 2 ] || { echo 1; return; }
    size=$(xdpyinfo 2>/dev/null |
        sed -n 's/^[[:space:]]*dimensions:[[:space:]]*\([0-9][0-9]*x[0-9][0-9]*\) pixels.*/\1/p' |
        head -n 1) || size=
    case $size in
        [0-9]*x[0-9]*) ;;
        *) echo 1; return ;;
    esac
    w=${size%x*} h=${size#*x}
    while [ "$n" -gt 1 ] && { [ $((800 * n)) -gt "$w" ] || [ $((600 * n)) -gt "$h" ]; }; do
        n=$((n - 1))
    done
    echo "$n"
}
scale=1
$own_scale || scale=$(desktop_scale)

if [ -z "$dir" ]; then
    say 'akasztofa: neither XDG_DATA_HOME nor HOME is set to an absolute path'
    exit 1
fi
if ! mkdir -p -- "$dir" 2>/dev/null && [ ! -d "$dir" ]; then
    say "akasztofa: cannot make the player's folder \$dir"
    exit 1
fi

# From here on the game starts whenever it can: a folder the player made
# read-only keeps what it has, with one line saying what could not be done.
# Through a temporary name, so a half-copied list is never seen as the player's.
if [ ! -e "$dir/top.top" ] && [ ! -L "$dir/top.top" ]; then
    if ! { cp -- "$shared/top.top" "$dir/top.top.$$" 2>/dev/null &&
        mv -f -- "$dir/top.top.$$" "$dir/top.top" 2>/dev/null; }; then
        rm -f -- "$dir/top.top.$$" 2>/dev/null || :
        say 'akasztofa: could not copy the starting top list into $dir'
    fi
fi

# Only a link that this launcher laid (into an installed share folder, this
# one or an earlier one), a broken link or nothing is replaced: a real file
# or folder, or a working link of the player's own (to their own word list,
# say), stays.
relink() {
    link=$dir/$1
    if [ -L "$link" ]; then
        target=$(readlink -- "$link") || target=
        [ "$target" != "$2" ] || return 0
        if [ -e "$link" ]; then
            case $target in
                */share/akasztofa/"$1" | */share/games/akasztofa/"$1") ;;
                *) return 0 ;;
            esac
        fi
        rm -f -- "$link" 2>/dev/null || return 1
    elif [ -e "$link" ]; then
        return 0
    fi
    # A second copy started at the same moment may have laid it already.
    ln -s -- "$2" "$link" 2>/dev/null || [ -L "$link" ]
}
fresh=true
relink Data "$shared/Data" || fresh=false
relink szavak.txt "$shared/szavak.txt" || fresh=false
$fresh || say 'akasztofa: could not refresh the links to the installed files in $dir'

cd "$dir"
# A desktop game should idle: sleep between ticks instead of polling.
if [ "$scale" -gt 1 ]; then
    exec "$program" --low-power --scale "$scale" "$@"
fi
exec "$program" --low-power "$@"
