# Sourced by the launcher tests: fake_install PREFIX SOURCE_DIR puts the
# launcher in PREFIX/bin with the shared files it copies, and as the program
# a stand-in script read from standard input (it records what it was given).
fake_install() {
    mkdir -p "$1/bin" "$1/lib/akasztofa" "$1/share/akasztofa/Data"
    cp "$2/install/akasztofa.sh" "$1/bin/akasztofa"
    cat > "$1/lib/akasztofa/akasztofa"
    chmod 755 "$1/bin/akasztofa" "$1/lib/akasztofa/akasztofa"
    echo "A 1" > "$1/share/akasztofa/top.top"
    echo "1 alma" > "$1/share/akasztofa/szavak.txt"
}
