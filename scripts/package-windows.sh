#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# package-windows.sh [--reproducible]
# Cross-builds the Windows program and its setup, for x86-64 in build-windows-release/ and for
# 32-bit x86 in build-windows-i686-release/, and checks them: each program imports only
# Windows' own DLLs; with --reproducible, a second build in another folder must give
# byte-identical files. Leaves, for ARCH x86_64 and i686,
#   build-windows[-i686]-release/kalvoranz.exe                                 the program alone
#   build-windows[-i686]-release/packaging/windows/kalvoranz-VERSION-setup-ARCH.exe  its setup
set -eu
cd "$(dirname "$0")/.."
reproducible=false
case "${1:-}" in
"") ;;
--reproducible) reproducible=true ;;
*) echo "usage: $0 [--reproducible]" >&2; exit 2 ;;
esac
scripts/install-deps.sh windows

if $reproducible; then
    second="$(mktemp -d)"
    trap 'rm -rf "$second"' EXIT
    git ls-files -z | xargs -0 cp --parents -t "$second"
fi
# package PRESET FOLDER ARCHITECTURE
package() {
    scripts/build.sh "$2" "$1" -DBUILD_TESTING=OFF
    setup="$(ls "$2"/packaging/windows/kalvoranz-*-setup-"$3".exe)"
    tests/windows/check_imports.sh "$2/kalvoranz.exe"
    if $reproducible; then
        (cd "$second" && scripts/build.sh "$2" "$1" -DBUILD_TESTING=OFF)
        for file in kalvoranz.exe "packaging/windows/$(basename "$setup")"; do
            if ! cmp -s "$2/$file" "$second/$2/$file"; then
                echo "$2/$file differs between two builds" >&2
                exit 1
            fi
        done
    fi
    echo "$2/kalvoranz.exe"
    echo "$setup"
}
package windows build-windows-release x86_64
package windows-i686 build-windows-i686-release i686
