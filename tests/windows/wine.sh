#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine for CTest, in a Wine prefix of the build's own, on a
# virtual display of its own with a window manager, so that the program's windows are made
# and shown as on a desktop (without a window manager, Wine waits up to a second for each
# window it hides to be withdrawn):
#   wine.sh PREFIX-FOLDER PROGRAM [ARGUMENT...]
# The prefix's desktop is made on that display too: Wine's programs draw with the driver of
# their desktop, and a desktop made without a display has none. Wine's server and the
# services a prefix starts end with the run, waited for, so that the next test starts its own
# on its own display; started here with their output on /dev/null, they do not hold CTest's
# pipe, which CTest waits on.
set -eu
if [ -z "${KALVORANZ_WINE_DISPLAY:-}" ]; then
    export KALVORANZ_WINE_DISPLAY=1
    exec /usr/bin/python3 "$(dirname "$0")/../outside/display.py" --window-manager -- "$0" "$@"
fi
folder="$1"
shift
export HOME="$folder/home" WINEPREFIX="$folder/prefix"
set -a
. "$(dirname "$0")/wine.env"
set +a
unset WAYLAND_DISPLAY
mkdir -p "$HOME"
# A prefix another Wine made may not start (one made before Wine's 32-bit half was
# installed has no 32-bit system): it is made anew.
if [ ! -d "$WINEPREFIX" ] || ! wineboot </dev/null >/dev/null 2>&1; then
    rm -rf "$WINEPREFIX"
    wineboot --init </dev/null >/dev/null 2>&1
fi
status=0
wine "$@" || status=$?
wineserver -w </dev/null >/dev/null 2>&1 || true
exit "$status"
