#!/bin/sh
# Every message marked in src/ and in the launcher (install/akasztofa.sh) has
# a translation in every catalogue of po/LINGUAS, none of them fuzzy, and each
# compiles with its format strings checked against the English ones.
#   tests/po_test.sh SOURCE_DIR
set -eu
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sh "$src/po/messages.sh" pot "$work/akasztofa.pot"
ids=$(grep -c '^msgid ' "$work/akasztofa.pot")
[ "$ids" -gt 1 ] || { echo "no messages extracted from src/"; exit 1; }
grep -v '^#' "$src/po/LINGUAS" | while read -r lang; do
    [ -n "$lang" ] || continue
    msgmerge --quiet -o "$work/$lang.po" "$src/po/$lang.po" "$work/akasztofa.pot"
    stats=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$work/$lang.po" 2>&1)
    echo "$lang: $stats ($((ids - 1)) messages in src/ and the launcher)"
    case $stats in
        *untranslated* | *fuzzy* | *[Ww]arning* | *error*) exit 1 ;;
        "$((ids - 1)) translated message"*) ;;
        *) exit 1 ;;
    esac
done
