#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program as a Wayland client ends every time: cycles of start, bit 7 switched on with
the keyboard, c 0.3 s later, each of which must end the program with status 0.

Run inside session.sh:  session.sh wayland_cycles.py PROGRAM [CYCLES]
Weston runs in a window of the session's X display, so that xdotool's keys and screenshots
reach it; the program is its client. Needs Debian's weston and qt6-wayland.
"""
import os
import subprocess
import sys
import tempfile
import time

from suite import DEADLINE, ScenarioFailed, Screenshot, tool, wait_for, window_area

SOCKET = "wayland-kalvoranz"
BUTTON_FACE = bytes((240, 240, 240))
RED = bytes((255, 0, 0))


def pixels_of(shot, colour):
    """How many pixels of the screenshot have the colour."""
    rgb = shot.rgb
    return sum(1 for i in range(0, len(rgb), 3) if rgb[i:i + 3] == colour)


def weston_output():
    """Weston's window on the X display: its id and its area on the screen."""
    window = wait_for("weston's window", lambda: tool(
        "xdotool", "search", "--onlyvisible", "--class", "^Weston Compositor$",
        may_find_nothing=True).split("\n")[0])
    return window, window_area(window)


def cycle(program, window, area, number):
    environment = dict(os.environ, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland")
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen([program], env=environment, stdout=subprocess.DEVNULL,
                                   stderr=errors)
        try:
            # The panel alone is some 200,000 pixels of button face.
            wait_for(f"cycle {number}: the trainer's window in weston",
                     lambda: process.poll() is None and pixels_of(Screenshot(area), BUTTON_FACE) > 100000
                     or process.poll() is not None)
            if process.poll() is not None:
                raise ScenarioFailed(f"cycle {number}: the program ended early with status {process.returncode}")
            # RESET has the focus at start; two Tabs bring it to bit 7.
            tool("xdotool", "windowfocus", "--sync", window, "key", "Tab", "Tab", "Return")
            wait_for(f"cycle {number}: the lamp of bit 7 red", lambda: pixels_of(Screenshot(area), RED) > 20)
            time.sleep(0.3)
            tool("xdotool", "key", "c")
            try:
                status = process.wait(timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                raise ScenarioFailed(f"cycle {number}: the program still ran {DEADLINE:.0f} s after c") from None
            if status != 0:
                errors.seek(0)
                raise ScenarioFailed(f"cycle {number}: status {status}: {errors.read().decode(errors='replace')}")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()


def main():
    program = sys.argv[1]
    cycles = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    weston = subprocess.Popen(["weston", "--backend=x11-backend.so", f"--socket={SOCKET}",
                               "--width=1024", "--height=768", "--idle-time=0"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for("weston's socket", lambda: os.path.exists(
            os.path.join(os.environ["XDG_RUNTIME_DIR"], SOCKET)) or weston.poll() is not None)
        if weston.poll() is not None:
            raise ScenarioFailed(f"weston ended with status {weston.returncode}")
        window, area = weston_output()
        for number in range(1, cycles + 1):
            cycle(program, window, area, number)
    except ScenarioFailed as failure:
        print(f"FAIL {failure}")
        print("0 passed, 1 failed")
        return 1
    finally:
        weston.terminate()
        weston.wait()
    print(f"{cycles} passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
