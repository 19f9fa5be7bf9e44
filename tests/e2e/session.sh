#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# session.sh COMMAND...
# Runs COMMAND inside a private desktop session of its own: a virtual X display, the
# openbox window manager, a private D-Bus session bus and the accessibility (AT-SPI) bus,
# with a private XDG_RUNTIME_DIR. Everything it starts is ended when COMMAND ends.
set -eu

if [ -z "${KALVORANZ_IN_SESSION_BUS:-}" ]; then
    runtime="$(mktemp -d)"
    chmod 700 "$runtime"
    trap 'rm -rf "$runtime"' EXIT
    KALVORANZ_IN_SESSION_BUS=1 XDG_RUNTIME_DIR="$runtime" dbus-run-session -- "$0" "$@"
    exit $?
fi

pids=""
cleanup() {
    # shellcheck disable=SC2086 # a list of process ids
    [ -n "$pids" ] && kill $pids 2>/dev/null || true
}
trap cleanup EXIT

# wait_for WHAT PID COMMAND...: runs COMMAND until it succeeds, while process PID lives;
# fails loudly, naming WHAT, if PID ends or a minute passes. A busy machine may need long.
wait_for() {
    what="$1" pid="$2"
    shift 2
    deadline=$(($(date +%s) + 60))
    until "$@" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "session.sh: $what: the process that provides it ended" >&2
            exit 1
        fi
        if [ "$(date +%s)" -gt "$deadline" ]; then
            echo "session.sh: timed out waiting for $what" >&2
            exit 1
        fi
        sleep 0.05
    done
}

# Xvfb picks a free display and tells its number once it accepts connections.
display_fd_file="$XDG_RUNTIME_DIR/display"
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$display_fd_file" 2>/dev/null &
pids="$pids $!"
wait_for "the virtual display" $! test -s "$display_fd_file"
DISPLAY=":$(head -n 1 "$display_fd_file")"
export DISPLAY

# The bus launcher needs DISPLAY; the registry and programs need the bus to be owned.
/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >/dev/null 2>&1 &
pids="$pids $!"
a11y_bus_owned() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.a11y.Bus | grep -q true
}
wait_for "the accessibility bus" $! a11y_bus_owned

# The window manager is ready once it announces what it supports; the suite activates
# windows through _NET_ACTIVE_WINDOW.
openbox --sm-disable >/dev/null 2>&1 &
pids="$pids $!"
window_manager_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" \
        && xprop -root _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW
}
wait_for "the window manager" $! window_manager_ready

"$@"
