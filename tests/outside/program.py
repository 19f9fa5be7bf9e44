# SPDX-License-Identifier: GPL-3.0-or-later
"""The program under test: one run of it in a display session (display.py), its window, the
input a person gives it, what its lamps show, and what a screen reader reads of it: for the
Linux build, where the session has the accessibility bus, through Debian's python3-pyatspi
(so this runs with the system Python); for the Windows build under Wine, through oleacc.
"""
import contextlib
import ctypes
import os
import subprocess
import tempfile
import time

import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib

import layout
from expectations import readout_text
from xtools import (DEADLINE, RED, SILVER, WHITE, Failed, Screenshot, expect, find_window, tool, visible_windows,
                    wait_for, wait_until_equal, window_area)


def _execve_without_arguments(path, environment):
    """Becomes the program at path with an empty argument vector, as some launchers start
    programs (Python's own exec functions refuse that)."""
    libc = ctypes.CDLL(None, use_errno=True)
    variables = [f"{name}={value}".encode() for name, value in environment.items()]
    envp = (ctypes.c_char_p * (len(variables) + 1))(*variables, None)
    argv = (ctypes.c_char_p * 1)(None)
    return lambda: libc.execve(os.fsencode(path), argv, envp)


class LinuxBuild:
    """The Linux build: a Qt program, found by its process, read by a screen reader on the
    session's accessibility bus; the window manager draws its frame."""

    # What a screen reader calls the window.
    WINDOW_ROLE = "frame"

    def environment(self, changes):
        variables = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        variables.pop("QT_QPA_PLATFORM", None)
        for name, value in (changes or {}).items():
            if value is None:
                variables.pop(name, None)
            else:
                variables[name] = value
        return variables

    def start(self, path, arguments, variables, errors):
        """arguments None starts the program with no argument vector at all."""
        if arguments is None:
            return subprocess.Popen([path], env=variables, stdout=subprocess.DEVNULL, stderr=errors,
                                    preexec_fn=_execve_without_arguments(path, variables))
        return subprocess.Popen([path, *arguments], env=variables, stdout=subprocess.DEVNULL, stderr=errors)

    def window_owner(self, process):
        return process.pid

    def scale(self, variables):
        return float(variables.get("QT_SCALE_FACTOR", "1"))

    def reader(self, program):
        return AtspiTree(program) if program.session.accessibility else None

    def client(self, program):
        return window_area(program.window)

    def outer(self, program):
        left, right, top, bottom = program.frame_extents()
        x, y, width, height = program.client()
        return x - left, y - top, width + left + right, height + top + bottom


class WindowsBuild:
    """The Windows build under Wine, in a prefix (wine.py): Wine's own process owns the window;
    what assistive technology reads comes from oleacc (OleaccTree), as nothing from Wine
    reaches Linux's accessibility bus. Wine draws the window's frame itself, so the X window is
    the whole Windows window, frame included."""

    # What oleacc calls the window's object: its client area, within the system's window.
    WINDOW_ROLE = "client"

    def __init__(self, prefix, probe):
        self.prefix = prefix
        self.probe = probe

    def environment(self, changes):
        return dict(self.prefix.environment(), **(changes or {}))

    def start(self, path, arguments, variables, errors):
        return subprocess.Popen(["wine", path, *arguments], env=variables, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=errors)

    def window_owner(self, process):
        return None

    def scale(self, variables):
        return self.prefix.dpi / 96

    def reader(self, program):
        return OleaccTree(program, self.prefix, self.probe)

    def client(self, program):
        return program.reader.client_area

    def outer(self, program):
        return window_area(program.window)


