#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running or testing the program needs, only
# those missing; silent when everything is already there. Uses sudo unless root.
#   install-deps.sh build         what building and running the program needs
#   install-deps.sh test          the above, what the tests need, and the Windows builds'
#                                 tools with Wine, which runs their tests (its 32-bit half
#                                 from the i386 architecture, which this enables)
#   install-deps.sh windows       what cross-building the Windows program and its setup needs
#   install-deps.sh web           what building the web page needs
#   install-deps.sh bench         what bench/run.sh needs
#   install-deps.sh fresh-check   what scripts/fresh-machine-check.sh needs on this machine
#   install-deps.sh package-build the build dependencies debian/control declares, and the
#                                 tools every Debian package is built with
#   install-deps.sh package-check what scripts/package.sh checks the packages with
#   install-deps.sh autopkgtest   the runner of the package's installed tests
# The program's own dependencies are declared once, in the Debian package: the build
# dependencies in debian/control (the fonts among them, which the tests and the running
# program need), what its installed tests need in debian/tests/control. Only what neither
# the package's build nor its tests use is named here.
set -eu
cd "$(dirname "$0")/.."

# relations FILE FIELD: the relations of FIELD in every stanza of FILE, one a line, without
# build profiles and architecture lists, and without the substitutions of the packaging
# tools ("${...}", "@"). debhelper-compat is left out: it builds the package, not the program.
relations() {
    awk -v field="$2" '
        /^[^ \t]/ { inside = (index($0, field ":") == 1); if (inside) $0 = substr($0, length(field) + 2) }
        inside { value = value "," $0 }
        END {
            count = split(value, relation, ",")
            for (i = 1; i <= count; i++) {
                r = relation[i]
                gsub(/<[^>]*>|\[[^]]*\]/, "", r)
                gsub(/^[ \t]+|[ \t]+$/, "", r)
                gsub(/[ \t]+/, " ", r)
                if (r != "" && r != "@" && r !~ /^\$\{/ && r !~ /^debhelper-compat/) print r
            }
        }' "$1"
}

# installed RELATION: whether one of the relation's alternatives ("name (>= version) | other")
# is installed, in a version that satisfies it.
installed() {
    echo "$1" | tr '|' '\n' | while read -r name operator version; do
        operator="${operator#(}"
        version="${version%)}"
        status="$(dpkg-query -W -f='${Status} ${Version}' "$name" 2>/dev/null)" || continue
        case "$status" in
        "install ok installed "*) ;;
        *) continue ;;
        esac
        if [ -z "$operator" ] || dpkg --compare-versions "${status##* }" "$operator" "$version"; then
            echo yes
            break
        fi
    done | grep -q yes
}

build_relations() {
    relations debian/control Build-Depends
    printf '%s\n' g++ make
}

# The benchmark helper's libraries and reference programs.
bench_relations() {
    printf '%s\n' libxdamage-dev libxtst-dev x11-apps
}

# The Windows program: Debian's mingw-w64 with the POSIX thread model (the default one has
# no std::mutex in GCC 12), and nsis for the setup; CMake and Python build it.
windows_relations() {
    printf '%s\n' g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix nsis cmake python3
}

# The page: Debian's Emscripten, and Python's fontTools, which makes its fonts of the faces
# the program uses.
web_relations() {
    printf '%s\n' emscripten python3-fonttools cmake fonts-wine 'fonts-liberation (>= 1:2) | fonts-liberation2'
}

test_relations() {
    build_relations
    windows_relations
    # The page, tested in Chromium over its DevTools protocol, and in WebKit, Safari's
    # engine, over WebDriver.
    web_relations
    printf '%s\n' chromium python3-websocket webkit2gtk-driver
    # The Windows builds' tests run under Wine, the 32-bit program's under its 32-bit half,
    # which is a package of the i386 architecture.
    printf '%s\n' wine wine64 wine32:i386
    relations debian/tests/control Depends
    # Not used by the package's tests: the program as a Wayland client (a compositor and Qt's
    # Wayland platform plug-in), and the benchmark helper, which the tests build.
    printf '%s\n' weston qt6-wayland
    bench_relations
}

case "${1:-build}" in
build) wanted="$(build_relations)" ;;
test) wanted="$(test_relations)" ;;
windows) wanted="$(windows_relations)" ;;
web) wanted="$(web_relations)" ;;
bench) wanted="$(build_relations; bench_relations; printf '%s\n' xvfb dbus-daemon)" ;;
fresh-check) wanted="$(printf '%s\n' mmdebstrap xvfb xdotool python3)" ;;
package-build) wanted="$(printf '%s\n' build-essential dpkg-dev)" ;;
package-check) wanted="$(printf '%s\n' lintian devscripts faketime)" ;;
autopkgtest) wanted="autopkgtest" ;;
*) echo "usage: $0 [build|test|windows|web|bench|fresh-check|package-build|package-check|autopkgtest]" >&2; exit 2 ;;
esac

if [ "$(id -u)" -eq 0 ]; then
    as_root="env"
else
    # sudo leaves the caller's environment behind, so the front end is given to it directly.
    as_root="sudo env"
fi
apt_get="$as_root DEBIAN_FRONTEND=noninteractive apt-get"

# Wine's 32-bit half needs the machine to take packages of the i386 architecture too.
if echo "$wanted" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "Enabling the i386 architecture for Wine's 32-bit half"
    $as_root dpkg --add-architecture i386
fi

missing_file="$(mktemp)"
trap 'rm -f "$missing_file"' EXIT
echo "$wanted" | sort -u | while read -r relation; do
    installed "$relation" || echo "$relation"
done >"$missing_file"
updated=false
if [ -s "$missing_file" ]; then
    echo "Installing: $(paste -s -d ' ' "$missing_file" | sed 's/ | /|/g')"
    $apt_get update -qq
    updated=true
    # One argument a relation, so that apt chooses among its alternatives and versions.
    # shellcheck disable=SC2086 # $apt_get is a command with its arguments
    tr '\n' '\0' <"$missing_file" | xargs -0 $apt_get satisfy -y -qq --no-install-recommends >/dev/null
fi

# The build dependencies of the package, as the package build resolves them.
if [ "${1:-}" = package-build ] && ! dpkg-checkbuilddeps >/dev/null 2>&1; then
    echo "Installing the build dependencies of debian/control"
    $updated || $apt_get update -qq
    $apt_get build-dep -y -qq --no-install-recommends ./ >/dev/null
fi
