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

# The program's desktop entry: the one that starts it. Its name is the application id, which
# the AppStream component must have too.
entry="$(grep -l -x 'Exec=kalvoranz' "$prefix"/share/applications/*.desktop)" \
    || fail "no desktop entry in $prefix/share/applications starts kalvoranz"
[ "$(echo "$entry" | wc -l)" -eq 1 ] || fail "more than one desktop entry starts kalvoranz: $entry"
desktop-file-validate "$entry"
id="$(basename "$entry" .desktop)"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -s "$metainfo" ] || fail "no AppStream metainfo for the application id $id"
grep -q "<id>$id</id>" "$metainfo" || fail "the AppStream component's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "the AppStream component does not launch $id.desktop"
report="$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)" \
    || fail "the AppStream metainfo does not validate: $report"
for size in 32 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/kalvoranz.png"
    file "$png" | grep -q "PNG image data, $size x $size" || fail "not a $size × $size PNG: $png"
done
grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/kalvoranz.svg" || fail "no scalable icon"
# Installed plain by CMake, compressed in the package.
for page in man/man1/kalvoranz.1 man/de/man1/kalvoranz.1; do
    [ -s "$prefix/share/$page" ] || [ -s "$prefix/share/$page.gz" ] || fail "no manual page share/$page"
done
