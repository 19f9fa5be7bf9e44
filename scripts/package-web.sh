#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# package-web.sh [--reproducible]
# Builds the trainer's web page in build-web-release/: one file, build-web-release/web/index.html,
# which holds the program, its fonts and its icons, served as it is by any web server or
# opened as a file; it asks for nothing beyond itself and stores nothing in the browser. With
# --reproducible, a second build in another folder must give the same bytes.
set -eu
cd "$(dirname "$0")/.."
reproducible=false
case "${1:-}" in
"") ;;
--reproducible) reproducible=true ;;
*) echo "usage: $0 [--reproducible]" >&2; exit 2 ;;
esac
scripts/install-deps.sh web
# Emscripten's tools run in Node.js, and find their modules where Debian's Node.js looks.
export NODE_PATH=/usr/share/nodejs

page=build-web-release/web/index.html
scripts/build.sh build-web-release web -DBUILD_TESTING=OFF
if $reproducible; then
    second="$(mktemp -d)"
    trap 'rm -rf "$second"' EXIT
    git ls-files -z | xargs -0 cp --parents -t "$second"
    (cd "$second" && scripts/build.sh build-web-release web -DBUILD_TESTING=OFF)
    if ! cmp -s "$page" "$second/$page"; then
        echo "$page differs between two builds" >&2
        exit 1
    fi
fi
echo "$page"
