#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end scenarios: the built program in a real desktop session, driven only from
outside, as a person and a screen reader meet it.

Pointer and keys go through the XTEST extension (xdotool); colours come from screenshots
of the screen; texts, names, states and the focus come from the accessibility bus
(AT-SPI). Each scenario starts a fresh process and ends only what it started.

Run inside session.sh:  session.sh suite.py PROGRAM [SCREENSHOT-DIR]
Needs Debian's python3-pyatspi, so it runs with the system Python.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

SILVER = (192, 192, 192)
RED = (255, 0, 0)
WHITE = (255, 255, 255)
# How long any single wait may take. Waits end as soon as what they wait for is there, so
# this only bounds a failure; it is long because a sanitizer build on a busy machine can
# take seconds for what takes milliseconds otherwise.
DEADLINE = 60.0
# How often an X tool is run again after it lost a race with a window that went away.
X_RACE_RETRIES = 5


class ScenarioFailed(Exception):
    pass


def tool(*args, may_find_nothing=False):
    """Runs an X tool; its output, or a failure. A window that goes away while the tool looks
    at it (any window of the session, not necessarily the program's) is a race of the tool,
    not a fault of the program: the tool runs again."""
    for _ in range(X_RACE_RETRIES):
        try:
            result = subprocess.run(args, capture_output=True, text=True, timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise ScenarioFailed(f"{' '.join(args)} did not finish within {DEADLINE:.0f} s") from None
        if "BadWindow" not in result.stderr:
            break
    if result.returncode != 0 and not (may_find_nothing and not result.stderr.strip()):
        raise ScenarioFailed(f"{' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout.strip()


def wait_for(what, probe, timeout=DEADLINE):
    """Polls probe() until it returns something true; that value, or a failure."""
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise ScenarioFailed(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.05)


def wait_until_equal(what, probe, expected, timeout=DEADLINE):
    """Polls probe() until it returns expected; a failure naming what it saw last."""
    end = time.monotonic() + timeout
    while True:
        seen = probe()
        if seen == expected:
            return
        if time.monotonic() > end:
            raise ScenarioFailed(f"{what}: waited {timeout:.0f} s for {expected!r}, saw {seen!r}")
        time.sleep(0.05)


def window_area(window):
    """A window's area on the screen, (x, y, width, height), as xwininfo tells it."""
    info = {}
    for line in tool("xwininfo", "-id", window).split("\n"):
        key, _, value = line.strip().partition(":")
        info[key] = value.strip()
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
            int(info["Width"]), int(info["Height"]))


class Screenshot:
    """A part of the screen, the whole of it unless an area (x, y, width, height) is given,
    as 8-bit RGB, taken by ImageMagick's import. pixel() takes screen coordinates."""

    def __init__(self, area=None):
        if area is None:
            width, height = (int(v) for v in tool("xdotool", "getdisplaygeometry").split())
            area = (0, 0, width, height)
        self.x, self.y, self.width, self.height = area
        crop = f"{self.width}x{self.height}+{self.x}+{self.y}"
        self.rgb = subprocess.run(["import", "-window", "root", "-crop", crop, "-depth", "8", "rgb:-"],
                                  capture_output=True, timeout=DEADLINE).stdout
        if len(self.rgb) != 3 * self.width * self.height:
            raise ScenarioFailed(f"screenshot has {len(self.rgb)} bytes for {crop}")

    def pixel(self, x, y):
        offset = 3 * ((y - self.y) * self.width + x - self.x)
        return tuple(self.rgb[offset:offset + 3])

    @staticmethod
    def save(path):
        tool("import", "-window", "root", path)


class Trainer:
    """One run of the program: its process, its window and its accessible tree."""

    def __init__(self, program):
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        environment.pop("QT_QPA_PLATFORM", None)
        # A file, not a pipe: a sanitizer report may be longer than a pipe holds.
        self.errors = tempfile.TemporaryFile()
        self.program = program
        self.process = subprocess.Popen([program], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=self.errors)
        self.window = wait_for("the window Kalvoranz", self._find_window)
        self.app = wait_for("the program on the accessibility bus", self._find_app)
        # Always read fresh values, never the client's cache.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        wait_until_equal("the lamp of bit 7 when the window is painted", lambda: self.lamps()[7], SILVER)
        # The accessible objects stay for the whole run while some of their names change:
        # found once, by the names they have at start, and read afresh every time after.
        self.objects = {node.get_name(): node for node in self.nodes()}

    def _expect_running(self):
        if self.process.poll() is not None:
            raise ScenarioFailed(f"the program ended with status {self.process.returncode}: {self.stderr()}")

    def stderr(self):
        self.errors.seek(0)
        return self.errors.read().decode(errors="replace").strip()

    def _find_window(self):
        self._expect_running()
        # --all: by default a window that meets any one condition is found, so the window of
        # a program that is still going away would do.
        return tool("xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                    "--name", "^Kalvoranz$", may_find_nothing=True).split("\n")[0]

    def _find_app(self):
        self._expect_running()
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            try:
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except GLib.Error:
                pass  # an application that left the bus while it was looked at
        return None

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(timeout=DEADLINE)
        self.errors.close()

    # Geometry of the window: client area and frame, from the window manager's view.
    def client(self):
        """The client area on the screen; xwininfo knows it also when the window is framed."""
        return window_area(self.window)

    def frame_extents(self):
        line = wait_for("the frame extents", lambda: "=" in tool(
            "xprop", "-id", self.window, "_NET_FRAME_EXTENTS") and tool(
            "xprop", "-id", self.window, "_NET_FRAME_EXTENTS"))
        left, right, top, bottom = (int(v) for v in line.split("=")[1].split(","))
        return left, right, top, bottom

    def property(self, name):
        """A property of the window as xprop prints it after "=", or None where it is not set."""
        line = tool("xprop", "-id", self.window, name)
        return line.split("=", 1)[1].strip() if "=" in line else None

    def screen_point(self, x, y):
        cx, cy, _, _ = self.client()
        return cx + x, cy + y

    def pixel(self, x, y):
        client = self.client()
        return Screenshot(client).pixel(client[0] + x, client[1] + y)

    def lamps(self):
        """The colour of each bit's lamp, by bit number, from one screenshot; None where its
        white ring is not around it (the window not yet painted, or not where it was looked for)."""
        client = self.client()
        shot = Screenshot(client)
        colours = {}
        for bit in range(8):
            x, y = client[0] + 53 + 34 * (7 - bit), client[1] + 112
            colours[bit] = shot.pixel(x, y) if shot.pixel(x, y - 10) == WHITE else None
        return colours

    # Input, as a person gives it.
    def click(self, x, y):
        sx, sy = self.screen_point(x, y)
        # No --sync: it waits for a motion that never comes when the pointer is already there.
        tool("xdotool", "mousemove", str(sx), str(sy), "click", "1")

    def click_bit(self, bit):
        p = 7 - bit
        self.click(40 + 34 * p + 15, 45 + 12)

    def key(self, key):
        """Types one key into the window, made active first; the caller waits for its effect."""
        tool("xdotool", "windowactivate", "--sync", self.window)
        tool("xdotool", "key", key)

    # What a screen reader sees.
    def nodes(self):
        """Every object of the program's accessible tree, depth first."""
        pending = [self.app]
        while pending:
            node = pending.pop()
            if node is None:
                continue
            yield node
            pending.extend(node.get_child_at_index(i) for i in reversed(range(node.get_child_count())))

    def named(self, name):
        """The accessible object that had this name at start."""
        if name not in self.objects:
            raise ScenarioFailed(f"no accessible object named '{name}' at start")
        return self.objects[name]

    def readout(self, caption):
        """The text a readout shows, from its accessible name "caption: text"."""
        nodes = [node for name, node in self.objects.items() if name.startswith(caption + ": ")]
        if len(nodes) != 1:
            raise ScenarioFailed(f"expected one readout named by '{caption}', found {len(nodes)}")
        return nodes[0].get_name()[len(caption) + 2:]

    def focused(self):
        """Which of the buttons has the focus, if any."""
        return next((name for name in TAB_ORDER
                     if self.named(name).get_state_set().contains(Atspi.StateType.FOCUSED)), None)

    def showing(self, name):
        return self.named(name).get_state_set().contains(Atspi.StateType.SHOWING)

    def exit_code(self):
        try:
            return self.process.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise ScenarioFailed(f"timed out after {DEADLINE:.0f} s waiting for the program to end") from None


READOUTS = ["zuletzt geschaltenes Bit", "Aktuell geschaltener Bitwert", "Aktuell geschaltener Gesamtwert",
            "Hex", "mal 1", "mal 16"]
TAB_ORDER = ["RESET", "Schließen"] + [f"Bit {n}" for n in range(7, -1, -1)]


def expect(what, seen, expected):
    if seen != expected:
        raise ScenarioFailed(f"{what}: expected {expected!r}, saw {seen!r}")


def expect_readouts(t, expected):
    wait_until_equal("readouts", lambda: {caption: t.readout(caption) for caption in READOUTS},
                     dict(zip(READOUTS, expected)))


def expect_lamps(t, on_bits):
    """Every lamp as on_bits says, on the screen and for a screen reader, place values too."""
    def by_bit(value):
        return {bit: value(bit) for bit in range(8)}
    wait_until_equal("lamps", t.lamps, by_bit(lambda bit: RED if bit in on_bits else SILVER))
    wait_until_equal("lamp descriptions", lambda: by_bit(lambda bit: t.named(f"Lampe Bit {bit}").get_description()),
                     by_bit(lambda bit: "an" if bit in on_bits else "aus"))
    wait_until_equal("place values showing",
                     lambda: by_bit(lambda bit: t.showing(f"Stellenwert von Bit {bit}: {1 << bit}")),
                     by_bit(lambda bit: bit in on_bits))


def expect_focus(t, expected):
    wait_until_equal("focus", t.focused, expected)


def switch(t, bit, on):
    """Clicks a bit button and waits until its lamp shows the new state."""
    t.click_bit(bit)
    wait_until_equal(f"lamp of bit {bit} after its click", lambda: t.lamps()[bit], RED if on else SILVER)


# The scenarios. Each takes a fresh Trainer.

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


def bit_by_pointer(bit):
    def scenario(t):
        switch(t, bit, True)
        expect_lamps(t, {bit})
        expect_readouts(t, [str(bit), str(1 << bit), str(1 << bit), f"{1 << bit:02X}",
                            str((1 << bit) % 16), str((1 << bit) // 16)])
        expect_focus(t, f"Bit {bit}")
        switch(t, bit, False)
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
            switch(t, bit, bit in on)
        expect_lamps(t, on)
        expect_readouts(t, readouts)
    return scenario


def reset_by(action):
    def scenario(t):
        for bit in (7, 4, 0):
            switch(t, bit, True)
        expect_lamps(t, {7, 4, 0})
        if action == "click":
            t.click(288 + 24 + 88, 280 + 24 + 12)
        else:
            t.key("Escape")
        expect_lamps(t, set())
        expect_readouts(t, ["0"] * 6)
    return scenario


def ignored_key(key):
    def scenario(t):
        switch(t, 3, True)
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
        shutil.copy(t.program, renamed)
        other = Trainer(renamed)
        try:
            expect("class of the program as KALVORANZ.Trainer",
                   other.property("WM_CLASS").split(", ")[1], '"Kalvoranz"')
        finally:
            other.end()


def ends_by(key):
    def scenario(t):
        t.key(key)
        expect("exit status", t.exit_code(), 0)
        expect("what the program wrote", t.stderr(), "")
    return scenario


def resize_scrolls(t):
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


def changes_are_heard(t):
    """A screen reader is told of a switched bit without re-reading the window."""
    heard = []

    def on_event(event):
        heard.append((event.type, event.source.get_name(), event.source.get_description()))
    listener = Atspi.EventListener.new(on_event)
    kinds = ["object:property-change:accessible-description", "object:property-change:accessible-name"]
    for kind in kinds:
        listener.register(kind)
    expected = {
        ("object:property-change:accessible-description", "Lampe Bit 5", "an"),
        ("object:property-change:accessible-description", "Bit 5", "an"),
        ("object:property-change:accessible-name", "Aktuell geschaltener Bitwert: 32", ""),
    }
    context = GLib.MainContext.default()

    def pump(seconds, done=lambda: False):
        end = time.monotonic() + seconds
        while time.monotonic() < end and not done():
            context.iteration(False)
            time.sleep(0.01)
    try:
        # The registry tells the program of the new listener before it answers the
        # registration, so a call to the program made after that reaches it later.
        t.app.get_child_count()
        t.click_bit(5)
        pump(DEADLINE, lambda: expected <= set(heard))
    finally:
        for kind in kinds:
            listener.deregister(kind)
    expect("events not heard", expected - set(heard), set())


SCENARIOS = [
    ("outer size and position", window_size_and_place),
    ("a sizeable frame with menu, minimise and maximise", window_frame),
    ("the task-bar name", taskbar_name),
    ("start state", start_state),
    *[(f"bit {bit} on and off by pointer", bit_by_pointer(bit)) for bit in range(7, -1, -1)],
    ("Enter on a focused bit button", keys_on_focused_bit("Return")),
    ("Space on a focused bit button", keys_on_focused_bit("space")),
    ("Space held on a focused bit button clicks once", held_space_clicks_once),
    ("Tab order around all ten buttons", tab_order),
    ("value 10", clicks_then([3, 1], ["1", "2", "10", "0A", "10", "0"])),
    ("all bits on", clicks_then([7, 6, 5, 4, 3, 2, 1, 0], ["0", "1", "255", "FF", "15", "15"])),
    ("on then off", clicks_then([5, 5], ["5", "0", "0", "00", "0", "0"])),
    ("RESET by pointer", reset_by("click")),
    ("RESET by Esc", reset_by("Escape")),
    ("Shift+Esc does nothing", ignored_key("shift+Escape")),
    ("Ctrl+C does nothing", ignored_key("ctrl+c")),
    ("c ends the program with status 0", ends_by("c")),
    ("the close box ends the program with status 0", ends_by("alt+F4")),
    ("resizing scrolls and widens the strips", resize_scrolls),
    ("a switched bit is heard", changes_are_heard),
]


def main():
    Atspi.init()
    program = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="kalvoranz-e2e-")
    os.makedirs(shots, exist_ok=True)
    passed = failed = 0
    # KALVORANZ_SCENARIOS=text runs only the scenarios whose names contain the text.
    only = os.environ.get("KALVORANZ_SCENARIOS", "")
    for name, scenario in SCENARIOS:
        if only not in name:
            continue
        started = time.monotonic()
        trainer = None
        try:
            trainer = Trainer(program)
            scenario(trainer)
            passed += 1
            print(f"PASS {name} ({time.monotonic() - started:.1f} s)", flush=True)
        except Exception as error:  # a scenario's failure must not stop the others
            failed += 1
            path = os.path.join(shots, name.replace(" ", "_").replace("/", "_") + ".png")
            try:
                Screenshot.save(path)
            except Exception as shot_error:
                path = f"(no screenshot: {shot_error})"
            print(f"FAIL {name}: {error}\n     screenshot: {path}", flush=True)
        finally:
            if trainer:
                trainer.end()
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
