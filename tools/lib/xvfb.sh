# The one way the shell scripts start a private virtual X server: the bench
# scripts (sh) and the install tests (bash) source it. The end-to-end tests
# start theirs in tests/e2e/harness.cpp, which keeps the server's pid and
# display in C++.

# xvfb_start DIR SIZE [ARG...]
# Starts Xvfb with one screen of SIZE (WIDTHxHEIGHTxDEPTH) and the extra
# arguments, on a display number it picks itself (-displayfd: no clash with
# a parallel run), its log in DIR/xvfb.log. Sets XVFB_PID at once, so that
# the caller's clean-up can stop it, and XVFB_DISPLAY (":N") when the server
# is ready. If it ends or is not ready within 20 s, prints its log and
# returns 1.
xvfb_start() {
    local dir=$1 size=$2 n=0
    shift 2
    : >"$dir/display"
    Xvfb -displayfd 9 -screen 0 "$size" -nolisten tcp "$@" 9>"$dir/display" 2>"$dir/xvfb.log" &
    XVFB_PID=$!
    XVFB_DISPLAY=
    # The server writes the number once it takes clients.
    until grep -q '^[0-9][0-9]*$' "$dir/display"; do
        n=$((n + 1))
        if [ "$n" -gt 400 ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
            echo "Xvfb did not start; its log:" >&2
            cat "$dir/xvfb.log" >&2
            return 1
        fi
        sleep 0.05
    done
    XVFB_DISPLAY=:$(head -n 1 "$dir/display")
}
