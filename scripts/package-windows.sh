#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# package-windows.sh [--reproducible]
# Cross-builds the Windows program for x86-64 and its setup in build-windows-release/, and
# checks them: the program imports only Windows' own DLLs; with --reproducible, a second
# build in another folder must give byte-identical files. Leaves
#   build-windows-release/kalvoranz.exe                                the program alone
#   build-windows-release/packaging/windows/kalvoranz-VERSION-setup-x86_64.exe  its setup
set -eu
cd "$(dirname "$0")/.."
reproducible=false
case "${1:-}" in
"") ;;
--reproducible) reproducible=true ;;
*) echo "usage: $0 [--reproducible]" >&2; exit 2 ;;
esac
scripts/install-deps.sh windows

out=build-windows-release
scripts/build.sh "$out" windows -DBUILD_TESTING=OFF
setup="$(ls "$out"/packaging/windows/kalvoranz-*-setup-x86_64.exe)"

tests/windows/check_imports.sh "$out/kalvoranz.exe"

if $reproducible; then
    second="$(mktemp -d)"
    trap 'rm -rf "$second"' EXIT
    git ls-files -z | xargs -0 cp --parents -t "$second"
    (cd "$second" && scripts/build.sh build windows -DBUILD_TESTING=OFF)
    for file in kalvoranz.exe "packaging/windows/$(basename "$setup")"; do
        if ! cmp -s "$out/$file" "$second/build/$file"; then
            echo "$file differs between two builds" >&2
            exit 1
        fi
    done
fi
echo "$out/kalvoranz.exe"
echo "$setup"
