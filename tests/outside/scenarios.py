#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's scenarios, driven only from outside (see harness.py). Each row of a
session's table is a name and what it runs; most start a fresh process of the program, and
each ends only what it started; a failing one leaves a screenshot.

Three kinds of session:
  bare     a virtual display of 1024 × 768 and nothing else: where the window opens without a
           window manager, its pixels against the reference pictures, starts with odd argument
           lists, environments and no display at all;
  desktop  1280 × 1024 with the openbox window manager and the accessibility bus: the frame,
           the task bar, keys and pointer as a person uses them, and what a screen reader hears;
  screen-reader  the same with the Orca screen reader running: what it says as a blind
           learner switches bits and resets the byte;
  wine     the Windows build (kalvoranz.exe) under Wine, in a fresh prefix of its own, with
           openbox: the same keys and pointer, its own reference pictures, what assistive
           technology on Windows reads (--probe), and its setup (--setup).

  scenarios.py PROGRAM [--session bare|desktop|screen-reader] [--screenshots FOLDER] [--plain-qt PROGRAM]
  scenarios.py PROGRAM.exe --session wine --probe PROBE.exe --setup SETUP.exe [--screenshots FOLDER]
(without --session: every session of the Linux build, each in a process of its own)
KALVORANZ_SCENARIOS=text runs only the scenarios whose names contain the text.
KALVORANZ_RENEW_REFERENCES=1 writes the reference pictures anew from what the program shows
(and fails all the same, so that a renewal never passes unnoticed).
"""
import argparse
import contextlib
import glob
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import layout
from harness import (DEADLINE, RED, SILVER, Failed, Program, Screenshot, Session, expect,
                     read_picture, start_accessibility_client, tool, wait_for, wait_until_equal,
                     window_area, write_picture)
from wine import WinePrefix, WineProgram

REFERENCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "references")
READOUTS = ["zuletzt geschaltenes Bit", "Aktuell geschaltener Bitwert", "Aktuell geschaltener Gesamtwert",
            "Hex", "mal 1", "mal 16"]
TAB_ORDER = ["RESET", "Schließen"] + [f"Bit {n}" for n in range(7, -1, -1)]
# Where the pictures of failures go: the folder --screenshots names.
FAILURE_PICTURES = None
# Where the window opens on an unframed display: its client area.
PLACE = (281, 114, 538, 401)


def expect_readouts(t, expected):
    wait_until_equal("readouts", lambda: {caption: t.readout(caption) for caption in READOUTS},
                     dict(zip(READOUTS, expected)))


def expect_lamps(t, on_bits):
    """Every lamp as on_bits says, on the screen and, where the session has the accessibility
    bus, for a screen reader, place values too."""
    def by_bit(value):
        return {bit: value(bit) for bit in range(8)}
    wait_until_equal("lamps", t.lamps, by_bit(lambda bit: RED if bit in on_bits else SILVER))
    if t.app is None:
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
    the run's folder of failure pictures."""
    shot = t.screenshot()
    reference = os.path.join(REFERENCES, name + ".png")
    if renewing_references():
        shot.save(reference)
        return
    (width, height), expected = read_picture(reference)
    if (width, height) == (shot.width, shot.height) and expected == shot.rgb:
        return
    failures = FAILURE_PICTURES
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


# The scenarios of a bare display: no window manager, no frame.

def opens_at_its_place(t):
    # No window manager, so no frame: the classic frame is assumed around the client area.
    expect("client area", t.client(), PLACE)
    expect("lamps at start", t.lamps(), {bit: SILVER for bit in range(8)})
    expect("the panel's right edge", t.pixel(530, 200), SILVER)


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


def messages_after_start_up(t):
    """Qt's messages are held while the display opens, and screen-reader noise is dropped;
    anything Qt says once the window is up still reaches standard error, here the pointer
    events that the logging rules of the environment ask for."""
    t.switch(7, True)
    wait_for("Qt's message about the pointer's press after start-up",
             lambda: "qt.qpa.input.events: XI2 mouse press" in t.stderr())


def the_same_window_with(arguments):
    """Whatever the arguments (or with no argument vector at all), the same window, which c
    ends silently."""
    def scenario(t):
        expect("client area", t.client(), PLACE)
        expect_reference(t, "start")
        t.key("c")
        t.expect_silent_end()
    return with_trainer(scenario, arguments=arguments)


def random_argument_lists():
    """Random lists of the toolkit's options, their values and arbitrary bytes."""
    pool = ["-style", "windows", "fusion", "-stylesheet", "-platform", "xcb", "minimal", "-platformtheme",
            "gtk3", "-reverse", "-display", ":99", "-session", "-widgetcount", "-qmljsdebugger", "-plugin",
            "-dialogs", "-nograb", "-sync", "-fontengine", "--", "-", "%s%n%x", "../../../etc/passwd"]
    generator = random.Random(20261215)
    for row in range(6):
        arguments = []
        for _ in range(generator.randint(1, 11)):
            if generator.randrange(4) == 0:
                arguments.append(bytes(generator.randint(1, 255) for _ in range(generator.randint(1, 7))))
            else:
                arguments.append(generator.choice(pool))
        yield f"random {row}", arguments


