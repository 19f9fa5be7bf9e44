# SPDX-License-Identifier: GPL-3.0-or-later
"""What the scenario tests (test_*.py) share: a session's test case, with the session as its
class fixture and a picture of the screen for each failure; the expectations they state; the
scenarios more than one session runs.

A scenario is a row of a table, a name and what it runs; rows() makes each a test of its
own, named as the row. Most start a fresh process of the program and end only what they
started. The programs and folders come from the environment:
  KALVORANZ_PROGRAM            the program under test (required)
  KALVORANZ_PLAIN_QT           a plain Qt window (bench/floor.cpp), to learn what Qt writes
  KALVORANZ_PROBE              the Windows build's accessibility probe (tests/windows/)
  KALVORANZ_SETUP              the Windows build's setup
  KALVORANZ_FAILURE_PICTURES   where the pictures of failures go (else a new temporary folder)
  KALVORANZ_RENEW_REFERENCES=1 writes the reference pictures anew from what the program shows
                               (and fails all the same, so that a renewal never passes unnoticed)
Run one session's tests as unittest runs them, for example
  KALVORANZ_PROGRAM=build/kalvoranz tests/outside/test_desktop.py -k "bit 7"
"""
import functools
import os
import signal
import sys
import tempfile
import time
import unittest

import layout
from display import Session
from expectations import OUTER
from program import Program, start_accessibility_client
from xtools import (RED, SILVER, WHITE, Failed, Screenshot, expect, read_picture, tool, wait_for, wait_until_equal,
                    write_picture)

REFERENCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "references")
READOUTS = ["zuletzt geschaltenes Bit", "Aktuell geschaltener Bitwert", "Aktuell geschaltener Gesamtwert",
            "Hex", "mal 1", "mal 16"]
TAB_ORDER = ["RESET", "Schließen"] + [f"Bit {n}" for n in range(7, -1, -1)]


def rows(table):
    """A class decorator: a test for each row (name, run) of the table, run(test) its body,
    "test " and the row's name its method's name, so that -k selects rows by their names."""
    def add_tests(cls):
        for name, run in table:
            def test(self, run=run):
                run(self)
            test.__name__ = test.__qualname__ = f"test {name}"
            if hasattr(cls, test.__name__):
                raise ValueError(f"two rows named '{name}'")
            setattr(cls, test.__name__, test)
        return cls
    return add_tests


def environment_path(name):
    value = os.environ.get(name)
    return os.path.abspath(value) if value else None


class SessionTest(unittest.TestCase):
    """The tests of one kind of session: SESSION, Session's arguments, set up once for the
    class. Where a test fails, the screen is saved while its program still runs (see
    PicturesOfFailures)."""

    SESSION = {}
    failureException = Failed

    @classmethod
    def setUpClass(cls):
        cls.program = environment_path("KALVORANZ_PROGRAM")
        if cls.program is None:
            raise Failed("KALVORANZ_PROGRAM names no program to test")
        cls.session = cls.enterClassContext(Session(**cls.SESSION))
        if cls.session.accessibility:
            start_accessibility_client()

    def __str__(self):
        return self._testMethodName.removeprefix("test ")

    def trainer(self, **start):
        """The program started for this test (Program's arguments), ended after it."""
        return self.started(Program(self.session, self.program, **start))

    def started(self, program):
        self.addCleanup(program.end)
        return program


def with_trainer(scenario, **start):
    """A row whose scenario acts on the program, started for it with Program's arguments."""
    return lambda test: scenario(test.trainer(**start))


class PicturesOfFailures(unittest.TextTestResult):
    """Reports as unittest's text runner does; a failing test's screen is saved first, as
    the failure is reported (before the test's clean-ups end its program), and the keys and
    the pointer's button it may have left held down are let go."""

    def addFailure(self, test, error):
        self._save_picture(test)
        super().addFailure(test, error)

    def addError(self, test, error):
        self._save_picture(test)
        super().addError(test, error)

    def _save_picture(self, test):
        if not isinstance(test, SessionTest):
            return  # the class's set-up failed: there is no screen to save
        path = os.path.join(failure_pictures(), str(test).replace(" ", "_").replace("/", "_") + ".png")
        try:
            Screenshot.save_screen(path)
            self.stream.writeln(f"\n     screenshot of the failure: {path}")
            tool("xdotool", "keyup", "space", "mouseup", "1")
        except Failed as failure:
            self.stream.writeln(f"\n     no screenshot, or keys not let go: {failure}")


