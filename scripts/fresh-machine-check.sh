#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# fresh-machine-check.sh [--quick]
# Proves the README's commands and the Debian package on new Debian machines: minimal roots
# made with mmdebstrap, each with a clean clone of the current commit, entered with chroot,
# where a normal user who has sudo:
#   in a program root,
#   1. runs scripts/run.sh and sees from outside, on a virtual display of this machine shared
#      through /tmp/.X11-unix, that the window "Kalvoranz" appears and that c ends the
#      program with status 0;
#   2. runs scripts/run.sh again and requires it to print nothing and start the same way;
#   3. (not with --quick) runs scripts/test.sh and requires it to pass, then
#      scripts/package-windows.sh --reproducible: the Windows programs and their setups, and
#      scripts/package-web.sh --reproducible: the web page;
#   in a package root,
#   4. runs scripts/package.sh: builds the source and binary packages with only the declared
#      build dependencies installed, and checks them (lintian, hardening; not with --quick,
#      a second build byte for byte);
#   5. runs the package's autopkgtest against them: the package installed with apt as a
#      user would install it, and tested from outside.
# With --quick, on Debian 13 (stable), the release a newcomer most likely has. Otherwise on
# Debian 13 and Debian 12 (oldstable), and in unstable, where new packages enter Debian, the
# package is built, checked and tested (4, 5) too.
# On 2 cores: the quick check takes 5 to 6 minutes idle and 9 with other work running beside
# it; the whole check took 56 minutes with other work beside it.
# Needs root for mmdebstrap, mount and chroot (uses sudo otherwise) and the network access
# to Debian's mirrors that apt has. Every mount is undone and the roots removed at the end,
# whichever way the check ends.
set -eu
cd "$(dirname "$0")/.."
repository="$(pwd)"

quick=false
case "${1:-}" in
"") ;;
--quick) quick=true ;;
*) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

if [ "$(id -u)" -ne 0 ]; then
    exec sudo "$repository/scripts/fresh-machine-check.sh" "$@"