ARGUMENT_LISTS = [
    ("style", ["-style", "fusion"]),
    ("style sheet", ["-stylesheet", "/nonexistent.qss"]),
    ("reverse layout", ["-reverse"]),
    ("other platform", ["-platform", "offscreen"]),
    ("geometry", ["-geometry", "10x10+0+0", "-qwindowgeometry", "10x10+0+0"]),
    ("title and font", ["-qwindowtitle", "X", "-title", "X", "-fn", "fixed"]),
    ("help and version", ["--help", "--version", "-h"]),
    ("very long", ["A" * 100000]),
    ("thousands", ["-reverse"] * 5000),
    ("not UTF-8", [b"\xff\xfe\x80", "-style", b"\xc3\x28"]),
    ("empty strings", ["", "", "-style", ""]),
    *random_argument_lists(),
    ("no argument vector at all", None),
]


def runtime_folder(state):
    """Without a runtime folder (a root shell, su, ssh) nothing is wrong for this program, so
    it says nothing. A fault of the session's folder is the toolkit's to report, and the
    program hides none of it: it writes what a plain Qt window writes there, whatever this
    release of Qt has to say (Qt 6.4 names the wrong permissions, later releases keep quiet)."""
    def run(context):
        if state == "open to others" and not context.plain_qt:
            raise Skipped("needs a plain Qt window to compare with (--plain-qt)")
        with tempfile.TemporaryDirectory() as folder:
            os.chmod(folder, 0o755)
            variables = {"XDG_RUNTIME_DIR": None if state == "none set" else folder}
            with context.trainer(environment=variables) as t:
                t.key("c")
                expect("exit status", t.exit_code(), 0)
                expected = "" if state == "none set" else what_plain_qt_writes(context.plain_qt, folder)
                expect("what the program wrote", t.stderr(), expected)
    return run


def what_plain_qt_writes(plain_qt, folder):
    """What a plain Qt window (bench/floor.cpp) writes until its window is shown, with the
    runtime folder given."""
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen([plain_qt], env=dict(os.environ, XDG_RUNTIME_DIR=folder),
                                   stdout=subprocess.DEVNULL, stderr=errors)
        try:
            def shown():
                if process.poll() is not None:
                    raise Failed(f"the plain Qt window ended with status {process.returncode}")
                # Found by its class: it sets neither a process id nor a plain name to search by.
                return tool("xdotool", "search", "--onlyvisible", "--classname", "^floor$", may_find_nothing=True)
            wait_for("the plain Qt window", shown)
        finally:
            process.kill()
            process.wait()
        errors.seek(0)
        return errors.read().decode(errors="replace").strip()