class Program:
    """One run of the program in a session: its process, its window, and what assistive
    technology reads of it (reader), where the build and the session have that. Pointer, keys
    and screenshots go through the X display for every build.

    arguments: its arguments, str or bytes; None starts it with no argument vector at all.
    environment: variables changed for it; a value of None removes one.
    build: LinuxBuild (the default) or WindowsBuild."""

    def __init__(self, session, path, arguments=(), environment=None, build=None):
        self.session = session
        self.path = path
        self.build = build or LinuxBuild()
        variables = self.build.environment(environment)
        # Points of the window's layout are in its own pixels, device pixels on the screen.
        self.scale = self.build.scale(variables)
        # A file, not a pipe: a sanitizer report may be longer than a pipe holds.
        self.errors = tempfile.TemporaryFile()
        # What the session's screen reader says from here on is about this run.
        self.speech_start = session.speech_mark() if session.screen_reader else None
        # A window that is there already is not this run's: where the window cannot be told by
        # its process (under Wine), a run that has just ended may still show its own.
        self.windows_before = set(visible_windows())
        self.process = self.build.start(path, arguments, variables, self.errors)
        self.window = wait_for("the window Kalvoranz", self._find_window)
        self.reader = self.build.reader(self)
        wait_until_equal("the lamp of bit 7 when the window is painted", lambda: self.lamps()[7], SILVER)

    def _expect_running(self):
        if self.process.poll() is not None:
            raise Failed(f"the program ended with status {self.process.returncode}: {self.stderr()}")

    def _find_window(self):
        self._expect_running()
        return find_window(self.build.window_owner(self.process), besides=self.windows_before)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.end()

    def stderr(self):
        self.errors.seek(0)
        return self.errors.read().decode(errors="replace").strip()

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(timeout=DEADLINE)
        self.errors.close()
        # Under Wine a window may outlive its process for a while on a busy machine; the next
        # run must not meet it (a setup takes it for a trainer still running).
        window = getattr(self, "window", None)
        if window:
            wait_for("the window of the run that has ended to go away", lambda: window not in visible_windows())

    def exit_code(self):
        try:
            return self.process.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failed(f"timed out after {DEADLINE:.0f} s waiting for the program to end") from None

    def expect_silent_end(self):
        """Exit status 0, and nothing written: a normal run says nothing."""
        status = self.exit_code()
        expect(f"exit status (the program wrote: {self.stderr()!r})", status, 0)
        expect("what the program wrote", self.stderr(), "")

    # The window: its client area, what it shows, and properties a desktop reads.
    def client(self):
        return self.build.client(self)

    def outer(self):
        """The window's rectangle on the screen, frame included: (x, y, width, height)."""
        return self.build.outer(self)

    def screenshot(self):
        return Screenshot(self.client())

    def screen_point(self, x, y, client=None):
        """Where a point of the window's layout is on the screen; client: the client area's
        top-left corner where the caller knows it, else it is looked up."""
        cx, cy = client or self.client()[:2]
        return cx + round(x * self.scale), cy + round(y * self.scale)

    def pixel(self, x, y):
        x, y = self.screen_point(x, y)
        return Screenshot((x, y, 1, 1)).pixel(x, y)

    def lamps(self):
        """The colour of each bit's lamp, by bit number, from one screenshot; None where its
        white ring is not around it (the window not yet painted, or not where it was looked for)."""
        shot = self.screenshot()
        colours = {}
        for bit in range(8):
            centre, ring = (self.screen_point(*point, client=(shot.x, shot.y)) for point in layout.lamp(bit))
            colours[bit] = shot.pixel(*centre) if shot.pixel(*ring) == WHITE else None
        return colours

    def frame_extents(self):
        line = wait_for("the frame extents", lambda: self.property("_NET_FRAME_EXTENTS"))
        left, right, top, bottom = (int(v) for v in line.split(","))
        return left, right, top, bottom

    def property(self, name):
        """A property of the window as xprop prints it after "=", or None where it is not set."""
        line = tool("xprop", "-id", self.window, name)
        return line.split("=", 1)[1].strip() if "=" in line else None

    # Input, as a person gives it.
    def where(self, name, rect):
        """The centre of the control of this accessible name on the screen: where the program
        says it is where its accessible tree is read, elsewhere where the layout has it (rect,
        in layout pixels; see layout.py)."""
        if self.reader is not None:
            return self.reader.centre(name)
        return self.screen_point(*layout.centre(rect))

    def click(self, name, rect):
        """Clicks the control of this accessible name (see where())."""
        x, y = self.where(name, rect)
        self._input_given()
        # No --sync: it waits for a motion that never comes when the pointer is already there.
        tool("xdotool", "mousemove", str(x), str(y), "click", "1")

    def click_bit(self, bit):
        self.click(f"Bit {bit}", layout.bit_button(bit))

    def switch(self, bit, on):
        """Clicks a bit button and waits until its lamp shows the new state."""
        self.click_bit(bit)
        wait_until_equal(f"lamp of bit {bit} after its click", lambda: self.lamps()[bit], RED if on else SILVER)

    def _input_given(self):
        """What the tree says after an input is read afresh."""
        if self.reader is not None:
            self.reader.changed()

    def _give_focus(self):
        """A window manager gives the focus by activating the window; without one, it is set."""
        self._input_given()
        tool("xdotool", "windowactivate" if self.session.window_manager else "windowfocus", "--sync",
             self.window)

    def key(self, key):
        """Types keys into the window, given the focus first; the caller waits for their effect."""
        self._give_focus()
        tool("xdotool", "key", key)

    @contextlib.contextmanager
    def hold(self, key):
        """Holds a key down while the caller waits for its effect, then lets it go, as a finger
        rests on a key for a moment. The screen reader acts on its own keys (flat review) when
        they are pressed; Orca 51, which sees a release before it has acted on the press, takes
        the next review key for a new start at the focus."""
        self._give_focus()
        tool("xdotool", "keydown", key)
        try:
            yield
        finally:
            tool("xdotool", "keyup", key)

    # What assistive technology reads, from the program's accessible tree.
    def named(self, name):
        """The accessible object that had this name at start."""
        return self.reader.named(name)

    def readout(self, caption):
        """The text a readout shows, from its accessible name "caption: text"."""
        return readout_text(self.reader.names(), caption)

    def has_state(self, name, state):
        """Whether the object of that name at start is in the AT-SPI state (FOCUSED …)."""
        return self.reader.has_state(name, state)

    def role(self, name):
        """The role of the object of that name at start, as the reader names it."""
        return self.reader.role(name)


