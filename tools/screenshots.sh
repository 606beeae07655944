#!/usr/bin/env bash
# Writes PNG screenshots of the game's main screens:
#   menu.png     the main menu
#   game.png     a game in progress (two letters found, one wrong guess)
#   win.png      the win screen on its way to white
#   toplist.png  the top list with the new result in it
#
#   tools/screenshots.sh [outdir]      (default: docs/screenshots)
#
# Builds the game and the end-to-end harness first if needed (build folder:
# $BUILD, default build-tests/, the one make test configures with the same
# options), then plays one game in a private Xvfb; each picture
# is saved only once the screen has been checked to show it.
# Needs what `make deps-test` installs (Xvfb, xdotool, ImageMagick, GoogleTest).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD:-build-tests}"
[[ $build = /* ]] || build="$repo/$build"
out="${1:-$repo/docs/screenshots}"

missing=""
for tool in cmake Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || missing="$missing $tool"
done
if [[ -n $missing ]]; then
    echo "screenshots.sh: missing:$missing (make deps-test installs them)" >&2
    exit 1
fi

cmake -S "$repo" -B "$build" -DAKASZTOFA_TESTS=ON -DAKASZTOFA_E2E=ON >/dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target akasztofa e2e_screenshots

mkdir -p "$out"
out="$(cd "$out" && pwd)"
AKASZTOFA_SCREENSHOT_DIR="$out" "$build/tests/e2e/e2e_screenshots"

for shot in menu game win toplist; do
    [[ -s $out/$shot.png ]] || { echo "screenshots.sh: $out/$shot.png was not written" >&2; exit 1; }
done
echo "screenshots in $out"
