#!/bin/sh
# The message catalogues' workflow (needs gettext):
#   po/messages.sh pot FILE   the marked messages of src/ and of the launcher
#                             (install/akasztofa.sh) as a template in FILE
#   po/messages.sh update     that template merged into every po/LANG.po of
#                             po/LINGUAS: new messages come in untranslated,
#                             changed ones fuzzy; then translate them by hand
set -eu
po=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$po")

pot() {
    # Sorted names and file-only locations: a moved line changes no catalogue.
    (cd "$top" && find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort | xargs xgettext --language=C++ --from-code=UTF-8 \
        --keyword=_ --keyword=N_ --add-comments=TRANSLATORS: --add-location=file --sort-by-file \
        --package-name=akasztofa --msgid-bugs-address=akasztofa@example.org -o "$1")
    sed -i "s/charset=CHARSET/charset=UTF-8/" "$1"
    # The installed launcher's own lines share the program's catalogue.
    (cd "$top" && xgettext --language=Shell --keyword=say --from-code=UTF-8 --add-location=file \
        --sort-by-file --join-existing --package-name=akasztofa \
        --msgid-bugs-address=akasztofa@example.org -o "$1" install/akasztofa.sh)
}

case ${1:-} in
    pot)
        [ -n "${2:-}" ] || { echo "usage: po/messages.sh pot FILE" >&2; exit 2; }
        case $2 in /*) out=$2 ;; *) out=$(pwd)/$2 ;; esac
        pot "$out"
        ;;
    update)
        tmp=$(mktemp)
        trap 'rm -f "$tmp"' EXIT
        pot "$tmp"
        grep -v '^#' "$po/LINGUAS" | while read -r lang; do
            [ -n "$lang" ] || continue
            msgmerge --quiet --update --backup=none --add-location=file --sort-by-file "$po/$lang.po" "$tmp"
            printf '%s.po: ' "$lang"
            msgfmt --check --statistics -o /dev/null "$po/$lang.po"
        done
        ;;
    *)
        echo "usage: po/messages.sh pot FILE | update" >&2
        exit 2
        ;;
esac
