#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# package.sh [--reproducible]
# Builds the Debian source and binary packages in build-deb/ from the tracked files as they
# are in the work tree (a new file counts once it is added to git), and checks them as
# Debian does:
#   1. dpkg-buildpackage -us -uc with nothing installed beyond the tools every Debian package
#      is built with and the build dependencies of debian/control; the tests that need no
#      display run during the build;
#   2. lintian --pedantic: no tag that is not overridden;
#   3. hardening-check on the program: PIE, stack protector, fortify, RELRO, bind-now;
#   4. with --reproducible, a second build at another path, a year and a month later
#      (libfaketime), in another time zone and locale and with another umask, whose .deb
#      files must be byte-identical to the first build's.
# The autopkgtest runs against these packages in fresh Debian 13 and 12 roots:
# scripts/fresh-machine-check.sh.
set -eu
cd "$(dirname "$0")/.."
reproducible=false
case "${1:-}" in
"") ;;
--reproducible) reproducible=true ;;
*) echo "usage: $0 [--reproducible]" >&2; exit 2 ;;
esac
scripts/install-deps.sh package-build

out="$(pwd)/build-deb"
version="$(dpkg-parsechangelog -S Version)"
changes="kalvoranz_${version}_$(dpkg --print-architecture).changes"
# The work tree's changes to tracked files as a commit of its own; HEAD where there are none.
# The index is refreshed first: in a copied or re-owned clone, its stale file times would
# make git stash fail.
git update-index -q --refresh >/dev/null || true
tree="$(git -c user.name=package.sh -c user.email=package.sh@invalid stash create)"
[ -n "$tree" ] || tree=HEAD

# build DIR [WRAPPER...]: builds in DIR/kalvoranz-VERSION, through WRAPPER if given, leaving
# the packages in DIR; quiet unless it fails. The caller's time zone, locale and umask apply.
build() {
    dir="$1"
    shift
    mkdir -p "$dir"
    git archive --prefix="kalvoranz-$version/" "$tree" | tar -x -C "$dir"
    if ! (cd "$dir/kalvoranz-$version" && "$@" dpkg-buildpackage -us -uc) >"$dir/build.log" 2>&1; then
        cat "$dir/build.log" >&2
        echo "package.sh: dpkg-buildpackage failed in $dir" >&2
        exit 1
    fi
}

rm -rf "$out"
(umask 022 && TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8 build "$out")
grep -E '^ *[0-9]+/[0-9]+ Test|tests passed' "$out/build.log" | sed 's/^/    /'
echo "built $changes"

# Everything else needs the checking tools, installed only after the build so that they
# cannot stand in for a missing build dependency.
scripts/install-deps.sh package-check
# One source package for unstable, where new packages enter Debian, and for backports to
# Debian 13 and 12 as they are. Where the releases' lintian disagree, unstable's policy is
# declared and what the older releases need is kept; these tags say only that, and nothing
# else is accepted:
#   newer-standards-version   unstable's policy version, which an older lintian does not know;
#   package-uses-old-debhelper-compat-version   level 13, the highest that the debhelper of
#       Debian 12 and 13 has as stable (14 is in beta there);
#   redundant-rules-requires-root-no-field   Debian 12's dpkg still takes a missing field as
#       binary-targets, which needs fakeroot, no build dependency;
#   redundant-priority-optional-field   Debian 12's lintian warns where it is missing.
# Only the tags this release's lintian knows can be named to it.
accepted="$(lintian-explain-tags --list-tags | grep -x -e newer-standards-version \
    -e package-uses-old-debhelper-compat-version -e redundant-rules-requires-root-no-field \
    -e redundant-priority-optional-field | paste -s -d ,)"
lintian --pedantic -E -I --fail-on error,warning,info,pedantic --suppress-tags "$accepted" "$out/$changes"
echo "lintian: no tag but those of one source for three releases"
# Not required: control-flow and branch protection, which hardening-check finds in no
# program of Debian 12 or 13 on amd64 (Debian 13's ls, dpkg and Xvfb neither): the linker
# keeps the property only where every object has it, and the C library's start files do not.
# Debian 13's hardening-check asks for branch protection separately.
unprotected="--nocfprotection"
if hardening-check --help 2>&1 | grep -q -e --nobranchprotection; then
    unprotected="$unprotected --nobranchprotection"
fi
# shellcheck disable=SC2086 # the options are meant to split
hardening-check $unprotected "$out/kalvoranz-$version/debian/kalvoranz/usr/bin/kalvoranz"

$reproducible || exit 0
again="$out/again/at/another/path"
# libfaketime itself: its wrapper needs a writable /dev/shm, which a chroot may lack.
faketime="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/faketime/libfaketime.so.1"
(umask 002 && TZ=UTC-14 LC_ALL=C LANG=C build "$again" env LD_PRELOAD="$faketime" FAKETIME=+398d)
for deb in "$out"/*.deb; do
    if ! cmp -s "$deb" "$again/${deb##*/}"; then
        echo "package.sh: ${deb##*/} differs between two builds" >&2
        command -v diffoscope >/dev/null && diffoscope "$deb" "$again/${deb##*/}" >&2
        exit 1
    fi
done
echo "reproducible: the second build's packages are byte-identical:"
(cd "$out" && sha256sum ./*.deb) | sed 's/^/    /'
