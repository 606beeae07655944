# Sourced by the launcher tests, after `src` is set to the source tree:
# makes the scratch folder $tmp (removed at exit, also where a case made it
# read-only), the failure counter `failures` with fail(), and
# fake_install PREFIX, which puts the launcher in PREFIX/bin with the shared
# files it copies, and as the program a stand-in script read from standard
# input (it records what it was given).
tmp=$(mktemp -d "${TMPDIR:-/tmp}/akasztofa-launcher.XXXXXX")
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp" # "nobody" runs some cases in it
failures=0
fail() { echo "FAIL: $case_name: $*"; failures=$((failures + 1)); }

fake_install() {
    mkdir -p "$1/bin" "$1/lib/akasztofa" "$1/share/akasztofa/Data"
    cp "$src/install/akasztofa.sh" "$1/bin/akasztofa"
    cat > "$1/lib/akasztofa/akasztofa"
    chmod 755 "$1/bin/akasztofa" "$1/lib/akasztofa/akasztofa"
    echo "A 1" > "$1/share/akasztofa/top.top"
    echo "1 alma" > "$1/share/akasztofa/szavak.txt"
}
