#!/bin/bash
# The installed launcher's handling of the player's folder, without X: a fake
# installation whose program only records where it was started and with what
# arguments.
#   tests/install/launcher_test.sh SOURCE_DIR
# Runs the cases that need file modes as "nobody" when run as root.
set -u
src=$1
. "$src/tests/install/fake_install.sh"

# A prefix with the launcher, a program that writes its folder and arguments, and the shared files.
prefix=$tmp/prefix
fake_install "$prefix" <<'PROG'
#!/bin/sh
pwd -P > "$AKASZTOFA_STARTED"
printf '%s\n' "$@" > "$AKASZTOFA_STARTED.args"
# What the real program does with its options, in short.
for a; do
    case $a in
        --help) echo "Usage: akasztofa"; exit 0 ;;
        --version | --low-power) ;;
        *) echo "akasztofa: unknown option '$a'" >&2; exit 2 ;;
    esac
done
for a; do [ "$a" != --version ] || { echo "akasztofa 1.0.0"; exit 0; }; done
PROG
shared=$(cd "$prefix/share/akasztofa" && pwd -P)
as_nobody=()
[ "$(id -u)" = 0 ] && as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)

# run CASE_NAME HOME [as-nobody] [ARGUMENT...]: runs the launcher from $tmp/start
# with that HOME (no XDG_DATA_HOME) and those arguments; sets status, err,
# started (the program's folder, or "") and args (the program's arguments, one a line).
run() {
    case_name=$1
    rm -rf "$tmp/start" "$tmp/out/started" "$tmp/out/started.args"
    mkdir -p "$tmp/start"
    chmod 777 "$tmp/start"
    local who=()
    [ "${3:-}" = as-nobody ] && who=("${as_nobody[@]}")
    local home=$2
    shift 2
    [ $# -gt 0 ] && shift
    err=$(cd "$tmp/start" && env -u XDG_DATA_HOME HOME="$home" AKASZTOFA_STARTED="$tmp/out/started" \
        "${who[@]}" "$prefix/bin/akasztofa" "$@" 2>&1 >/dev/null)
    status=$?
    started=$(cat "$tmp/out/started" 2>/dev/null || true)
    args=$(cat "$tmp/out/started.args" 2>/dev/null || true)
    [ -z "$err" ] || echo "  $case_name: $err"
}
lines() { [ -z "$1" ] && echo 0 || printf '%s\n' "$1" | wc -l; }
mkdir "$tmp/out"
chmod 777 "$tmp/out"

# ---- Homes that are not absolute paths: refused, nothing made anywhere ----
for home in "-home" "--help" "relative/home" "."; do
    run "HOME=$home" "$home"
    [ "$status" -ne 0 ] || fail "exit status 0"
    [ -z "$started" ] || fail "the game started in $started"
    [ "$(lines "$err")" = 1 ] || fail "not one line: $err"
    case $err in akasztofa:*HOME*) ;; *) fail "no clear message: $err" ;; esac
    [ -z "$(ls -A "$tmp/start")" ] || fail "made something in the starting folder: $(ls -A "$tmp/start")"
done

home=$tmp/home
dir=$home/.local/share/akasztofa
fresh_home() { chmod -R u+w "$home" 2>/dev/null; rm -rf "$home"; mkdir -p "$home"; chmod 777 "$home"; }

# ---- Help, version, a wrong option: the program answers, no player's folder is made ----
for args in "--help" "--version" "--low-power --help" "--version --low-power" "--bogus"; do
    case_name="akasztofa $args"
    fresh_home
    out=$(cd "$tmp/start" 2>/dev/null || cd "$tmp"; env -u XDG_DATA_HOME HOME="$home" \
        AKASZTOFA_STARTED="$tmp/out/started" "$prefix/bin/akasztofa" $args 2>"$tmp/out/err")
    status=$?
    err=$(cat "$tmp/out/err")
    [ ! -e "$home/.local" ] || fail "made $(find "$home/.local" | tr '\n' ' ')"
    case $args in
        *--help*)
            [ "$status" = 0 ] && [ -z "$err" ] || fail "status $status: $err"
            # The program's usage, then the launcher's line naming the folder it would play in.
            [ "$(printf '%s\n' "$out" | head -1)" = "Usage: akasztofa" ] || fail "no usage: $out"
            case $out in *"the player's own:"*"  $dir (made at the first start)") ;;
                *) fail "the player's folder not named: $out" ;; esac ;;
        *--version*)
            [ "$status" = 0 ] && [ "$out" = "akasztofa 1.0.0" ] || fail "status $status: $out" ;;
        *)
            [ "$status" = 2 ] && [ -z "$out" ] || fail "status $status: $out"
            case $err in "akasztofa: unknown option '--bogus'") ;; *) fail "error: $err" ;; esac ;;
    esac
