#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check_install.sh BUILD-DIR
# Installs the build into a temporary prefix, checks the files a desktop looks for there,
# starts the installed program on a virtual display and sees its window. The Debian
# package is built and checked by scripts/package.sh.
set -eu
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
"$(dirname "$0")/check_desktop_files.sh" "$prefix"

# The installed program opens its window and ends with status 0 on the letter c. Each wait
# may take a minute (a sanitizer build on a busy machine) and fails loudly.
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" sh -c '
    "$1" & pid=$!
    window=""
    for _ in $(seq 1200); do
        kill -0 $pid 2>/dev/null || { echo "the installed program ended before its window appeared" >&2; exit 1; }
        window=$(xdotool search --all --onlyvisible --pid $pid --name "^Kalvoranz\$" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        sleep 0.05
    done
    [ -n "$window" ] || { echo "timed out waiting for the window Kalvoranz" >&2; kill $pid; exit 1; }
    xdotool windowfocus --sync "$window" key c
    for _ in $(seq 1200); do
        kill -0 $pid 2>/dev/null || break
        sleep 0.05
    done
    kill -0 $pid 2>/dev/null && { echo "timed out waiting for the program to end after c" >&2; kill $pid; exit 1; }
    wait $pid
' check "$prefix/bin/kalvoranz"

echo "install check passed"
