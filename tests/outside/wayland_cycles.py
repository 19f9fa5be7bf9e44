#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program as a Wayland client ends every time: cycles of start, bit 7 switched on with
the keyboard, c 0.3 s after its lamp turned red, each of which must end the program with
status 0.

  wayland_cycles.py PROGRAM [CYCLES] [--exit-probe LIBRARY]
With --exit-probe (tests/exit_probe.cpp, preloaded into the program), each cycle also requires
that the program ended at once after its event loop, without the teardown that can hang on
Wayland; one run on the X display first shows that the probe sees a teardown where there is one.
Weston runs in a window of a virtual X display of its own, so that xdotool's keys and
screenshots reach it; the program is its client. Needs Debian's weston and qt6-wayland.
"""
import os
import subprocess
import tempfile
import time

import layout
import xtools
from harness import open_and_close
from scenario import SessionTest, environment_path, main
from xtools import DEADLINE, Failed, Screenshot, tool, wait_for, window_area

SOCKET = "wayland-kalvoranz"
# The tests' colours as the bytes of a screenshot.
BUTTON_FACE, WHITE, SILVER, RED, BLACK = (bytes(colour) for colour in (
    xtools.BUTTON_FACE, xtools.WHITE, xtools.SILVER, xtools.RED, xtools.BLACK))


def pixels_of(shot, colour):
    """Where the screenshot has the colour: (x, y) on the screen."""
    rgb = shot.rgb
    for i in range(0, len(rgb), 3):
        if rgb[i:i + 3] == colour:
            yield shot.x + i // 3 % shot.width, shot.y + i // 3 // shot.width


def trainer_area(area):
    """The trainer's window in weston's output, (x, y) of its top left corner on the screen,
    once it is painted: the first pixel of button face, in reading order, from which the lamp
    of bit 7 is where the layout has it, silver in its white ring. None until then."""
    shot = Screenshot(area)
    (lamp_x, lamp_y), (ring_x, ring_y) = layout.lamp(7)
    for x, y in pixels_of(shot, BUTTON_FACE):
        if x + lamp_x >= shot.x + shot.width or y + lamp_y >= shot.y + shot.height:
            continue
        if bytes(shot.pixel(x + ring_x, y + ring_y)) == WHITE and bytes(shot.pixel(x + lamp_x, y + lamp_y)) == SILVER:
            return x, y
    return None


def active(x, y):
    """Whether the window at (x, y) is the active one, so that keys reach it: RESET, which
    has the focus at start, then shows its dotted focus frame and the default button's black
    frame, some 400 black pixels (fewer than 100 otherwise)."""
    left, top, width, height = layout.control("BitBtn2")
    return sum(1 for _ in pixels_of(Screenshot((x + left, y + top, width, height)), BLACK)) > 250


def probed(environment, probe, folder):
    """The environment with the exit probe preloaded, and the file it writes on a teardown."""
    if not probe:
        return environment, None
    marker = os.path.join(folder, "teardown")
    return dict(environment, LD_PRELOAD=probe, KALVORANZ_EXIT_PROBE=marker), marker


def probe_sees_a_teardown(program, probe):
    """On the X display the program ends through its teardown: the probe must say so, or its
    silence on Wayland would prove nothing."""
    with tempfile.TemporaryDirectory() as folder:
        environment, marker = probed(dict(os.environ, QT_QPA_PLATFORM="xcb"), probe, folder)
        open_and_close([program], DEADLINE, environment=environment, say=lambda line: None)
        if not os.path.exists(marker):
            raise Failed("on the X display the exit probe saw no teardown: it cannot tell")


def cycle(program, area, number, probe=None):
    # No window decorations: the surface is the client area, whose layout is looked at.
    environment = dict(os.environ, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland",
                       QT_WAYLAND_DISABLE_WINDOWDECORATION="1")
    with tempfile.TemporaryDirectory() as folder:
        environment, marker = probed(environment, probe, folder)
        run_cycle(program, area, number, environment)
        if marker and os.path.exists(marker):
            raise Failed(f"cycle {number}: the program ran its teardown after the event loop on Wayland,"
                         " which can hang there; it must end at once")


def run_cycle(program, area, number, environment):
    # Weston may still show the window of the cycle before for a moment.
    wait_for(f"cycle {number}: weston without a trainer's window", lambda: trainer_area(area) is None)
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen([program], env=environment, stdout=subprocess.DEVNULL, stderr=errors)
        try:
            def painted():
                if process.poll() is not None:
                    raise Failed(f"cycle {number}: the program ended early with status {process.returncode}")
                return trainer_area(area)
            x, y = wait_for(f"cycle {number}: the trainer's window in weston", painted)
            wait_for(f"cycle {number}: the trainer's window active (RESET's focus frame)", lambda: active(x, y))
            # RESET has the focus at start; two Tabs bring it to bit 7.
            tool("xdotool", "key", "Tab", "Tab", "Return")
            (lamp_x, lamp_y), _ = layout.lamp(7)
            lamp = (x + lamp_x, y + lamp_y, 1, 1)
            wait_for(f"cycle {number}: the lamp of bit 7 red", lambda: Screenshot(lamp).rgb == RED)
            time.sleep(0.3)
            tool("xdotool", "key", "c")
            try:
                status = process.wait(timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                raise Failed(f"cycle {number}: the program still ran {DEADLINE:.0f} s after c") from None
            if status != 0:
                errors.seek(0)
                raise Failed(f"cycle {number}: status {status}: {errors.read().decode(errors='replace')}")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()


class WaylandCycles(SessionTest):
    """The program as a client of weston, which runs in a window of the session's X display;
    KALVORANZ_WAYLAND_CYCLES cycles (30 where unset), each started anew; with the exit probe
    where KALVORANZ_EXIT_PROBE names its library. The session has a D-Bus session bus, as a
    desktop has: without one, the program's D-Bus library would start a bus of its own where it
    can (dbus-launch, of dbus-x11)."""

    SESSION = {"session_bus": True}

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.probe = environment_path("KALVORANZ_EXIT_PROBE")
        cls.cycles = int(os.environ.get("KALVORANZ_WAYLAND_CYCLES", "30"))
        socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], SOCKET)
        cls.session.helper("weston", ["weston", "--backend=x11-backend.so", f"--socket={SOCKET}",
                                      "--width=1024", "--height=768", "--idle-time=0"],
                           lambda: os.path.exists(socket))
        window = wait_for("weston's window", lambda: tool(
            "xdotool", "search", "--onlyvisible", "--class", "^Weston Compositor$",
            may_find_nothing=True).split("\n")[0])
        cls.area = window_area(window)
        # Weston gets the keyboard of the X display once, before the first cycle: giving it
        # again would take the keyboard from weston's active window for a moment (a focus out
        # and in), in which typed keys are lost.
        tool("xdotool", "windowfocus", "--sync", window)

    def test_the_exit_probe_sees_a_teardown_on_X(self):
        if not self.probe:
            self.skipTest("no exit probe (KALVORANZ_EXIT_PROBE)")
        probe_sees_a_teardown(self.program, self.probe)

    def test_every_cycle_ends_the_program(self):
        for number in range(1, self.cycles + 1):
            cycle(self.program, self.area, number, self.probe)


if __name__ == "__main__":
    main()
