#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# screenshot.sh [SCALE]
# Makes docs/screenshot.png (docs/screenshot-scale2.png for SCALE 2) from the real program
# on a virtual display: the window's client area after the bits 7, 5, 3 and 1 were clicked
# with the pointer. Needs a build (scripts/build.sh) and what scripts/test.sh installs.
set -eu
cd "$(dirname "$0")/.."
scale="${1:-1}"
output=docs/screenshot.png
[ "$scale" = 1 ] || output="docs/screenshot-scale$scale.png"
exec /usr/bin/python3 tests/outside/harness.py picture --scale "$scale" build/kalvoranz "$output"
