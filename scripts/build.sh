#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds; quiet unless something fails.
#   build.sh                                Release build on Linux in build/
#   build.sh DIR [PRESET [CMAKE OPTION...]] a build in DIR of a configuration named in
#                                           CMakePresets.json (linux, sanitize, windows,
#                                           web, headless), with further options
set -eu
cd "$(dirname "$0")/.."
dir="${1:-build}"
preset="${2:-linux}"
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && shift
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { cmake --preset "$preset" -S . -B "$dir" "$@" && cmake --build "$dir" --parallel "$(nproc)"; } >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