done

# ---- A first start: the folder, two links, the top list ----
fresh_home
run "first start" "$home"
[ "$status" = 0 ] && [ "$started" = "$dir" ] || fail "status $status, started in '$started'"
[ "$(readlink "$dir/Data")" = "$shared/Data" ] || fail "Data link: $(readlink "$dir/Data")"
[ "$(readlink "$dir/szavak.txt")" = "$shared/szavak.txt" ] || fail "szavak.txt link"
cmp -s "$dir/top.top" "$shared/top.top" || fail "no top list"
[ -z "$err" ] || fail "said something: $err"

# ---- The game idles between ticks: the launcher asks for --low-power, as make run does ----
nl='
'
for given in "" "--low-power"; do
    fresh_home
    run "the program's arguments, launcher given '$given'" "$home" - $given
    [ "$status" = 0 ] && [ "$started" = "$dir" ] || fail "status $status, started in '$started'"
    case "$nl$args$nl" in *"$nl--low-power$nl"*) ;; *) fail "no --low-power among: $args" ;; esac
    printf '%s\n' "$args" | grep -qvx -e --low-power && fail "more than --low-power: $args"
done
case_name="make run"
if command -v make >/dev/null 2>&1; then
    recipe=$(make -n -s -C "$src" run BUILD="$tmp/no-build" PLAYDIR="$tmp/no-play" 2>&1 | grep 'akasztofa"' || true)
    case $recipe in *'/akasztofa" --low-power'*) ;; *) fail "make run does not start the game with --low-power: $recipe" ;; esac
else
    echo "SKIP: $case_name: no make here"
fi

# ---- The player's own links stay; a link into an installed share folder is renewed ----
fresh_home
mkdir -p "$dir" "$tmp/mine/Data" "$tmp/old/share/akasztofa/Data"
echo "1 korte" > "$tmp/mine/szavak.txt"
ln -s "$tmp/mine/Data" "$dir/Data"
ln -s "$tmp/mine/szavak.txt" "$dir/szavak.txt"
run "the player's own links" "$home"
[ "$(readlink "$dir/Data")" = "$tmp/mine/Data" ] || fail "Data replaced: $(readlink "$dir/Data")"
[ "$(readlink "$dir/szavak.txt")" = "$tmp/mine/szavak.txt" ] || fail "szavak.txt replaced"
[ "$status" = 0 ] && [ -z "$err" ] || fail "status $status: $err"
rm "$dir/Data" "$dir/szavak.txt"
ln -s "$tmp/old/share/akasztofa/Data" "$dir/Data"
ln -s /nowhere/share/games/akasztofa/szavak.txt "$dir/szavak.txt"
run "links of an earlier installation" "$home"
[ "$(readlink "$dir/Data")" = "$shared/Data" ] || fail "Data not renewed: $(readlink "$dir/Data")"
[ "$(readlink "$dir/szavak.txt")" = "$shared/szavak.txt" ] || fail "szavak.txt not renewed"
rm "$dir/Data"
ln -s "$tmp/gone/Data" "$dir/Data"
run "a broken link" "$home"
[ "$(readlink "$dir/Data")" = "$shared/Data" ] || fail "Data not renewed: $(readlink "$dir/Data")"