class AtspiTree:
    """The program's accessible tree as a screen reader on Linux reads it, from the session's
    accessibility bus (Debian's python3-pyatspi). The objects stay for the whole run while some
    of their names change: found once, by the names they have at start, read afresh every
    time after."""

    def __init__(self, program):
        self.program = program
        self.app = wait_for("the program on the accessibility bus", self._find_app)
        # Always read fresh values, never the client's cache.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.objects = {node.get_name(): node for node in self.nodes()}

    def _find_app(self):
        self.program._expect_running()
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            try:
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_process_id() == self.program.process.pid:
                    return app
            except GLib.Error:
                pass  # an application that left the bus while it was looked at
        return None

    def nodes(self):
        """Every object of the program's accessible tree, depth first."""
        pending = [self.app]
        while pending:
            node = pending.pop()
            if node is None:
                continue
            yield node
            pending.extend(node.get_child_at_index(i) for i in reversed(range(node.get_child_count())))

    def changed(self):
        pass  # nothing is cached

    def named(self, name):
        if name not in self.objects:
            raise Failed(f"no accessible object named '{name}' at start")
        return self.objects[name]

    def names(self):
        """The objects' names now."""
        return [node.get_name() for node in self.objects.values()]

    def has_state(self, name, state):
        return self.named(name).get_state_set().contains(getattr(Atspi.StateType, state))

    def role(self, name):
        return self.named(name).get_role_name()

    def centre(self, name):
        extents = self.named(name).get_extents(Atspi.CoordType.SCREEN)
        return extents.x + extents.width // 2, extents.y + extents.height // 2


def start_accessibility_client():
    """Connects this process to the session's accessibility bus; once, after the session is up."""
    Atspi.init()


