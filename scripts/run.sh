#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the trainer.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
# Only the program: the tests' tools are not installed here.
scripts/build.sh build -DBUILD_TESTING=OFF
exec build/kalvoranz
