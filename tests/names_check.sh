#!/bin/sh
# Keeps the naming rule of CONTRIBUTING.md: every function and global a
# header of src/ declares starts with its room's name (the file's), unless
# it is one of the design's own names listed below. Names each one that
# does not, as FILE: NAME.
#   tests/names_check.sh SOURCE_DIR
set -u
src=${1:-.}/src
[ -d "$src" ] || { echo "no folder $src"; exit 1; }
# The design's names, kept as they stand (CONTRIBUTING.md, "Names").
design=' vscreen counter counter2 menu vill szamlalo szamlalo2 menuf villam textout_hack x init_betuk init_kep ki ellenoriz szo tomb beolvas initszo kereses nyeres kiirszo play jatekmenu _ '
status=0 checked=0
for h in $(find "$src" -name '*.h' | sort); do
    room=$(basename "$h" .h)
    # Top-level declarations only (column 0): functions, and extern globals.
    names=$(sed -n \
        -e '/^\(#\|\/\/\|struct\|enum\|class\|static_assert\|constexpr\|using\|namespace\|}\|{\)/d' \
        -e 's/^extern "C" //' \
        -e 's/^extern [^;(]*[ *&]\([A-Za-z_][A-Za-z0-9_]*\)\(\[[^]]*\]\)\{0,1\}\( *{[^}]*}\)\{0,1\};.*/\1/p' \
        -e 's/^[A-Za-z_][A-Za-z0-9_:<>,*& ]*[ *&]\([A-Za-z_][A-Za-z0-9_]*\)(.*/\1/p' "$h")
    for n in $names; do
        checked=$((checked + 1))
        case "$n" in "$room" | "$room"_*) continue ;; esac
        case "$design" in *" $n "*) continue ;; esac
        echo "${h#"${1:-.}/"}: $n"
        status=1
    done
done
[ "$checked" -gt 0 ] || { echo "no declarations found under $src"; exit 1; }
[ "$status" = 0 ] && echo "all $checked names of src/ follow the rule"
exit $status