def wayland_installed():
    return bool(glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland*.so"))


def no_display_cases():
    """(name, environment, line): where no display can be opened, one line says which one
    was asked for and why it failed. Made while the session is up: some use its display."""
    unused = 900
    while os.path.exists(f"/tmp/.X11-unix/X{unused}"):
        unused += 1
    working = os.environ["DISPLAY"]
    prefix = "kalvoranz: no display could be opened: "
    installed = wayland_installed()
    plugin_missing = "needs Qt's Wayland platform plug-in (package qt6-wayland)"
    return [
        ("an X display without a server", {"DISPLAY": f":{unused}"},
         prefix + f'the X display ":{unused}" does not answer'),
        ("a Wayland session without a compositor and without X",
         {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": "wayland-kalvoranz"},
         prefix + 'no X display is set (DISPLAY is empty), and the Wayland display "wayland-kalvoranz" '
         + ("does not answer" if installed else plugin_missing)),
        # The X display works here; the line must not blame it.
        ("QT_QPA_PLATFORM naming a platform Qt does not have", {"DISPLAY": working, "QT_QPA_PLATFORM": "bogus"},
         prefix + 'the platform "bogus" that QT_QPA_PLATFORM names is not installed'),
        # An entry's options after the colon are not part of the platform's name.
        ("QT_QPA_PLATFORM naming one with options", {"DISPLAY": working, "QT_QPA_PLATFORM": "bogus:fontengine=freetype"},
         prefix + 'the platform "bogus" that QT_QPA_PLATFORM names is not installed'),
        ("QT_QPA_PLATFORM naming Wayland, without a compositor", {"DISPLAY": working, "QT_QPA_PLATFORM": "wayland"},
         prefix + ('QT_QPA_PLATFORM names "wayland", and the Wayland display "wayland-0" does not answer'
                   if installed else f'the platform "wayland" that QT_QPA_PLATFORM names {plugin_missing}')),
    ]


def says_no_display(environment, line):
    """Where no display can be opened, one line says which one was asked for and why it
    failed, and the program ends with status 1 instead of aborting."""
    def run(context):
        variables = {name: value for name, value in os.environ.items()
                     if name not in ("QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE")}
        variables.update(environment)
        # A runtime folder of its own, so that no compositor of this machine answers.
        with tempfile.TemporaryDirectory() as runtime:
            os.chmod(runtime, 0o700)
            variables["XDG_RUNTIME_DIR"] = runtime
            try:
                result = subprocess.run([context.program], env=variables, capture_output=True, timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                raise Failed(f"the program still ran after {DEADLINE:.0f} s") from None
        expect("exit status", result.returncode, 1)
        expect("what the program wrote", result.stderr.decode(errors="replace"), line + "\n")
    return run


# The scenarios of a desktop session.

def window_size_and_place(t):
    left, right, top, bottom = t.frame_extents()
    x, y, width, height = t.client()
    expect("outer size including the frame", (width + left + right, height + top + bottom), (546, 428))
    expect("outer position", (x - left, y - top), (281, 114))


def start_state(t):
    expect_readouts(t, ["0"] * 6)
    expect_lamps(t, set())
    expect_focus(t, "RESET")
    expect("window role", t.named("Kalvoranz").get_role_name(), "frame")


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


def window_frame(t):
    """The frame a desktop window has: a sizeable border, the system menu, the minimise and
    maximise boxes and the close box, as the window manager takes them."""
    # Motif hints, where given, may only keep decorations and functions; 1 means all.
    hints = t.property("_MOTIF_WM_HINTS")
    if hints is not None:
        flags, functions, decorations = (int(v, 16) for v in hints.split(",")[:3])
        if flags & 1 and not functions & 1:
            expect("functions in the Motif hints", functions & 0x3e, 0x3e)  # resize .. close
        if flags & 2 and not decorations & 1:
            expect("decorations in the Motif hints", decorations & 0x7e, 0x7e)  # border .. maximise
    actions = wait_for("the actions the window manager allows", lambda: t.property("_NET_WM_ALLOWED_ACTIONS"))
    for action in ("MOVE", "RESIZE", "MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "CLOSE"):
        expect(f"_NET_WM_ACTION_{action} allowed", f"_NET_WM_ACTION_{action}" in actions, True)
    left, right, top, bottom = t.frame_extents()
    expect("a border on every side and a title bar", min(left, right, bottom) > 0 and top > bottom, True)


def taskbar_name(t):
    """The name a task bar groups the window under: the program file's name without its folder,
    cut at the first full stop, its first character kept and the rest in lower case."""
    expect("window class of the program as built", t.property("WM_CLASS"), '"kalvoranz", "kalvoranz"')
    with tempfile.TemporaryDirectory() as folder:
        renamed = os.path.join(folder, "KALVORANZ.Trainer")
        shutil.copy(t.path, renamed)
        with Program(t.session, renamed) as other:
            expect("class of the program as KALVORANZ.Trainer",
                   other.property("WM_CLASS").split(", ")[1], '"Kalvoranz"')


def ends_by(key):
    def scenario(t):
        t.key(key)
        t.expect_silent_end()
    return scenario


def resize_scrolls(t):
    from gi.repository import Atspi

    def visible_in_client(name):
        x, y, width, height = t.client()
        box = t.named(name).get_extents(Atspi.CoordType.SCREEN)
        return x <= box.x and box.x + box.width <= x + width and y <= box.y and box.y + box.height <= y + height

    def showing_scroll_bars():
        return [node for node in t.nodes() if node.get_role_name() == "scroll bar"
                and node.get_state_set().contains(Atspi.StateType.SHOWING)]

    readout = "Aktuell geschaltener Gesamtwert: 0"
    tool("xdotool", "windowsize", t.window, "300", "200")
    wait_for("the smaller window", lambda: t.client()[2:] == (300, 200))
    bars = wait_for("two scroll bars", lambda: len(showing_scroll_bars()) == 2 and showing_scroll_bars())
    expect(f"'{readout}' in view before scrolling", visible_in_client(readout), False)
    for bar in bars:
        bar.set_current_value(bar.get_maximum_value())
    wait_for("the readout to scroll into view", lambda: visible_in_client(readout))

    # It is painted where it now is: its digit in maroon.
    def maroon_pixels():
        box = t.named(readout).get_extents(Atspi.CoordType.SCREEN)
        shot = Screenshot()
        return sum(1 for x in range(box.x, box.x + box.width) for y in range(box.y, box.y + box.height)
                   if shot.pixel(x, y)[0] > 100 and shot.pixel(x, y)[1] < 60)
    wait_for("maroon pixels of the scrolled readout", lambda: maroon_pixels() > 10)

    tool("xdotool", "windowsize", t.window, "800", "600")
    wait_for("the larger window", lambda: t.client()[2:] == (800, 600))
    wait_for("no scroll bars", lambda: not showing_scroll_bars())
    wait_for("wide silver strips", lambda: t.pixel(700, 100) == SILVER and t.pixel(100, 550) == SILVER)


def events_heard(t, kinds, act, enough):
    """The events of these kinds a screen reader hears while act() runs and after, until
    enough(heard) holds or the deadline has passed: (kind, source's name, source's
    description, detail1) each."""
    from gi.repository import Atspi, GLib
    heard = []

    def on_event(event):
        heard.append((event.type, event.source.get_name(), event.source.get_description(), event.detail1))
    listener = Atspi.EventListener.new(on_event)
    for kind in kinds:
        listener.register(kind)
    context = GLib.MainContext.default()
    try:
        # The registry tells the program of the new listener before it answers the
        # registration, so a call to the program made after that reaches it later.
        t.app.get_child_count()
        act(lambda: context.iteration(False))
        end = time.monotonic() + DEADLINE
        while time.monotonic() < end and not enough(heard):
            context.iteration(False)
            time.sleep(0.01)
    finally:
        for kind in kinds:
            listener.deregister(kind)
    return heard


def changes_are_heard(t):
    """A screen reader is told of a switched bit without re-reading the window."""
    expected = {
        ("object:property-change:accessible-name", "Lampe Bit 5: an", "", 0),
        ("object:property-change:accessible-description", "Bit 5", "an", 0),
        ("object:property-change:accessible-name", "Aktuell geschaltener Bitwert: 32", "", 0),
    }
    heard = events_heard(t, ["object:property-change:accessible-description", "object:property-change:accessible-name"],
                         lambda pump: t.click_bit(5), lambda heard: expected <= set(heard))
    expect("events not heard", expected - set(heard), set())


def every_toggle_is_heard(t):
    """Each switch of a bit tells a screen reader that its button is checked or not, the
    third as the first."""
    def switch_three_times(pump):
        for on in (True, False, True):
            t.switch(4, on)
            pump()
    def checked(heard):
        """Whether Bit 4 was checked, event by event."""
        return [on for kind, name, _, on in heard if name == "Bit 4"]
    heard = events_heard(t, ["object:state-changed:checked"], switch_three_times,
                         lambda heard: len(checked(heard)) >= 3)
    expect("Bit 4 checked, event by event", checked(heard), [1, 0, 1])


# What a screen reader says, as a blind learner uses the program.

def says(steps):
    """steps: (what the user does, the words the screen reader must then say, in this order).
    An action is a key for xdotool, or ("click", bit); the screen reader's own keys (those of
    the keypad) are held until it has said the words. The words are those that carry the
    meaning; screen readers differ in the rest between versions. No utterance names a readout
    twice. The program says nothing on standard error meanwhile, and c ends it silently."""
    def scenario(t):
        mark = t.speech_start

        def wait_for_words(action, words):
            try:
                wait_for(f"the screen reader to say {words} after {action or 'the start'}",
                         lambda: said_in_order(t.session.speech_since(mark), words))
            except Failed as failure:
                raise Failed(f"{failure}; it said {t.session.speech_since(mark)}") from None

        # Every input waits until the screen reader has presented the window it goes to.
        wait_for_words(None, ["Kalvoranz", "RESET"])
        for action, words in steps:
            mark = t.session.speech_mark()
            if isinstance(action, tuple):
                t.click_bit(action[1])
                wait_for_words(action, words)
            elif action.startswith("KP_"):
                with t.hold(action):
                    wait_for_words(action, words)
            else:
                t.key(action)
                wait_for_words(action, words)
        said = t.session.speech_since(t.speech_start)
        expect("utterances that name a readout twice",
               [utterance for utterance in said if any(utterance.count(caption) > 1 for caption in READOUTS)], [])
        t.key("c")
        t.expect_silent_end()
    return scenario


class Utterance(str):
    """Words that are to be said as one whole utterance, nothing before or after them."""


def said_in_order(utterances, words):
    """Whether the words occur in the utterances in this order, each within one utterance (or
    as one, where it is an Utterance)."""
    position = 0
    for word in words:
        def said(utterance):
            return utterance == word if isinstance(word, Utterance) else word in utterance
        while position < len(utterances) and not said(utterances[position]):
            position += 1
        if position == len(utterances):
            return False
    return True


# The rows of each session: (name, run), run(context) with context a Runner.


def with_trainer(scenario, **start):
    """A row whose scenario acts on the program, started for it with Program's arguments."""
    def run(context):
        with context.trainer(**start) as trainer:
            scenario(trainer)
    return run


def bare_rows():
    return [
        ("opens at its place", with_trainer(opens_at_its_place)),
        ("looks like its reference pictures", with_trainer(looks_like_its_reference_pictures)),
        ("Esc during a press resets", with_trainer(escape_during_a_press_resets)),
        ("messages after start-up reach standard error",
         with_trainer(messages_after_start_up, environment={"QT_LOGGING_RULES": "qt.qpa.input.events=true"})),
        *[(f"the same window with arguments: {name}", the_same_window_with(arguments))
          for name, arguments in ARGUMENT_LISTS],
        *[(f"runtime folder: {state}", runtime_folder(state)) for state in ("none set", "open to others")],
        *[(f"without a display: {name}", says_no_display(environment, line))
          for name, environment, line in no_display_cases()],
    ]


DESKTOP = [
    ("outer size and position", with_trainer(window_size_and_place)),
    ("a sizeable frame with menu, minimise and maximise", with_trainer(window_frame)),
    ("the task-bar name", with_trainer(taskbar_name)),
    ("start state", with_trainer(start_state)),
    *[(f"bit {bit} on and off by pointer", with_trainer(bit_by_pointer(bit))) for bit in range(7, -1, -1)],
    ("Enter on a focused bit button", with_trainer(keys_on_focused_bit("Return"))),
    ("Space on a focused bit button", with_trainer(keys_on_focused_bit("space"))),
    ("Space held on a focused bit button clicks once", with_trainer(held_space_clicks_once)),
    ("Tab order around all ten buttons", with_trainer(tab_order)),
    ("value 10", with_trainer(clicks_then([3, 1], ["1", "2", "10", "0A", "10", "0"]))),
    ("all bits on", with_trainer(clicks_then([7, 6, 5, 4, 3, 2, 1, 0], ["0", "1", "255", "FF", "15", "15"]))),
    ("on then off", with_trainer(clicks_then([5, 5], ["5", "0", "0", "00", "0", "0"]))),
    ("RESET by pointer", with_trainer(reset_by("click"))),
    ("RESET by Esc", with_trainer(reset_by("Escape"))),
    ("Shift+Esc does nothing", with_trainer(ignored_key("shift+Escape"))),
    ("Ctrl+C does nothing", with_trainer(ignored_key("ctrl+c"))),
    ("c ends the program with status 0", with_trainer(ends_by("c"))),
    ("Alt+C ends the program with status 0", with_trainer(ends_by("alt+c"))),
    ("the close box ends the program with status 0", with_trainer(ends_by("alt+F4"))),
    ("resizing scrolls and widens the strips", with_trainer(resize_scrolls)),
    ("a switched bit is heard", with_trainer(changes_are_heard)),
    ("every toggle of a bit is heard", with_trainer(every_toggle_is_heard)),
]
# One run of the program: Orca 48 that saw a window close just before another one opened
# now and then keeps presenting neither that one's focus nor its changes.
SCREEN_READER = [
    ("a blind learner switches bits and resets the byte", with_trainer(says([
        # Space, Enter and the pointer switch a bit: its state and the byte are said.
        ("Tab", ["Schließen"]),
        ("Tab", ["Bit 7", "aus"]),
        ("space", ["an", "Gesamtwert 128", "Hex 80"]),
        ("space", ["aus", "Gesamtwert 0", "Hex 00"]),
        ("Tab", ["Bit 6"]),
        ("Return", ["an", "Gesamtwert 64", "Hex 40"]),
        (("click", 0), ["an", "Gesamtwert 65", "Hex 41"]),
        # RESET, by Esc and by its button (the click gave bit 0 the focus).
        ("Escape", ["aus", "Gesamtwert 0"]),
        ("Return", ["an", "Gesamtwert 1", "Hex 01"]),
        # The window read line by line (Orca's flat review, from the focused line down): each
        # readout's caption once (see says()), beside its value; each lamp with its state.
        ("KP_Up", [Utterance("Bit 7 Bit 6 Bit 5 Bit 4 Bit 3 Bit 2 Bit 1 Bit 0")]),
        ("KP_Page_Up", ["2 hoch 7"]),
        ("KP_Page_Up", ["Lampe Bit 7: aus Lampe Bit 6: aus", "Lampe Bit 1: aus Lampe Bit 0: an"]),
        ("KP_Page_Up", ["1 mal 1"]),
        ("KP_Page_Up", ["0 mal 16"]),
        ("KP_Page_Up", ["01 Hex"]),
        ("KP_Page_Up", [Utterance("zuletzt geschaltenes Bit: 0")]),
        ("KP_Page_Up", [Utterance("RESET")]),
        ("KP_Page_Up", [Utterance("Aktuell geschaltener Bitwert: 1")]),
        ("KP_Page_Up", [Utterance("Schließen")]),
        ("KP_Page_Up", [Utterance("Aktuell geschaltener Gesamtwert: 1")]),
        ("Tab", ["RESET"]),
        ("space", ["aus", "Gesamtwert 0"]),
    ]))),
]



# The scenarios of the Windows build under Wine. Wine draws the window's frame itself, so
# the X window is the whole Windows window, frame included.

def opens_at_its_place_on_windows(t):
    expect("the window, frame included", window_area(t.window), (281, 114, 546, 428))
    expect("title", t.property("WM_NAME"), '"Kalvoranz"')
    x, y, width, height = t.client()
    expect("client area within the frame", 281 < x and 114 < y and x + width < 281 + 546 and y + height < 114 + 428,
           True)
    expect("lamps at start", t.lamps(), {bit: SILVER for bit in range(8)})


def start_state_on_windows(t):
    expect_readouts(t, ["0"] * 6)
    expect_lamps(t, set())
    expect_focus(t, "RESET")
    expect("role of the window's client area", t.named("Kalvoranz").role, "client")


# What assistive technology on Windows reads at start, in the order the probe walks it:
# role | name | description | states | default action.
WINDOWS_TREE_AT_START = [
    "client | Kalvoranz |  | focusable,focused | ",
    "pane |  |  |  | ",
    "static text | zuletzt geschaltenes Bit: 0 |  | read only | ",
    "static text | Aktuell geschaltener Bitwert: 0 |  | read only | ",
    "static text | Aktuell geschaltener Gesamtwert: 0 |  | read only | ",
    "static text | Hex: 0 |  | read only | ",
    "static text | mal 1: 0 |  | read only | ",
    "static text | mal 16: 0 |  | read only | ",
    "static text | zuletzt geschaltenes Bit: |  | read only | ",
    "static text | Byte-Binär- Dezimalrechnung |  | read only | ",
    "static text | Gesetzte Bits leuchten rot |  | read only | ",
    "grouping | Gruppensteuerung |  |  | ",
    "push button | RESET |  | focusable,focused | Drücken",
    "push button | Schließen |  | focusable | Drücken",
    "static text | Begonnen am: |  | read only | ",
    "static text | 18.03.2024 |  | read only | ",
    "static text | Aktueller Arbeitsstand |  | read only | ",
    "static text | 26.03.2024 |  | read only | ",
    "static text | Hex |  | read only | ",
    "static text | mal 1 |  | read only | ",
    "static text | mal 16 |  | read only | ",
    *[f"static text | 2 hoch {bit} |  | read only | " for bit in range(7, -1, -1)],
    *[f"push button | Bit {bit} | aus | focusable | Umschalten" for bit in range(7, -1, -1)],
    *[f"graphic | Lampe Bit {bit}: aus |  |  | " for bit in range(7, -1, -1)],
    *[f"static text | Stellenwert von Bit {bit}: {value} |  | invisible,read only | "
      for bit, value in ((7, 128), (6, 64), (5, 32), (4, 16), (3, 8), (2, 4), (1, 2), (0, 1))],
    "static text | Aktuell geschaltener Bitwert: |  | read only | ",
    "static text | Aktuell geschaltener Gesamtwert: |  | read only | ",
]


def accessible_tree_on_windows(t):
    """Every object's role, name, description, states and default action, as on Linux; the
    default action of a bit button switches it, as a click does."""
    expect("the accessible tree at start", [repr(node) for node in t.tree()], WINDOWS_TREE_AT_START)
    t.press("Bit 3")
    expect_lamps(t, {3})
    expect_readouts(t, ["3", "8", "8", "08", "8", "0"])
    wait_until_equal("Bit 3 after its default action", lambda: repr(t.named("Bit 3")),
                     "push button | Bit 3 | an | checked,focusable | Umschalten")
    for name, expected in (("Lampe Bit 3: aus", "graphic | Lampe Bit 3: an |  |  | "),
                           ("Stellenwert von Bit 3: 8", "static text | Stellenwert von Bit 3: 8 |  | read only | ")):
        expect(name, repr(t.named(name)), expected)


def resize_scrolls_on_windows(t):
    """Smaller than its content, the window has scroll bars, and its content scrolls under
    them; larger, it has none and its brush shows beside the panel."""
    readout = "Aktuell geschaltener Gesamtwert: 0"

    def in_view():
        x, y, width, height = t.client()
        left, top, box_width, box_height = t.named(readout).location
        return x <= left and left + box_width <= x + width and y <= top and top + box_height <= y + height

    def resize(width, height):
        tool("xdotool", "windowsize", t.window, str(width), str(height))
        wait_for(f"the window at {width} × {height}", lambda: window_area(t.window)[2:] == (width, height))
        t.client_area = wait_until_changed("the client area", lambda: t.tree()[0].location, t.client_area)

    def page(bar_point, what):
        """Clicks the scroll bar's track at bar_point until the readout has scrolled into view
        that way, each click waiting for the readout to move."""
        for _ in range(10):
            if what():
                return
            before = t.named(readout).location
            tool("xdotool", "mousemove", *(str(v) for v in bar_point(t.client())), "click", "1")
            t.snapshot = None
            wait_until_changed(f"the readout to scroll ({what.__name__})", lambda: t.named(readout).location, before)
        raise Failed(f"{readout} did not scroll into view ({what.__name__})")

    resize(300, 200)
    expect(f"'{readout}' in view before scrolling", in_view(), False)

    def down_far_enough():
        x, y, width, height = t.client()
        top = t.named(readout).location[1]
        return y <= top and top + t.named(readout).location[3] <= y + height

    # The vertical bar is just right of the client area, the horizontal one just below it;
    # their tracks are clicked near their far ends.
    page(lambda area: (area[0] + area[2] + 8, area[1] + area[3] - 24), down_far_enough)
    page(lambda area: (area[0] + area[2] - 24, area[1] + area[3] + 8), in_view)

    # It is painted where it now is: its digit in maroon.
    def maroon_pixels():
        x, y, width, height = t.named(readout).location
        shot = Screenshot((x, y, width, height))
        return sum(1 for i in range(x, x + width) for j in range(y, y + height)
                   if shot.pixel(i, j)[0] > 100 and shot.pixel(i, j)[1] < 60)
    wait_for("maroon pixels of the scrolled readout", lambda: maroon_pixels() > 10)

    resize(800, 600)
    wait_for("the content back at its place", lambda: t.named(readout).location[:2] == (
        t.client()[0] + 248, t.client()[1] + 344))
    wait_for("wide silver strips", lambda: t.pixel(700, 100) == SILVER and t.pixel(100, 550) == SILVER)


def wait_until_changed(what, probe, before):
    """Polls probe() until it returns something other than before; that value."""
    return wait_for(what, lambda: (value := probe()) != before and value)


def the_same_windows_window_with(arguments):
    """Whatever the arguments, the same window, which c ends silently."""
    def scenario(t):
        expect("the window, frame included", window_area(t.window), (281, 114, 546, 428))
        expect_reference(t, "wine-start")
        t.key("c")
        t.expect_silent_end()
    return with_trainer(scenario, arguments=arguments)


UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvoranz"
START_MENU_ENTRY = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Kalvoranz.lnk"
INSTALLED = r"C:\Program Files\Kalvoranz"


def setup_installs_and_uninstalls(context):
    """The setup, silently: the program in Program Files, an entry in the Start menu and one
    in the list of installed apps; the installed program runs; the uninstaller, silently,
    leaves nothing of what the setup installed."""
    if not context.setup:
        raise Skipped("needs the setup (--setup)")
    prefix = context.prefix
    prefix.run("the setup", "wine", context.setup, "/S")
    folder = prefix.path(INSTALLED)
    expect("installed files", sorted(os.listdir(folder)), ["kalvoranz.exe", "uninstall.exe"])
    expect("the Start-menu entry", os.path.isfile(prefix.path(START_MENU_ENTRY)), True)
    entry = prefix.run("the installed apps' entry", "wine", "reg", "query", UNINSTALL_KEY)
    for value in ("DisplayName    REG_SZ    Kalvoranz", "DisplayVersion    REG_SZ    1.0.0",
                  f'UninstallString    REG_SZ    "{INSTALLED}\\uninstall.exe"'):
        expect(f"'{value}' in the installed apps' entry", value in entry, True)
    with context.trainer(path=INSTALLED + r"\kalvoranz.exe") as t:
        t.switch(0, True)
        t.key("c")
        t.expect_silent_end()
    prefix.run("the uninstaller", "wine", INSTALLED + r"\uninstall.exe", "/S")
    # The uninstaller runs on from a copy of itself, which removes the folder.
    wait_for("the installed folder to be removed", lambda: not os.path.exists(folder))
    expect("the Start-menu entry after uninstalling", os.path.exists(prefix.path(START_MENU_ENTRY)), False)
    try:
        prefix.run("the installed apps' entry after uninstalling", "wine", "reg", "query", UNINSTALL_KEY)
        raise Failed("the installed apps' entry is still there after uninstalling")
    except Failed as failure:
        if "still there" in str(failure):
            raise


WINE = [
    ("opens at its place", with_trainer(opens_at_its_place_on_windows)),
    ("looks like its reference pictures",
     with_trainer(lambda t: looks_like_its_reference_pictures(t, "wine-"))),
    ("start state", with_trainer(start_state_on_windows)),
    ("the accessible tree", with_trainer(accessible_tree_on_windows)),
    *[(f"bit {bit} on and off by pointer", with_trainer(bit_by_pointer(bit))) for bit in (7, 4, 0)],
    ("Enter on a focused bit button", with_trainer(keys_on_focused_bit("Return"))),
    ("Space on a focused bit button", with_trainer(keys_on_focused_bit("space"))),
    ("Space held on a focused bit button clicks once", with_trainer(held_space_clicks_once)),
    ("Esc during a press resets", with_trainer(escape_during_a_press_resets)),
    ("Tab order around all ten buttons", with_trainer(tab_order)),
    ("value 10", with_trainer(clicks_then([3, 1], ["1", "2", "10", "0A", "10", "0"]))),
    ("all bits on", with_trainer(clicks_then([7, 6, 5, 4, 3, 2, 1, 0], ["0", "1", "255", "FF", "15", "15"]))),
    ("RESET by pointer", with_trainer(reset_by("click"))),
    ("RESET by Esc", with_trainer(reset_by("Escape"))),
    ("Shift+Esc does nothing", with_trainer(ignored_key("shift+Escape"))),
    ("Ctrl+C does nothing", with_trainer(ignored_key("ctrl+c"))),
    ("c ends the program with status 0", with_trainer(ends_by("c"))),
    ("C ends the program with status 0", with_trainer(ends_by("shift+c"))),
    ("Alt+C ends the program with status 0", with_trainer(ends_by("alt+c"))),
    ("the close box ends the program with status 0", with_trainer(ends_by("alt+F4"))),
    ("resizing scrolls and widens the strips", with_trainer(resize_scrolls_on_windows)),
    *[(f"the same window with arguments: {name}", the_same_windows_window_with(arguments))
      for name, arguments in (("options", ["--help", "-platform", "offscreen", "/S"]),
                              ("very long", ["A" * 30000]))],
    ("the setup installs and uninstalls", setup_installs_and_uninstalls),
]


class Skipped(Exception):
    """A row that cannot run with what this run was given."""


class Runner:
    """Runs a session's rows one after the other; a row's failure is reported with a
    screenshot and does not stop the others."""

    def __init__(self, session, program, screenshots, plain_qt=None, prefix=None, probe=None, setup=None):
        self.session = session
        self.program = program
        self.plain_qt = plain_qt
        self.prefix = prefix
        self.probe = probe
        self.setup = setup
        self.screenshots = screenshots
        self.only = os.environ.get("KALVORANZ_SCENARIOS", "")
        self.passed = self.failed = 0

    def run(self, name, row):
        if self.only not in name:
            return
        started = time.monotonic()
        self.picture = None
        self.picture_path = os.path.join(self.screenshots, name.replace(" ", "_").replace("/", "_") + ".png")
        try:
            row(self)
            self.passed += 1
            print(f"PASS {name} ({time.monotonic() - started:.1f} s)", flush=True)
        except Skipped as reason:
            print(f"SKIP {name}: {reason}", flush=True)
        except Exception as error:  # a row's failure must not stop the others
            self.failed += 1
            self.save_failure_picture()
            print(f"FAIL {name}: {error}\n     screenshot: {self.picture}", flush=True)
            # It may have left a key or the pointer's button held down. Where that cannot be
            # undone, the next rows say so themselves; the run goes on.
            try:
                tool("xdotool", "keyup", "space", "mouseup", "1")
            except Failed as cleanup:
                print(f"     releasing Space and the button failed: {cleanup}", flush=True)

    @contextlib.contextmanager
    def trainer(self, path=None, **start):
        """The program started for the running row (Program's arguments), the one under test
        unless path names another; where the row fails while it runs, the failure's picture is
        taken before it is ended."""
        path = path or self.program
        if self.prefix:
            started = WineProgram(self.session, self.prefix, path, self.probe, **start)
        else:
            started = Program(self.session, path, **start)
        with started as trainer:
            try:
                yield trainer
            except Exception:
                self.save_failure_picture()
                raise

    def save_failure_picture(self):
        """The screen as it is when the running row fails, once."""
        if self.picture is not None:
            return
        try:
            Screenshot.save_screen(self.picture_path)
            self.picture = self.picture_path
        except Exception as shot_error:
            self.picture = f"(no screenshot: {shot_error})"


# Each session's set-up (Session's arguments) and its rows, made once the session is up.
SESSIONS = {
    "bare": ({"size": (1024, 768)}, bare_rows),
    "desktop": ({"window_manager": True, "accessibility": True}, lambda: DESKTOP),
    "screen-reader": ({"window_manager": True, "screen_reader": True}, lambda: SCREEN_READER),
    "wine": ({"window_manager": True}, lambda: WINE),
}
LINUX_SESSIONS = ["bare", "desktop", "screen-reader"]


def every_session(options):
    """Each session in a process of its own: this process's accessibility client stays with
    the bus of the first session it connects to."""
    passed = failed = 0
    status = 0
    for kind in LINUX_SESSIONS:
        command = [sys.executable, os.path.abspath(__file__), options.program, "--session", kind]
        for option, value in (("--screenshots", options.screenshots), ("--plain-qt", options.plain_qt)):
            if value:
                command += [option, value]
        with subprocess.Popen(command, stdout=subprocess.PIPE, text=True) as child:
            try:
                output = child.communicate()[0]
            except BaseException:  # ended from outside: the session ends what it started
                child.terminate()
                child.wait()
                raise
        print(output, end="", flush=True)
        counts = re.fullmatch(r"(\d+) passed, (\d+) failed", output.rstrip().split("\n")[-1])
        if counts:
            passed += int(counts[1])
            failed += int(counts[2])
        status = status or child.returncode
    print(f"{passed} passed, {failed} failed (all sessions)")
    return status


def main():
    parser = argparse.ArgumentParser(description="The program's scenarios, driven from outside.")
    parser.add_argument("program")
    parser.add_argument("--session", choices=SESSIONS)
    parser.add_argument("--screenshots", default=None)
    parser.add_argument("--plain-qt", help="a plain Qt window (bench/floor.cpp), to learn what Qt itself writes")
    parser.add_argument("--probe", help="the Windows build's accessibility probe (wine session)")
    parser.add_argument("--setup", help="the Windows build's setup (wine session)")
    options = parser.parse_args()
    # Ended from outside, the session still ends the display, buses and screen reader it
    # started (an Orca left running would hold up the next session of this user).
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    if options.session is None:
        return every_session(options)
    global FAILURE_PICTURES
    screenshots = os.path.abspath(options.screenshots or tempfile.mkdtemp(prefix="kalvoranz-scenarios-"))
    os.makedirs(screenshots, exist_ok=True)
    FAILURE_PICTURES = screenshots
    set_up, rows = SESSIONS[options.session]
    try:
        with Session(**set_up) as session, \
                (WinePrefix() if options.session == "wine" else contextlib.nullcontext()) as prefix:
            if session.accessibility:
                start_accessibility_client()
            runner = Runner(session, os.path.abspath(options.program), screenshots, options.plain_qt, prefix,
                            options.probe and os.path.abspath(options.probe),
                            options.setup and os.path.abspath(options.setup))
            for name, row in rows():
                runner.run(name, row)
    except Failed as failure:  # the session could not be set up
        print(f"FAILED: {failure}", flush=True)
        return 1
    print(f"{runner.passed} passed, {runner.failed} failed")
    return 1 if runner.failed or not runner.passed else 0


if __name__ == "__main__":
    sys.exit(main())
