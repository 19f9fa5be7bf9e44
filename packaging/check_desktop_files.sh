#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check_desktop_files.sh PREFIX
# Checks that an installation under PREFIX (/usr for the installed package) puts everything
# where a desktop looks for it: a valid desktop entry and AppStream metainfo, the icon in
# the hicolor theme at every size, and the manual pages in English and German.
set -eu
prefix="$1"
fail() {
    echo "check_desktop_files.sh: $*" >&2
    exit 1
}

desktop-file-validate "$prefix/share/applications/kalvoranz.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/de.kalvoranz.Kalvoranz.metainfo.xml" >/dev/null \
    || fail "the AppStream metainfo does not validate"
for size in 32 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/kalvoranz.png"
    file "$png" | grep -q "PNG image data, $size x $size" || fail "not a $size × $size PNG: $png"
done
grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/kalvoranz.svg" || fail "no scalable icon"
# Installed plain by CMake, compressed in the package.
for page in man/man1/kalvoranz.1 man/de/man1/kalvoranz.1; do
    [ -s "$prefix/share/$page" ] || [ -s "$prefix/share/$page.gz" ] || fail "no manual page share/$page"
done
