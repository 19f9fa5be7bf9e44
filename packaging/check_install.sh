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

# The installed program opens its window and ends with status 0 on the letter c.
/usr/bin/python3 "$(dirname "$0")/../tests/outside/harness.py" open-and-close --own-display -- "$prefix/bin/kalvoranz"

echo "install check passed"
