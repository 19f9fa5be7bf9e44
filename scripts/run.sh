#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the trainer.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
# Only the program, in a folder of its own: the tests' tools are not installed here, and
# scripts/test.sh keeps build/ configured with the tests.
scripts/build.sh build-run linux -DBUILD_TESTING=OFF
exec build-run/kalvoranz
