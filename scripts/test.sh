#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test; then builds everything again with
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer and runs every test once
# more; then cross-builds the Windows program, for x86-64 and for 32-bit x86, and runs its
# tests under Wine (the 32-bit program's under Wine's 32-bit half); then the web page,
# compiled to WebAssembly, in a headless Chromium, and the control layer's tests compiled
# alike, in pages of their own in that Chromium and on the headless back end in Node.js;
# last, the control layer alone on the headless back end, built with no toolkit at all.
# Needs no
# display: the tests that want one start their own virtual display. The configurations are
# CMakePresets.json's.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

scripts/build.sh build linux -DBUILD_TESTING=ON
(cd build && ctest --output-on-failure --timeout 300)

scripts/build.sh build-sanitize sanitize -DBUILD_TESTING=ON
(cd build-sanitize && ctest --output-on-failure --timeout 900)

scripts/build.sh build-windows windows -DBUILD_TESTING=ON
(cd build-windows && ctest --output-on-failure --timeout 900)

scripts/build.sh build-windows-i686 windows-i686 -DBUILD_TESTING=ON
(cd build-windows-i686 && ctest --output-on-failure --timeout 900)

# Emscripten's tools run in Node.js, and find their modules where Debian's Node.js looks.
NODE_PATH=/usr/share/nodejs scripts/build.sh build-web web -DBUILD_TESTING=ON
(cd build-web && ctest --output-on-failure --timeout 900)

scripts/build.sh build-headless headless -DBUILD_TESTING=ON
(cd build-headless && ctest --output-on-failure --timeout 300)
