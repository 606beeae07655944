#!/bin/sh
# Prints which rooms of src/ include which: one line per room, its layer
# folder first, then the rooms whose headers its .h and .cpp include, each
# with its own folder. The drawing in docs/architecture.md is made from it.
#   tools/includes.sh [SOURCE_DIR]
set -eu
cd "${1:-.}/src"
# room name -> its folder (".", "base", "base/kozos", ...)
where() { f=$(find . -name "$1" | head -n 1); d=$(dirname "${f#./}"); [ "$d" = . ] && d=program; echo "$d"; }
for f in $(find . -name '*.h' -o -name '*.cpp' | sed 's/\.\(h\|cpp\)$//' | sort -u); do
    room=${f##*/}
    dir=$(dirname "${f#./}"); [ "$dir" = . ] && dir=program
    uses=$(cat "$f".h "$f".cpp 2>/dev/null | sed -n 's/^#include "\([^"]*\)\.h".*/\1/p' | grep -vx "$room" | sort -u |
        while read -r r; do printf ' %s/%s' "$(where "$r.h")" "$r"; done)
    echo "$dir/$room:${uses:- -}"
done