class Runner(unittest.TextTestRunner):
    """unittest's text runner with pictures of failures, reporting on standard output: what
    a test run writes to standard error is a failure where it runs as an autopkgtest."""

    resultclass = PicturesOfFailures

    def __init__(self, stream=None, **options):
        super().__init__(stream=stream or sys.stdout, **options)


@functools.cache
def failure_pictures():
    """The folder of this run's failure pictures."""
    folder = environment_path("KALVORANZ_FAILURE_PICTURES") or tempfile.mkdtemp(prefix="kalvoranz-scenarios-")
    os.makedirs(folder, exist_ok=True)
    return folder


def main():
    """Runs the calling module's tests as unittest's command line does, with pictures of
    failures. Ended from outside, a session still ends the display, buses and screen reader
    it started (an Orca left running would hold up the next session of this user)."""
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    unittest.main(module="__main__", testRunner=Runner, verbosity=2)


# Expectations.

def expect_readouts(t, expected):
    """The readouts show the expected texts, which a screen reader reads, the hexadecimal one
    digit by digit ("8 0" for "80")."""
    spoken = [" ".join(text) if caption == "Hex" else text for caption, text in zip(READOUTS, expected)]
    wait_until_equal("readouts", lambda: {caption: t.readout(caption) for caption in READOUTS},
                     dict(zip(READOUTS, spoken)))


def expect_lamps(t, on_bits):
    """Every lamp as on_bits says, on the screen and, where the session has the accessibility
    bus, for a screen reader, place values too."""
    def by_bit(value):
        return {bit: value(bit) for bit in range(8)}
    wait_until_equal("lamps", t.lamps, by_bit(lambda bit: RED if bit in on_bits else SILVER))
    if t.reader is None:
        return
    wait_until_equal("lamp names", lambda: by_bit(lambda bit: t.named(f"Lampe Bit {bit}: aus").get_name()),
                     by_bit(lambda bit: f"Lampe Bit {bit}: " + ("an" if bit in on_bits else "aus")))
    wait_until_equal("place values showing",
                     lambda: by_bit(lambda bit: t.has_state(f"Stellenwert von Bit {bit}: {1 << bit}", "SHOWING")),
                     by_bit(lambda bit: bit in on_bits))


def focused(t):
    """Which of the buttons has the focus, if any."""
    return next((name for name in TAB_ORDER if t.has_state(name, "FOCUSED")), None)


def expect_focus(t, expected):
    wait_until_equal("focus", lambda: focused(t), expected)


def renewing_references():
    return os.environ.get("KALVORANZ_RENEW_REFERENCES") == "1"


def expect_reference(t, name):
    """The whole client area, pixel for pixel as the reference picture NAME.png shows it. On a
    difference, the picture seen and one marking the differing pixels in red are written to
    the folder of failure pictures."""
    shot = t.screenshot()
    reference = os.path.join(REFERENCES, name + ".png")
    if renewing_references():
        shot.save(reference)
        return
    (width, height), expected = read_picture(reference)
    if (width, height) == (shot.width, shot.height) and expected == shot.rgb:
        return
    failures = failure_pictures()
    shot.save(os.path.join(failures, name + "-seen.png"))
    if (width, height) != (shot.width, shot.height):
        raise Failed(f"{name}: {shot.width} × {shot.height} seen, {width} × {height} expected; see {failures}")
    differing = 0
    marks = bytearray(b"\xff" * len(expected))
    for i in range(0, len(expected), 3):
        if expected[i:i + 3] != shot.rgb[i:i + 3]:
            marks[i:i + 3] = b"\xff\x00\x00"
            differing += 1
    write_picture(os.path.join(failures, name + "-difference.png"), width, height, bytes(marks))
    raise Failed(f"{name}: {differing} pixels differ; see {failures}")


# Scenarios of more than one session.

def looks_like_its_reference_pictures(t, kind=""):
    """At start, and after the bits 7, 5, 3 and 1 were switched on and 5 off again by the
    pointer; kind: the build's part of the pictures' names ("wine-"), none for Linux's."""
    expect_reference(t, kind + "start")
    for bit in (7, 5, 3, 1):
        t.switch(bit, True)
    t.switch(5, False)
    expect_reference(t, kind + "after-clicks")
    if renewing_references():
        raise Failed(f"renewed the reference pictures in {REFERENCES}: look at them before you commit them")


