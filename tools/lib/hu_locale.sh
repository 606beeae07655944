# A Hungarian locale for the tests that check the Hungarian messages. Under
# C.UTF-8 newer C libraries (Debian 13's) ignore LANGUAGE as they do under
# plain C, and a fresh machine has no Hungarian locale generated: so the
# tests make their own from the locale sources (Debian's "locales" package)
# and run the program with LOCPATH=DIR LC_ALL=hu_HU.UTF-8.

# hu_locale DIR: makes DIR/hu_HU.UTF-8 unless it is there; 1 (with the
# reason on standard error) when it cannot be made.
hu_locale() {
    [ -f "$1/hu_HU.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES" ] && return 0
    mkdir -p "$1"
    # localedef exits 1 on mere warnings; what counts is the locale it leaves.
    localedef -i hu_HU -f UTF-8 "$1/hu_HU.UTF-8" >"$1/localedef.log" 2>&1
    [ -f "$1/hu_HU.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES" ] || {
        echo "no Hungarian locale could be made (is the \"locales\" package installed?):" >&2
        cat "$1/localedef.log" >&2
        return 1
    }
}
