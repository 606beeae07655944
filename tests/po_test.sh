#!/bin/sh
# Every message marked in src/ and in the launcher (install/akasztofa.sh) has
# a translation in every catalogue of po/LINGUAS, none of them fuzzy, and each
# compiles with its format strings checked against the English ones; and the
# Hungarian one uses none of the forms below that read wrong in Hungarian.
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

# Forms the Hungarian lines must not use, each with what is said instead.
# (Extended regular expressions, matched against the translations only.)
msgattrib --no-obsolete --no-wrap "$src/po/hu.po" | sed -n '/^msgstr/,/^$/p' >"$work/hu.msgstr"
wrong=0
while IFS='@' read -r form instead; do
    [ -n "$form" ] || continue
    if grep -Eq -- "$form" "$work/hu.msgstr"; then
        echo "hu: '$form' in a translation: $instead"
        grep -En -- "$form" "$work/hu.msgstr" | sed 's/^/    /'
        wrong=$((wrong + 1))
    fi
done <<'FORMS'
%dx%d-@no suffix after a number that may be any number: "az ablak (%dx%d)"
ahelyett hogy@a comma before "hogy": "ahelyett, hogy"
(^|[^-])X (hiba|kijelzo|szerver|rendszer)@X joined with a hyphen: "X-hiba", "X-kijelzo", "X-szerver", "X-rendszer"
kozonseges fajl@as GNU tools say it: "nem szabalyos fajl"
ismeretlen opcio@as GNU tools say it: "ismeretlen kapcsolo"
ugyanugy jatszik@the player plays, not the program: "ugyanugy lehet vele jatszani"
nem mondta, miert@"(ismeretlen okbol)"
sajat linkjeit"?$@a sentence with its verb: "... sajat linkjeit koveti"
FORMS
[ "$wrong" = 0 ] || exit 1
echo "hu: none of the known wrong forms"