def escape_during_a_press_resets(t):
    """Esc while a bit button is held down, by the pointer or by Space: the press ends
    without a click, and RESET runs."""
    for bit in (4, 2):
        t.switch(bit, True)
    # The pointer holds the button "7" down, moves on it, and is let go after Esc.
    x, y = t.where("Bit 7", layout.bit_button(7))
    tool("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
    t.key("Escape")
    expect_lamps(t, set())
    tool("xdotool", "mousemove", str(x + 3), str(y + 2), "mouseup", "1")
    t.switch(0, True)
    expect_lamps(t, {0})
    # Space holds the button "6" down (the click that focuses it switches bit 6 on).
    t.switch(6, True)
    tool("xdotool", "keydown", "space")
    t.key("Escape")
    expect_lamps(t, set())
    tool("xdotool", "keyup", "space")
    t.switch(0, True)
    expect_lamps(t, {0})


def a_held_button_is_drawn_sunken(t):
    """A bit button held down, by the pointer or by Space, is drawn sunken: the white highlight
    along its top and left edges gone, what it shows inside a pixel right and down; let go, it
    is raised again."""
    x, y, width, height = layout.bit_button(7)
    left, top = t.screen_point(x, y)

    def picture():
        return Screenshot((left, top, width, height))

    def highlight(shot):
        """The white pixels of the two outer rows and columns at the top and left."""
        edges = {(i, j) for i in range(width) for j in (0, 1)} | {(j, i) for i in range(height) for j in (0, 1)}
        return sum(1 for i, j in edges if shot.pixel(left + i, top + j) == WHITE)

    def inside(shot, offset):
        """The button's inside, clear of its bevel and focus frame, from a pixel offset on."""
        margin = 5
        return [shot.pixel(left + i + offset, top + j + offset)
                for j in range(margin, height - margin - 1) for i in range(margin, width - margin - 1)]

    def raised():
        shot = picture()
        return shot if highlight(shot) else None

    def held_down(by, press, release):
        before = wait_for(f"bit 7's button raised before {by}", raised)
        press()

        def sunken():
            shot = picture()
            return not highlight(shot) and inside(shot, 1) == inside(before, 0)

        def raised_again():
            shot = raised()
            return shot is not None and inside(shot, 0) == inside(before, 0)
        try:
            wait_for(f"bit 7's button drawn sunken while {by}", sunken)
        finally:
            release()
        wait_for(f"bit 7's button raised again after {by}", raised_again)

    centre_x, centre_y = t.where("Bit 7", layout.bit_button(7))
    held_down("the pointer holds it",
              lambda: tool("xdotool", "mousemove", str(centre_x), str(centre_y), "mousedown", "1"),
              lambda: tool("xdotool", "mouseup", "1"))
    expect_lamps(t, {7})
    # The click gave it the focus.
    held_down("Space holds it", lambda: tool("xdotool", "keydown", "space"),
              lambda: tool("xdotool", "keyup", "space"))
    expect_lamps(t, set())


# The readouts with one bit on: the bit, its value, the byte in decimal and hexadecimal, and
# the hexadecimal digits' values.
ONE_BIT_ON = {
    7: ["7", "128", "128", "80", "0", "8"],
    6: ["6", "64", "64", "40", "0", "4"],
    5: ["5", "32", "32", "20", "0", "2"],
    4: ["4", "16", "16", "10", "0", "1"],
    3: ["3", "8", "8", "08", "8", "0"],
    2: ["2", "4", "4", "04", "4", "0"],
    1: ["1", "2", "2", "02", "2", "0"],
    0: ["0", "1", "1", "01", "1", "0"],
}


def bit_by_pointer(bit):
    def scenario(t):
        t.switch(bit, True)
        expect_lamps(t, {bit})
        expect_readouts(t, ONE_BIT_ON[bit])
        expect_focus(t, f"Bit {bit}")
        t.switch(bit, False)
        expect_lamps(t, set())
        expect_readouts(t, [str(bit), "0", "0", "00", "0", "0"])
    return scenario


def keys_on_focused_bit(key):
    def scenario(t):
        expect_focus(t, "RESET")
        for expected in ("Schließen", "Bit 7", "Bit 6"):
            t.key("Tab")
            expect_focus(t, expected)
        t.key(key)
        expect_lamps(t, {6})
        t.key(key)
        expect_lamps(t, set())
    return scenario


def held_space_clicks_once(t):
    """Space held on a focused bit button: nothing changes while the display repeats it, and
    its release switches the bit once."""
    expect_focus(t, "RESET")
    for expected in ("Schließen", "Bit 7"):
        t.key("Tab")
        expect_focus(t, expected)
    tool("xdotool", "keydown", "space")
    try:
        end = time.monotonic() + 1.5  # many repeats after the first one's delay of 660 ms
        while time.monotonic() < end:
            expect("lamps while Space is held", t.lamps(), {bit: SILVER for bit in range(8)})
    finally:
        tool("xdotool", "keyup", "space")
    expect_lamps(t, {7})
    # Once the Tab typed after it has moved the focus, the release has had all its effect.
    t.key("Tab")
    expect_focus(t, "Bit 6")
    expect_lamps(t, {7})


def tab_order(t):
    expect_focus(t, "RESET")
    for expected in TAB_ORDER[1:] + TAB_ORDER[:1]:
        t.key("Tab")
        expect_focus(t, expected)
    for expected in reversed(TAB_ORDER):
        t.key("shift+Tab")
        expect_focus(t, expected)


def clicks_then(bits, readouts):
    def scenario(t):
        on = set()
        for bit in bits:
            on ^= {bit}
            t.switch(bit, bit in on)
        expect_lamps(t, on)
        expect_readouts(t, readouts)
    return scenario


def reset_by(action):
    def scenario(t):
        for bit in (7, 4, 0):
            t.switch(bit, True)
        expect_lamps(t, {7, 4, 0})
        if action == "click":
            t.click("RESET", layout.control("BitBtn2"))
        else:
            t.key(action)
        expect_lamps(t, set())
        expect_readouts(t, ["0"] * 6)
    return scenario


def ignored_key(key):
    def scenario(t):
        t.switch(3, True)
        expect_focus(t, "Bit 3")
        t.key(key)
        # Keys are handled in the order they come: once the Tab typed after it has moved the
        # focus, the key has had whatever effect it will have.
        t.key("Tab")
        expect_focus(t, "Bit 2")
        expect("still running", t.process.poll(), None)
        expect_lamps(t, {3})
        expect_readouts(t, ["3", "8", "8", "08", "8", "0"])
    return scenario


def ends_by(key):
    def scenario(t):
        t.key(key)
        t.expect_silent_end()
    return scenario


def opens_at_its_place(t):
    """Where the window opens, its frame included, and how it looks at first, on either
    platform (each build knows where its frame is)."""
    expect("the window, frame included", t.outer(), OUTER)
    expect("title", t.property("WM_NAME"), '"Kalvoranz"')
    x, y, width, height = t.client()
    left, top, outer_width, outer_height = OUTER
    expect("client area within the frame",
           left <= x and top <= y and x + width <= left + outer_width and y + height <= top + outer_height, True)
    expect("lamps at start", t.lamps(), {bit: SILVER for bit in range(8)})


def start_state(t):
    expect_readouts(t, ["0"] * 6)
    expect_lamps(t, set())
    expect_focus(t, "RESET")
    expect("the window's role", t.role("Kalvoranz"), t.build.WINDOW_ROLE)


# What a person does at the window, in the sessions with a window manager, on either platform.
AT_THE_WINDOW = [
    ("opens at its place", with_trainer(opens_at_its_place)),
    ("start state", with_trainer(start_state)),
    ("Enter on a focused bit button", with_trainer(keys_on_focused_bit("Return"))),
    ("Space on a focused bit button", with_trainer(keys_on_focused_bit("space"))),
    ("Space held on a focused bit button clicks once", with_trainer(held_space_clicks_once)),
    ("Tab order around all ten buttons", with_trainer(tab_order)),
    ("value 10", with_trainer(clicks_then([3, 1], ["1", "2", "10", "0A", "10", "0"]))),
    ("all bits on", with_trainer(clicks_then([7, 6, 5, 4, 3, 2, 1, 0], ["0", "1", "255", "FF", "15", "15"]))),
    ("RESET by pointer", with_trainer(reset_by("click"))),
    ("RESET by Esc", with_trainer(reset_by("Escape"))),
    ("Shift+Esc does nothing", with_trainer(ignored_key("shift+Escape"))),
    ("Ctrl+C does nothing", with_trainer(ignored_key("ctrl+c"))),
    ("c ends the program with status 0", with_trainer(ends_by("c"))),
    ("Alt+C ends the program with status 0", with_trainer(ends_by("alt+c"))),
    ("the close box ends the program with status 0", with_trainer(ends_by("alt+F4"))),
]
