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

if [ ! -x "$program" ] || [ ! -d "$shared/Data" ]; then
    echo "akasztofa: the installation under $prefix is incomplete" >&2
    exit 1
fi

# A relative XDG_DATA_HOME is invalid and is ignored, as the XDG rules say.
case ${XDG_DATA_HOME:-} in
    /*) base=$XDG_DATA_HOME ;;
    *)
        if [ -z "${HOME:-}" ]; then
            echo "akasztofa: neither XDG_DATA_HOME nor HOME is set" >&2
            exit 1
        fi
        base=$HOME/.local/share
        ;;
esac
dir=$base/akasztofa
mkdir -p "$dir"

# Through a temporary name, so a half-copied list is never seen as the player's.
if [ ! -e "$dir/top.top" ]; then
    cp "$shared/top.top" "$dir/top.top.$$"
    mv -f "$dir/top.top.$$" "$dir/top.top"
fi

# Only a link (or nothing) is replaced: a real file or folder the player put
# there in its stead (an own word list, say) is theirs and stays.
relink() {
    if [ -L "$dir/$1" ]; then
        rm -f "$dir/$1"
    elif [ -e "$dir/$1" ]; then
        return 0
    fi
    # A second copy started at the same moment may have laid it already.
    ln -s "$2" "$dir/$1" 2>/dev/null || [ -L "$dir/$1" ]
}
relink Data "$shared/Data"
relink szavak.txt "$shared/szavak.txt"

cd "$dir"
# A desktop game should idle: sleep between ticks instead of polling.
exec "$program" --low-power "$@"
