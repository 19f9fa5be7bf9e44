#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds; quiet unless something fails.
#   build.sh                       Release build in build/
#   build.sh DIR [CMAKE OPTION...] a build in DIR with further options
set -eu
cd "$(dirname "$0")/.."
dir="${1:-build}"
[ $# -gt 0 ] && shift
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" && cmake --build "$dir" --parallel "$(nproc)"; } >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
