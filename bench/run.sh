#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/run.sh [--runs N] [--clicks N]
# Builds the measuring helper with the program, then compares the program's start-up,
# memory and click latency with xcalc, xlogo and (when installed) galculator on a virtual
# display of its own. Needs the packages of scripts/install-deps.sh bench.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh bench
scripts/build.sh build
exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
    python3 bench/compare.py build/bench/settle build/kalvoranz "$@"
