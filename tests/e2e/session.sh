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

# Xvfb picks a free display and tells its number once it accepts connections.
display_fd_file="$XDG_RUNTIME_DIR/display"
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$display_fd_file" 2>/dev/null &
pids="$pids $!"
for _ in $(seq 100); do
    [ -s "$display_fd_file" ] && break
    sleep 0.05
done
DISPLAY=":$(head -n 1 "$display_fd_file")"
export DISPLAY

# The bus launcher needs DISPLAY; the registry and programs need the bus to be owned.
/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >/dev/null 2>&1 &
pids="$pids $!"
for _ in $(seq 100); do
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.a11y.Bus 2>/dev/null | grep -q true && break
    sleep 0.05
done

openbox --sm-disable >/dev/null 2>&1 &
pids="$pids $!"
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done

"$@"
