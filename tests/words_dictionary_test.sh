#!/bin/sh
# Every word of a word list is Hungarian: hunspell with Debian's hunspell-hu
# knows it, or one of its spellings with the accents put back (the game
# writes its words without them: "zsiraf" stands for "zsiráf", "mokus" for
# "mókus"). Exits 77 (skipped) without hunspell or the Hungarian dictionary.
#   tests/words_dictionary_test.sh [WORD_LIST]   (default: game/szavak.txt)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
list=${1:-$here/../game/szavak.txt}
dic=${HUNSPELL_HU:-/usr/share/hunspell/hu_HU}

if ! command -v hunspell >/dev/null 2>&1; then
    echo "skipped: no hunspell (Debian: apt-get install hunspell hunspell-hu)"; exit 77
fi
if [ ! -f "$dic.dic" ] || [ ! -f "$dic.aff" ]; then
    echo "skipped: no Hungarian dictionary at $dic.dic (Debian: apt-get install hunspell-hu)"; exit 77
fi
[ -r "$list" ] || { echo "cannot read $list"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The words, without the count on line 1.
tr -s ' \t\r' '\n' <"$list" | sed '1d;/^$/d' >"$work/words"
[ -s "$work/words" ] || { echo "no words in $list"; exit 1; }

# Every spelling of each word with accents: a may be á, e é, i í, o ó ö ő, u ú ü ű.
LC_ALL=C awk '
BEGIN { alt["a"] = "a á"; alt["e"] = "e é"; alt["i"] = "i í"
        alt["o"] = "o ó ö ő"; alt["u"] = "u ú ü ű" }
function spell(done, rest,    c, n, opt, k) {
    if (rest == "") { print done; return }
    c = substr(rest, 1, 1)
    if (!(c in alt)) { spell(done c, substr(rest, 2)); return }
    n = split(alt[c], opt, " ")
    for (k = 1; k <= n; k++)
        spell(done opt[k], substr(rest, 2))
}
{ spell("", $1) }' "$work/words" >"$work/spellings"

# The spellings the dictionary accepts (-G), back in the game's accent-free form.
hunspell -d "$dic" -i UTF-8 -G <"$work/spellings" |
    LC_ALL=C sed 's/á/a/g; s/é/e/g; s/í/i/g; s/ó/o/g; s/ö/o/g; s/ő/o/g; s/ú/u/g; s/ü/u/g; s/ű/u/g' | LC_ALL=C sort -u >"$work/known"
LC_ALL=C sort -u "$work/words" >"$work/sorted"
LC_ALL=C comm -23 "$work/sorted" "$work/known" >"$work/unknown"

total=$(wc -l <"$work/sorted")
if [ -s "$work/unknown" ]; then
    echo "$(wc -l <"$work/unknown") of $total words of $list are in no spelling in $dic:"
    sed 's/^/  /' "$work/unknown"
    exit 1
fi
echo "all $total words of $list known to $dic (as written or with their accents)"
