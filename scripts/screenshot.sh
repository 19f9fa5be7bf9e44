#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# screenshot.sh [SCALE]
# Makes docs/screenshot.png (docs/screenshot-scale2.png for SCALE 2) from the real program
# on a virtual display: the window's client area after the bits 7, 5, 3 and 1 were clicked
# with the pointer. Needs a build (scripts/build.sh) and the packages xvfb, xauth, xdotool,
# imagemagick.
set -eu
cd "$(dirname "$0")/.."
for tool in xvfb-run xdotool import; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
scale="${1:-1}"
output=docs/screenshot.png
[ "$scale" = 1 ] || output="docs/screenshot-scale$scale.png"
export QT_SCALE_FACTOR="$scale" SCALE="$scale" OUTPUT="$output"
exec xvfb-run --auto-servernum --server-args="-screen 0 2048x1536x24" sh -c '
    set -eu
    build/kalvoranz & pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    window=$(xdotool search --sync --all --onlyvisible --pid $pid --name "^Kalvoranz\$" | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    for p in 0 2 4 6; do
        xdotool mousemove --sync $((X + (55 + 34 * p) * SCALE)) $((Y + 57 * SCALE)) click 1
    done
    xdotool mousemove 0 0
    sleep 0.5
    import -window "$window" "$OUTPUT"
'
