#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running or testing the program needs,
# only those missing; silent when everything is already there. Uses sudo unless root.
#   install-deps.sh build   compiler, CMake, Qt and the fonts
#   install-deps.sh test    the above plus the virtual display and input tools for tests
#   install-deps.sh bench   what bench/run.sh needs
#   install-deps.sh fresh-check   what scripts/fresh-machine-check.sh needs on this machine
#   install-deps.sh package-build the build dependencies debian/control declares, and the
#                                 tools every Debian package is built with
#   install-deps.sh package-check what scripts/package.sh checks the packages with
#   install-deps.sh autopkgtest   the runner of the package's installed tests
set -eu

build_packages="cmake g++ make qt6-base-dev qt6-qpa-plugins libfontconfig-dev libx11-dev fonts-wine fonts-liberation"
# The end-to-end suite: a desktop session of its own (window manager, D-Bus, AT-SPI),
# its client (the system Python's pyatspi), window geometry and screenshots.
test_packages="xvfb xdotool openbox dbus-daemon libglib2.0-bin at-spi2-core python3-pyatspi x11-utils imagemagick"
# The program as a Wayland client: a compositor and Qt's Wayland platform plug-in.
test_packages="$test_packages weston qt6-wayland"
# The install check: validators for the desktop files.
test_packages="$test_packages desktop-file-utils appstream file"

# The benchmark helper's libraries and the reference programs xcalc and xlogo.
bench_packages="libxdamage-dev libxtst-dev x11-apps"

case "${1:-build}" in
build) wanted="$build_packages" ;;
test) wanted="$build_packages $bench_packages $test_packages" ;;
bench) wanted="$build_packages $bench_packages xvfb xauth dbus-daemon" ;;
fresh-check) wanted="mmdebstrap xvfb xdotool python3" ;;
package-build) wanted="build-essential dpkg-dev" ;;
package-check) wanted="lintian devscripts faketime" ;;
autopkgtest) wanted="autopkgtest" ;;
*) echo "usage: $0 [build|test|bench|fresh-check|package-build|package-check|autopkgtest]" >&2; exit 2 ;;
esac

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
else
    as_root="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

missing=""
for package in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    $as_root apt-get update -qq
    # shellcheck disable=SC2086 # the package list is meant to split
    $as_root apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

# The build dependencies are read from debian/control, the one place that declares them.
cd "$(dirname "$0")/.."
if [ "${1:-}" = package-build ] && ! dpkg-checkbuilddeps >/dev/null 2>&1; then
    echo "Installing the build dependencies of debian/control"
    [ -n "$missing" ] || $as_root apt-get update -qq
    $as_root apt-get build-dep -y -qq --no-install-recommends ./ >/dev/null
fi