# ---- A read-only player's folder: the game starts all the same ----
fresh_home
mkdir -p "$dir"
chmod 777 "$home/.local" "$home/.local/share"
ln -s "$tmp/old/share/akasztofa/Data" "$dir/Data" # stale: cannot be renewed
chmod 555 "$dir"
run "read-only folder, stale link, no top list" "$home" as-nobody
[ "$status" = 0 ] && [ "$started" = "$dir" ] || fail "status $status, started in '$started'"
[ "$(lines "$err")" -ge 1 ] || fail "no line about what could not be done"
case $err in *"rm:"* | *"ln:"* | *"cp:"* | *"mkdir:"*) fail "a raw tool error: $err" ;; esac
chmod 755 "$dir"
ln -sfn "$shared/Data" "$dir/Data"
ln -s "$shared/szavak.txt" "$dir/szavak.txt"
cp "$shared/top.top" "$dir/top.top"
chmod 555 "$dir"
run "read-only folder, everything in place" "$home" as-nobody
[ "$status" = 0 ] && [ "$started" = "$dir" ] && [ -z "$err" ] || fail "status $status, '$started': $err"

# ---- No folder can be made: one clear line ----
fresh_home
chmod 555 "$home"
run "the folder cannot be made" "$home" as-nobody
[ "$status" -ne 0 ] && [ -z "$started" ] || fail "status $status, started in '$started'"
[ "$(lines "$err")" = 1 ] || fail "not one line: $err"
case $err in akasztofa:*"$dir"*) ;; *) fail "no clear message: $err" ;; esac

# ---- The launcher's own lines in the player's language, from the program's catalogue ----
# A folder name that looks like a command is printed as it is, never run,
# with gettext.sh and with the plain English fallback (no gettext.sh on PATH).
mkdir -p "$prefix/share/locale/hu/LC_MESSAGES" "$tmp/bin"
msgfmt -o "$prefix/share/locale/hu/LC_MESSAGES/akasztofa.mo" "$src/po/hu.po"
for t in readlink mkdir cp mv rm ln cat pwd env; do ln -s "$(command -v "$t")" "$tmp/bin/$t"; done
. "$src/tools/lib/hu_locale.sh"
odd_home='/tmp/$(touch PWNED)`touch PWNED2`'
for lang in en hu; do
    for path in "$PATH" "$tmp/bin"; do
        case_name="--help in $lang, PATH=$path"
        locale_env=(LC_ALL=C)
        if [ "$lang" = hu ]; then
            if ! hu_locale "$tmp/locale" 2>"$tmp/out/locale.err"; then
                echo "SKIP: $case_name: $(cat "$tmp/out/locale.err")"
                continue
            fi
            locale_env=(LOCPATH="$tmp/locale" LC_ALL=hu_HU.UTF-8)
        fi
        out=$(cd "$tmp/start" && env -u XDG_DATA_HOME -u LANGUAGE HOME="$odd_home" PATH="$path" \
            "${locale_env[@]}" AKASZTOFA_STARTED="$tmp/out/started" "$prefix/bin/akasztofa" --help 2>&1)
        [ ! -e "$tmp/start/PWNED" ] && [ ! -e "$tmp/start/PWNED2" ] || fail "a folder's name was run"
        rm -f "$tmp/start/PWNED" "$tmp/start/PWNED2"
        if [ "$lang" = hu ] && [ "$path" = "$PATH" ]; then
            want="  $odd_home/.local/share/akasztofa (az elso inditaskor jon letre)"
        else
            want="  $odd_home/.local/share/akasztofa (made at the first start)"
        fi
        [ "$(printf '%s\n' "$out" | tail -1)" = "$want" ] || fail "last line of: $out"
    done
    case_name="HOME unset, in $lang"
    if [ "$lang" = hu ] && [ -f "$tmp/locale/hu_HU.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES" ]; then
        err=$(cd "$tmp/start" && env -u XDG_DATA_HOME -u HOME -u LANGUAGE LOCPATH="$tmp/locale" \
            LC_ALL=hu_HU.UTF-8 "$prefix/bin/akasztofa" 2>&1 >/dev/null)
        [ "$err" = "akasztofa: sem az XDG_DATA_HOME, sem a HOME nincs abszolut utvonalra allitva" ] ||
            fail "not the Hungarian line: $err"
    elif [ "$lang" = en ]; then
        err=$(cd "$tmp/start" && env -u XDG_DATA_HOME -u HOME LC_ALL=C "$prefix/bin/akasztofa" 2>&1 >/dev/null)
        [ "$err" = "akasztofa: neither XDG_DATA_HOME nor HOME is set to an absolute path" ] ||
            fail "not the English line: $err"
    fi
done

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all launcher cases passed"