fi
# The whole check runs on a virtual display of this machine (tests/outside/display.py), shared
# with the roots through its socket.
if [ -z "${KALVORANZ_CHECK_DISPLAY:-}" ]; then
    scripts/install-deps.sh fresh-check
    # The sockets' folder, where no display has made it yet, as an X server makes it: open to
    # every user, so that the user's own virtual displays in a root can put theirs beside it.
    [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
    export KALVORANZ_CHECK_DISPLAY=1
    exec python3 tests/outside/display.py --size 1280x1024 -- "$repository/scripts/fresh-machine-check.sh" "$@"
fi

user=learner
# A fresh machine's first build installs a few hundred MiB and compiles Qt code: be patient.
first_start_limit=1800
later_start_limit=120

work="$(mktemp -d /var/tmp/kalvoranz-fresh.XXXXXX)"
root=""
started=$(date +%s)

say() {
    echo "[$(($(date +%s) - started)) s] $*"
}

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# The mount points below the work folder, deepest first.
mounts_below_work() {
    awk -v work="$work/" 'index($2, work) == 1 { print $2 }' /proc/self/mounts | sort -r
}

# Ends what still runs inside the roots, undoes every mount below them, deepest first, and
# removes them only when nothing is mounted there any more. Nothing in here may end it
# early: every command's failure is expected and handled.
cleanup() {
    status=$?
    set +e
    trap - EXIT INT TERM
    for process in /proc/[0-9]*; do
        case "$(readlink "$process/root" 2>/dev/null)" in
        "$work"/*) kill -9 "${process#/proc/}" 2>/dev/null ;;
        esac
    done
    for _ in 1 2 3; do
        for point in $(mounts_below_work); do
            umount "$point" 2>/dev/null || umount --lazy "$point" 2>/dev/null
        done
        [ -z "$(mounts_below_work)" ] && break
        sleep 1
    done
    mounted="$(mounts_below_work)"
    if [ -n "$mounted" ]; then
        echo "still mounted, $work left in place:" $mounted >&2
        status=1
    else
        rm -rf --one-file-system "$work"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM


# make_root NAME SUITE: a new minimal root of the Debian SUITE in $work/NAME, with the user
# and the clone, mounted for use; it becomes $root.
make_root() {
    root="$work/$1"
    say "making a minimal root of Debian $2 in $root"
    # No mirror named: mmdebstrap takes Debian's, with the suite's updates and security where
    # it has them. The apt variant has no useradd, which is in passwd. A mirror may serve an
    # unstable whose Release file has passed its Valid-Until date between two of its
    # updates; that root is thrown away after the check.
    release="$2"
    shift 2
    [ "$release" != unstable ] || set -- --aptopt='Acquire::Check-Valid-Until "false"'
    mmdebstrap --quiet --variant=apt --include=git,ca-certificates,sudo,passwd "$@" "$release" "$root" \
        </dev/null || fail "mmdebstrap could not make the root"

    # What an installed Debian has and the bare root lacks: its host name in /etc/hosts.
    printf '127.0.1.1\t%s\n' "$(cat "$root/etc/hostname")" >>"$root/etc/hosts"
    # A normal user, who may use sudo without a password (no one is there to type it), with
    # the runtime folder that logging in gives.
    chroot "$root" useradd --create-home --shell /bin/sh "$user"
    echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
    chmod 440 "$root/etc/sudoers.d/$user"
    home="/home/$user"
    runtime="/run/user/$(chroot "$root" id -u "$user")"
    mkdir -p "$root$runtime"
    chroot "$root" chown "$user:$user" "$runtime"
    chmod 700 "$root$runtime"
    git clone --quiet --no-local "$repository" "$root$home/kalvoranz"
    chroot "$root" chown -R "$user:$user" "$home/kalvoranz"
    say "cloned $(git -C "$repository" rev-parse --short HEAD) into $home/kalvoranz"

    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --make-rslave "$root/sys"
    mount --rbind /dev "$root/dev"
    mount --make-rslave "$root/dev"
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    # A lock file for the shared display, so that the tests inside do not pick its number: an
    # X server started with -displayfd writes none. It names a process that lives as long as
    # the display, the one that started it for this check.
    printf '%10d\n' "$PPID" >"$root/tmp/.X${DISPLAY#:}-lock"
}

# Runs a command as the user inside the root, with the environment of a login there;
# through $launcher where it is set.
launcher=""
as_user() {
    $launcher chroot "$root" /usr/sbin/runuser -u "$user" -- env -i HOME="$home" USER="$user" \
        LOGNAME="$user" SHELL=/bin/sh PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
        XDG_RUNTIME_DIR="$runtime" DISPLAY="$DISPLAY" sh -c "cd $home/kalvoranz && $*"
}

# Runs scripts/run.sh as the user, sees from outside that the window Kalvoranz appears, types
# c and requires exit status 0. $1: the label of the run, $2: how long the window may take
# to appear, in seconds. What run.sh writes goes to the run's log.
run_and_close() {
    launcher="/usr/bin/python3 tests/outside/harness.py open-and-close --limit $2 --output $work/$1.log --"
    as_user scripts/run.sh >"$work/$1.harness" 2>&1 || { cat "$work/$1.harness" "$work/$1.log" >&2; fail "$1"; }
    launcher=""
    sed "s/^/[$1] /" "$work/$1.harness"
}

# as_user_logged LABEL COMMAND: runs COMMAND as the user; its output goes to a log, shown
# whole only when it fails.
as_user_logged() {
    label="$1"
    shift
    if ! as_user "$@" </dev/null >"$work/$label.log" 2>&1; then
        cat "$work/$label.log" >&2
        fail "$label failed"
    fi
}

# program_root SUITE: the README's commands as a newcomer runs them.
program_root() {
    make_root "program-$1" "$1"
    run_and_close "$1-first-run" "$first_start_limit"
    sed 's/^/    /' "$work/$1-first-run.log"
    run_and_close "$1-second-run" "$later_start_limit"
    if [ -s "$work/$1-second-run.log" ]; then
        cat "$work/$1-second-run.log" >&2
        fail "the second run of scripts/run.sh printed something"
    fi
    say "the second run of scripts/run.sh printed nothing"

    if ! $quick; then
        say "running scripts/test.sh"
        as_user_logged "$1-test" scripts/test.sh
        grep -E 'tests passed|Test #|Installing' "$work/$1-test.log" | sed 's/^/    /'
        say "scripts/test.sh passed"
        as_user_logged "$1-package-windows" scripts/package-windows.sh --reproducible
        sed 's/^/    /' "$work/$1-package-windows.log"
        say "scripts/package-windows.sh --reproducible passed"
        as_user_logged "$1-package-web" scripts/package-web.sh --reproducible
        sed 's/^/    /' "$work/$1-package-web.log"
        say "scripts/package-web.sh --reproducible passed"
    fi
}

# package_root SUITE [autopkgtest]: the package built where nothing but its declared build
# dependencies is installed, and checked; where asked, its autopkgtest run against it.
package_root() {
    make_root "package-$1" "$1"
    say "running scripts/package.sh"
    if $quick; then
        as_user_logged "$1-package" scripts/package.sh
    else
        as_user_logged "$1-package" scripts/package.sh --reproducible
    fi
    sed 's/^/    /' "$work/$1-package.log"
    say "scripts/package.sh passed"
    [ "${2:-}" = autopkgtest ] || return 0
    say "running the autopkgtest against the packages"
    as_user_logged "$1-autopkgtest" \
        "scripts/install-deps.sh autopkgtest && sudo autopkgtest --user=$user build-deb/kalvoranz_*.changes -- null"
    grep -E '^installed-program|^[0-9]+ passed, [0-9]+ failed' "$work/$1-autopkgtest.log" | sort -u | sed 's/^/    /'
    say "the autopkgtest passed"
}

if $quick; then
    suites=trixie
else
    suites="trixie bookworm"
fi
for suite in $suites; do
    program_root "$suite"
    package_root "$suite" autopkgtest
done
$quick || package_root unstable autopkgtest
say "fresh-machine check passed"
