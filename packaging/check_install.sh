#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check_install.sh BUILD-DIR
# Installs the build into a temporary prefix, validates the desktop entry and the AppStream
# metainfo, checks the icons, starts the installed program on a virtual display and sees
# its window, then builds the Debian package and checks its metadata.
set -eu
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/share/applications/kalvoranz.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/de.kalvoranz.Kalvoranz.metainfo.xml"
for size in 32 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/kalvoranz.png"
    file "$png" | grep -q "PNG image data, $size x $size" || { echo "bad icon: $png" >&2; exit 1; }
done
grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/kalvoranz.svg"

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

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb="$(ls "$work"/package/kalvoranz_*.deb)"
control="$(dpkg-deb -f "$deb" Package Section Depends)"
echo "$control"
for expected in "Package: kalvoranz" "Section: education" "fonts-wine" "fonts-liberation" "libqt6widgets6"; do
    echo "$control" | grep -q "$expected" || { echo "package metadata lacks $expected" >&2; exit 1; }
done
dpkg-deb -c "$deb" | grep -q "./usr/share/applications/kalvoranz.desktop"
echo "install check passed"