class Node:
    """An object of the window's accessible tree as the probe lists it:
    role | name | description | states | default action | left top width height."""

    def __init__(self, line):
        self.depth = (len(line) - len(line.lstrip(" "))) // 2
        role, name, description, states, action, location = (part.strip() for part in line.split(" | "))
        self.role, self.name, self.description, self.action = role, name, description, action
        self.states = set(states.split(",")) - {""}
        self.location = tuple(int(v) for v in location.split())

    def get_name(self):
        return self.name

    def __repr__(self):
        return f"{self.role} | {self.name} | {self.description} | {','.join(sorted(self.states))} | {self.action}"


class OleaccTree:
    """The window's accessible tree as assistive technology on Windows reads it, through oleacc
    (tests/windows/accessible_probe.cpp). Objects are known by the names they had at start,
    as on Linux: by their place in the tree.

    Reading the tree takes the best part of a second, so the questions of one poll share one
    reading: it serves for SNAPSHOT_AGE seconds, and never past an input given since."""

    SNAPSHOT_AGE = 0.1

    # The AT-SPI states the tests ask about, as oleacc names them; SHOWING is "not invisible".
    STATES = {"FOCUSED": "focused", "CHECKED": "checked", "PRESSED": "pressed"}

    def __init__(self, program, prefix, probe):
        self.program = program
        self.prefix = prefix
        self.probe = probe
        self.snapshot = None
        tree = wait_for("the window's accessible tree", self._tree_if_there)
        # The window's client area, as the tree's root reports it.
        self.client_area = tree[0].location
        self.paths = {}
        for index, node in enumerate(tree):
            self.paths.setdefault(node.name, index)

    def _tree_if_there(self):
        self.program._expect_running()
        try:
            return self.tree()
        except Failed:
            return None

    def tree(self):
        """The window's accessible objects, depth first."""
        if self.snapshot is None or time.monotonic() - self.snapshot[0] > self.SNAPSHOT_AGE:
            nodes = self._read_tree()
            self.snapshot = (time.monotonic(), nodes)
        return self.snapshot[1]

    # A probe that ends with no word, its own or Wine's, while the program runs on: seen once
    # in some ten runs, on a machine busy building, and not again; read again, as an X tool's
    # race is run again.
    SILENT_FAILURE_RETRIES = 3

    def _read_tree(self):
        for _ in range(self.SILENT_FAILURE_RETRIES):
            listing = subprocess.run(["wine", self.probe, "tree"], env=self.prefix.environment(),
                                     stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                     timeout=DEADLINE)
            if listing.returncode == 0 or listing.stderr.strip():
                break
            self.program._expect_running()
        if listing.returncode != 0:
            raise Failed(f"the accessible tree could not be read (status {listing.returncode}):"
                         f" {listing.stderr.strip()}")
        return [Node(line) for line in listing.stdout.splitlines() if line.strip()]

    def changed(self):
        self.snapshot = None

    def named(self, name):
        if name not in self.paths:
            raise Failed(f"no accessible object named '{name}' at start")
        return self.tree()[self.paths[name]]

    def names(self):
        return [node.name for node in self.tree()]

    def has_state(self, name, state):
        node = self.named(name)
        if state == "SHOWING":
            return "invisible" not in node.states
        return self.STATES[state] in node.states

    def role(self, name):
        return self.named(name).role

    def centre(self, name):
        x, y, width, height = self.named(name).location
        return x + width // 2, y + height // 2

    def file_icon_sizes(self):
        """The sizes of the images of the program file's first icon, which Explorer shows, as
        the probe reads them: "16 20 …"."""
        done = subprocess.run(["wine", self.probe, "file-icon"], env=self.prefix.environment(),
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=DEADLINE)
        if done.returncode != 0:
            raise Failed(f"the program file's icon could not be read (status {done.returncode}):"
                         f" {done.stderr.strip()}")
        return done.stdout.strip()

    def press(self, name):
        """The default action of the object of this name, as assistive technology does it."""
        self.changed()
        done = subprocess.run(["wine", self.probe, "press", name], env=self.prefix.environment(),
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=DEADLINE)
        if done.returncode != 0:
            raise Failed(f"the default action of '{name}' failed: {done.stderr.strip()}")
