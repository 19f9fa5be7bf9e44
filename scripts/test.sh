#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test; then builds everything again with
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer and runs every test once
# more; then cross-builds the Windows program and runs its tests under Wine. Needs no
# display: the tests that want one start their own virtual display.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

scripts/build.sh build -DBUILD_TESTING=ON
(cd build && ctest --output-on-failure --timeout 300)

scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALVORANZ_SANITIZE=ON
(cd build-sanitize && ctest --output-on-failure --timeout 900)

scripts/build.sh build-windows -DBUILD_TESTING=ON \
    -DCMAKE_TOOLCHAIN_FILE="$(pwd)/cmake/toolchains/x86_64-w64-mingw32.cmake"
(cd build-windows && ctest --output-on-failure --timeout 900)
