# Shared by the install and package tests (sourced by bash): messages, a
# poller, a private virtual X server, and one session of the installed game
# from start to the menu and out through the exit button.
#
# The caller sets $src (the source tree) and $tmp (a scratch folder), and
# calls stop_session (or end_session) from its exit trap.

# shellcheck source=../../tools/lib/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/xvfb.sh"
# shellcheck source=../../tools/lib/screen.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/screen.sh"
# shellcheck source=../../tools/lib/hu_locale.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/hu_locale.sh"

xvfb_pid=""
game_pid=""
display=""
status=""

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
ok() { echo "ok: $*"; }

# The option for appstreamcli validate that makes AppStream 1.0's warning about
# the missing homepage a remark: the project has no public home yet
# (debian/README.source says where a maintainer adds one). AppStream before 1.0 has no such tag.
appstream_homepage_override() {
    case "$(appstreamcli --version)" in
    *"version: 0."*) ;;
    *) echo --override=url-homepage-missing=info ;;
    esac
}

# Polls the command until it succeeds; fails after the limit in seconds.
wait_until() {
    local limit=$1 what=$2
    shift 2
    local end=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || fail "waited ${limit}s for $what"
        sleep 0.05
    done
}

# The Makefile of a `make test` run must not pass its own variables on.
mk() { env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -C "$src" --no-print-directory "$@"; }

stop_session() {
    [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}

# The EXIT trap of a test script: the session stops; $tmp goes when the
# script passed and stays for a look when it failed.
end_session() {
    local rc=$?
    stop_session
    if [ "$rc" = 0 ]; then
        rm -rf "$tmp"
    else
        echo "left for a look: $tmp" >&2
    fi
}

# A private virtual X server, larger than the game's window.
start_xvfb() {
    local rc=0
    xvfb_start "$tmp" 1024x768x24 || rc=$?
    xvfb_pid=$XVFB_PID
    [ "$rc" = 0 ] || fail "no virtual X server"
    display=$XVFB_DISPLAY
}

xdo() { DISPLAY="$display" xdotool "$@"; }

# Does the screen at (x, y) show exactly this picture?
shows() {
    local size
    size=$(identify -format '%wx%h' "$1")
    DISPLAY="$display" import -window root -depth 8 -crop "$size+$2+$3" +repage "png:$tmp/region.png" &&
        compare -metric AE "$tmp/region.png" "$1" null: 2>/dev/null
}
game_alive() {
    kill -0 "$game_pid" 2>/dev/null ||
        fail "the game ended before the menu: $(cat "$tmp/game.err")"
}
# The exit button's pictures: the tree's, or the installed ones where $pictures names them.
menu_shown() { game_alive && shows "${pictures:-$src/game/Data}/exit1.bmp" "$EXIT_X" "$EXIT_Y"; }
exit_lit() { game_alive && shows "${pictures:-$src/game/Data}/exit2.bmp" "$EXIT_X" "$EXIT_Y"; }
game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }

# play_and_exit FOLDER [NAME=VALUE...] COMMAND [ARG...]
# Starts the command in the folder on the virtual display, waits for the
# menu, leaves through the exit button and puts the exit status in $status.
play_and_exit() {
    local dir=$1
    shift
    (cd "$dir" && exec env DISPLAY="$display" "$@") >"$tmp/game.out" 2>"$tmp/game.err" &
    game_pid=$!
    wait_until 20 "the main menu" menu_shown
    xdo mousemove "$EXIT_CLICK_X" "$EXIT_CLICK_Y"
    wait_until 10 "the exit button to light up under the pointer" exit_lit
    # Held down until the game is gone: no guess at how long a click must last.
    xdo mousedown 1
    wait_until 10 "the game to end after the exit click" game_gone
    xdo mouseup 1
    status=0
    wait "$game_pid" || status=$?
    game_pid=""
}
