#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real program from outside, as a person and a screen reader meet it: where the
tests start their display sessions, find the program's window, give it pointer and key
input, read its lamps from screenshots and its texts from the accessibility bus.

Pointer and keys go through the XTEST extension (xdotool); colours come from screenshots
(ImageMagick's import); texts, names, states and the focus come from the AT-SPI bus, through
Debian's python3-pyatspi, so this runs with the system Python.

Used by the scenarios (scenarios.py), the Wayland cycles (wayland_cycles.py), the install
check, the fresh-machine check and the screenshot script, the last three through its
commands:
  harness.py open-and-close [--own-display] [--limit SECONDS] [--output FILE] -- COMMAND...
      runs COMMAND, waits for the window Kalvoranz, types c and requires that COMMAND ends
      with status 0; on this display (DISPLAY), or on a virtual one of its own; what
      COMMAND writes goes to FILE where given
  harness.py picture [--scale SCALE] PROGRAM OUTPUT
      saves the window's client area, after the bits 7, 5, 3 and 1 were clicked, as OUTPUT
  harness.py with-display -- COMMAND...
      runs COMMAND on a virtual display of its own; its exit status
"""
import argparse
import contextlib
import ctypes
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import layout

# The colours the tests look for, as 8-bit RGB: a lamp off and on, its ring, the classic
# button face, the default button's frame.
SILVER = (192, 192, 192)
RED = (255, 0, 0)
WHITE = (255, 255, 255)
BUTTON_FACE = (240, 240, 240)
BLACK = (0, 0, 0)
WINDOW_NAME = "^Kalvoranz$"
# A line of Orca's debug log that says what it speaks: "SPEECH OUTPUT: 'an' {...}", or with
# several voices "SPEECH OUTPUT: 'RESET'[{...}]".
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)' ?\[?\{", re.MULTILINE)
# How long any single wait may take. Waits end as soon as what they wait for is there, so
# this only bounds a failure; it is long because a sanitizer build on a busy machine can
# take seconds for what takes milliseconds otherwise.
DEADLINE = 60.0
# How often an X tool is run again after it lost a race with a window that went away.
X_RACE_RETRIES = 5


class Failed(Exception):
    pass


def tool(*args, may_find_nothing=False):
    """Runs an X tool; its output, or a failure. A window that goes away while the tool looks
    at it (any window of the session, not necessarily the program's) is a race of the tool,
    not a fault of the program: the tool runs again."""
    for _ in range(X_RACE_RETRIES):
        try:
            result = subprocess.run(args, capture_output=True, text=True, timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failed(f"{' '.join(args)} did not finish within {DEADLINE:.0f} s") from None
        if "BadWindow" not in result.stderr:
            break
    if result.returncode != 0 and not (may_find_nothing and not result.stderr.strip()):
        raise Failed(f"{' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout.strip()


def wait_for(what, probe, timeout=DEADLINE):
    """Polls probe() until it returns something true; that value, or a failure."""
    end = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failed(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.05)


def wait_until_equal(what, probe, expected, timeout=DEADLINE):
    """Polls probe() until it returns expected; a failure naming what it saw last."""
    end = time.monotonic() + timeout
    while True:
        seen = probe()
        if seen == expected:
            return
        if time.monotonic() > end:
            raise Failed(f"{what}: waited {timeout:.0f} s for {expected!r}, saw {seen!r}")
        time.sleep(0.05)


def expect(what, seen, expected):
    if seen != expected:
        raise Failed(f"{what}: expected {expected!r}, saw {seen!r}")


def find_window(pid=None):
    """The first visible window named Kalvoranz, of process pid where given; "" while none is."""
    # --all: by default a window that meets any one condition is found, so the window of a
    # program that is still going away would do.
    search = ["xdotool", "search", "--all", "--onlyvisible", "--name", WINDOW_NAME]
    if pid is not None:
        search[3:3] = ["--pid", str(pid)]
    return tool(*search, may_find_nothing=True).split("\n")[0]


def window_area(window):
    """A window's area on the screen, (x, y, width, height), as xwininfo tells it; it knows
    the client area also when a window manager has framed the window."""
    info = {}
    for line in tool("xwininfo", "-id", window).split("\n"):
        key, _, value = line.strip().partition(":")
        info[key] = value.strip()
    return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
            int(info["Width"]), int(info["Height"]))


class Screenshot:
    """A part of the screen, the whole of it unless an area (x, y, width, height) is given,
    as 8-bit RGB. pixel() takes screen coordinates."""

    def __init__(self, area=None):
        if area is None:
            width, height = (int(v) for v in tool("xdotool", "getdisplaygeometry").split())
            area = (0, 0, width, height)
        self.x, self.y, self.width, self.height = area
        crop = f"{self.width}x{self.height}+{self.x}+{self.y}"
        taken = subprocess.run(["import", "-window", "root", "-crop", crop, "-depth", "8", "rgb:-"],
                               capture_output=True, timeout=DEADLINE)
        self.rgb = taken.stdout
        if taken.returncode != 0 or len(self.rgb) != 3 * self.width * self.height:
            raise Failed(f"no screenshot of {crop}: import ended with status {taken.returncode}"
                         f" and {len(self.rgb)} bytes: {taken.stderr.decode(errors='replace').strip()}")

    def pixel(self, x, y):
        offset = 3 * ((y - self.y) * self.width + x - self.x)
        return tuple(self.rgb[offset:offset + 3])

    def save(self, path):
        write_picture(path, self.width, self.height, self.rgb)

    @staticmethod
    def save_screen(path):
        tool("import", "-window", "root", path)


def write_picture(path, width, height, rgb):
    """Writes 8-bit RGB pixels as a PNG file without time stamps, so that the same pixels give
    the same file."""
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "rgb:-",
                    "-define", "png:exclude-chunks=date,time", path],
                   input=rgb, check=True, timeout=DEADLINE)


def read_picture(path):
    """A PNG file's size and 8-bit RGB pixels, as ImageMagick reads them."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                          check=True, timeout=DEADLINE).stdout.split()
    rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True,
                         timeout=DEADLINE).stdout
    return (int(size[0]), int(size[1])), rgb


class Session:
    """A private display session, ended with everything it started: a virtual X display, and
    where asked for the openbox window manager and a D-Bus session bus with the accessibility
    (AT-SPI) bus, with a runtime folder of its own. While it lasts, this process's
    environment points at it, so every program started meanwhile uses it."""

    def __init__(self, size=(1280, 1024), window_manager=False, accessibility=False, screen_reader=False):
        self.size = size
        self.window_manager = window_manager
        self.accessibility = accessibility or screen_reader
        self.screen_reader = screen_reader
        self.helpers = []

    def __enter__(self):
        self.saved_environment = dict(os.environ)
        self.folder = tempfile.mkdtemp(prefix="kalvoranz-session-")
        os.environ["XDG_RUNTIME_DIR"] = self.folder
        try:
            self._start_display()
            if self.accessibility:
                self._start_accessibility()
            if self.window_manager:
                self._start_window_manager()
            if self.screen_reader:
                self._start_screen_reader()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exception):
        for helper in reversed(self.helpers):
            helper.terminate()
        for helper in reversed(self.helpers):
            try:
                helper.wait(timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                helper.kill()
                helper.wait()
        os.environ.clear()
        os.environ.update(self.saved_environment)
        shutil.rmtree(self.folder, ignore_errors=True)

    def helper(self, what, command, ready, attempts=1, announce=None):
        """Starts a helper, which runs until the session ends, and waits until ready() holds,
        while it runs; where it ends first, starts it again up to attempts times, then fails
        showing what it wrote. announce:
        the name of a file in the runtime folder the helper writes a line into, whose first
        line is returned."""
        log_path = os.path.join(self.folder, what.replace(" ", "-") + ".log")
        for attempt in range(1, attempts + 1):
            announced = os.path.join(self.folder, announce) if announce else None
            fds = ()
            if announced:
                fd = os.open(announced, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
                fds = (fd,)
            with open(log_path, "w") as log:
                process = subprocess.Popen([part.replace("{fd}", str(fds[0]) if fds else "") for part in command],
                                           stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                           pass_fds=fds)
            for fd in fds:
                os.close(fd)

            def started():
                if announced:
                    with open(announced) as file:
                        line = file.readline()
                    return line.endswith("\n") and line.strip()
                return ready()
            try:
                value = wait_for(what, lambda: process.poll() is not None or started())
            except Failed:
                process.kill()
                process.wait()
                raise
            if process.poll() is None:
                self.helpers.append(process)
                return value
            with open(log_path, errors="replace") as log:
                said = "\n".join(log.read().strip().split("\n")[-20:]) or "nothing"
            print(f"session: {what} ended with status {process.returncode} before it was ready"
                  f" (attempt {attempt} of {attempts}); the end of what it wrote:\n{said}",
                  file=sys.stderr, flush=True)
        raise Failed(f"{what} could not be started")

    def _start_display(self):
        width, height = self.size
        # -noreset: a server resets when its last client leaves, and refuses the next one
        # meanwhile; between two runs of the program there may be no client at all. With the
        # screen reader, keys are held until it has answered (Program.hold), however long that
        # takes on a busy machine: -r, so that no held key repeats.
        number = self.helper("the virtual display",
                             ["Xvfb", "-displayfd", "{fd}", "-screen", "0", f"{width}x{height}x24", "-noreset",
                              "-nolisten", "tcp", *(["-r"] if self.screen_reader else [])],
                             None, announce="display")
        os.environ["DISPLAY"] = f":{number}"

    def _start_accessibility(self):
        address = self.helper("the session bus",
                              ["dbus-daemon", "--session", "--nofork", "--print-address={fd}"], None,
                              announce="bus")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address

        def bus_owned():
            return "true" in subprocess.run(
                ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                 "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner", "org.a11y.Bus"],
                capture_output=True, text=True, timeout=DEADLINE).stdout
        self.helper("the accessibility bus",
                    ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], bus_owned)

    def _start_window_manager(self):
        # Ready once it announces what it supports; the scenarios activate windows through
        # _NET_ACTIVE_WINDOW. A window manager that ends at its start is the session's
        # trouble, not the program's: it is started again.
        def announced():
            return ("window id" in tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
                    and "_NET_ACTIVE_WINDOW" in tool("xprop", "-root", "_NET_SUPPORTED"))
        self.helper("the window manager", ["openbox", "--sm-disable"], announced, attempts=3)

    def _start_screen_reader(self):
        """Orca, with its preferences in a folder of the session's, saying everything it would
        say into its debug log, one line at a time (see speech_since). No speech synthesizer
        is reached, so nothing is heard and nothing waits for one."""
        preferences = os.path.join(self.folder, "orca")
        os.makedirs(preferences)
        # Orca writes its debug log through a buffer of 8 KiB; every line is to be read as it is
        # said. Orca loads this file of the user's from its preferences folder.
        with open(os.path.join(preferences, "orca-customizations.py"), "w") as customizations:
            customizations.write("from orca import debug\n"
                                 "if debug.debugFile:\n"
                                 "    debug.debugFile.reconfigure(line_buffering=True)\n")
        # Orca refuses to start beside another Orca of the same user (another test's, say),
        # whatever session that one serves; it is waited for, never replaced.
        wait_for("the end of another Orca of this user (Orca runs once a user)", lambda: not _orcas_of_this_user())
        self.speech_log = os.path.join(self.folder, "orca-debug.log")
        os.environ["SPEECHD_ADDRESS"] = "unix_socket:" + os.path.join(self.folder, "no-speech-synthesizer")
        self.helper("the screen reader",
                    ["orca", "--debug-file", self.speech_log, "--user-prefs", preferences, "--disable", "braille"],
                    lambda: "Screen reader on" in "".join(self.speech_since(0)))

    def speech_mark(self):
        """Where the screen reader's log ends now; speech_since(mark) is what it said after."""
        return os.path.getsize(self.speech_log)

    def speech_since(self, mark):
        """What the screen reader has said since mark, an utterance each."""
        if not os.path.exists(self.speech_log):
            return []
        with open(self.speech_log, "rb") as log:
            log.seek(mark)
            text = log.read().decode(errors="replace")
        return SPOKEN.findall(text)


def _orcas_of_this_user():
    """The processes of this user named orca, as Orca itself looks for another instance."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/comm") as name:
                if name.read().strip() == "orca" and os.stat(f"/proc/{entry}").st_uid == os.getuid():
                    found.append(int(entry))
        except (OSError, ValueError):
            pass  # not a process, or one that has ended
    return found


def _execve_without_arguments(path, environment):
    """Becomes the program at path with an empty argument vector, as some launchers start
    programs (Python's own exec functions refuse that)."""
    libc = ctypes.CDLL(None, use_errno=True)
    variables = [f"{name}={value}".encode() for name, value in environment.items()]
    envp = (ctypes.c_char_p * (len(variables) + 1))(*variables, None)
    argv = (ctypes.c_char_p * 1)(None)
    return lambda: libc.execve(os.fsencode(path), argv, envp)


class Program:
    """One run of the program in a session: its process, its window, and where the session
    has the accessibility bus, its accessible tree.

    arguments: its arguments, str or bytes; None starts it with no argument vector at all.
    environment: variables changed for it; a value of None removes one."""

    def __init__(self, session, path, arguments=(), environment=None):
        variables = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        variables.pop("QT_QPA_PLATFORM", None)
        for name, value in (environment or {}).items():
            if value is None:
                variables.pop(name, None)
            else:
                variables[name] = value
        self.session = session
        self.path = path
        # Points of the window's layout are in its own pixels, device pixels on the screen.
        self.scale = float(variables.get("QT_SCALE_FACTOR", "1"))
        # A file, not a pipe: a sanitizer report may be longer than a pipe holds.
        self.errors = tempfile.TemporaryFile()
        # What the session's screen reader says from here on is about this run.
        self.speech_start = session.speech_mark() if session.screen_reader else None
        if arguments is None:
            self.process = subprocess.Popen([path], env=variables, stdout=subprocess.DEVNULL,
                                            stderr=self.errors,
                                            preexec_fn=_execve_without_arguments(path, variables))
        else:
            self.process = subprocess.Popen([path, *arguments], env=variables,
                                            stdout=subprocess.DEVNULL, stderr=self.errors)
        self.window = wait_for("the window Kalvoranz", self._find_window)
        wait_until_equal("the lamp of bit 7 when the window is painted", lambda: self.lamps()[7], SILVER)
        self.app = None
        if session.accessibility:
            self._find_accessible_tree()

    def _expect_running(self):
        if self.process.poll() is not None:
            raise Failed(f"the program ended with status {self.process.returncode}: {self.stderr()}")

    def _find_window(self):
        self._expect_running()
        return find_window(self.process.pid)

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
        return window_area(self.window)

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
        says it is in a session with the accessibility bus, elsewhere where the layout has it
        (rect, in layout pixels; see layout.py)."""
        if self.app is not None:
            from gi.repository import Atspi
            extents = self.named(name).get_extents(Atspi.CoordType.SCREEN)
            return extents.x + extents.width // 2, extents.y + extents.height // 2
        return self.screen_point(*layout.centre(rect))

    def click(self, name, rect):
        """Clicks the control of this accessible name (see where())."""
        x, y = self.where(name, rect)
        # No --sync: it waits for a motion that never comes when the pointer is already there.
        tool("xdotool", "mousemove", str(x), str(y), "click", "1")

    def click_bit(self, bit):
        self.click(f"Bit {bit}", layout.bit_button(bit))

    def switch(self, bit, on):
        """Clicks a bit button and waits until its lamp shows the new state."""
        self.click_bit(bit)
        wait_until_equal(f"lamp of bit {bit} after its click", lambda: self.lamps()[bit], RED if on else SILVER)

    def _give_focus(self):
        """A window manager gives the focus by activating the window; without one, it is set."""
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

    # What a screen reader sees.
    def _find_accessible_tree(self):
        from gi.repository import Atspi
        self.app = wait_for("the program on the accessibility bus", self._find_app)
        # Always read fresh values, never the client's cache.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        # The accessible objects stay for the whole run while some of their names change:
        # found once, by the names they have at start, and read afresh every time after.
        self.objects = {node.get_name(): node for node in self.nodes()}

    def _find_app(self):
        from gi.repository import Atspi, GLib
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
            raise Failed(f"no accessible object named '{name}' at start")
        return self.objects[name]

    def readout(self, caption):
        """The text a readout shows, from its accessible name "caption: text"."""
        nodes = [node for name, node in self.objects.items() if name.startswith(caption + ": ")]
        if len(nodes) != 1:
            raise Failed(f"expected one readout named by '{caption}', found {len(nodes)}")
        return nodes[0].get_name()[len(caption) + 2:]

    def has_state(self, name, state):
        from gi.repository import Atspi
        return self.named(name).get_state_set().contains(getattr(Atspi.StateType, state))


def start_accessibility_client():
    """Connects this process to the session's accessibility bus; once, after the session is up."""
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    Atspi.init()


def open_and_close(command, limit, output=None):
    """Runs command (a list), waits up to limit seconds for the window Kalvoranz of any
    process on this display, types c into it, and requires command to end with status 0.
    What command writes goes to the file output where given."""
    started = time.monotonic()
    log = open(output, "wb") if output else None
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log,
                               stderr=subprocess.STDOUT if log else None)
    try:
        def window():
            if process.poll() is not None:
                raise Failed(f"{command[0]} ended with status {process.returncode} before the window appeared")
            return find_window()
        found = wait_for("the window Kalvoranz", window, timeout=limit)
        print(f"the window Kalvoranz appeared {time.monotonic() - started:.0f} s after the start", flush=True)
        # No window manager is needed: the window is given the focus directly.
        tool("xdotool", "windowfocus", "--sync", found, "key", "c")
        try:
            status = process.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failed(f"timed out after {DEADLINE:.0f} s waiting for the program to end after c") from None
        expect("exit status after c", status, 0)
        print("c ended the program with status 0", flush=True)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        if log:
            log.close()


def save_picture(program, scale, output):
    """The client area after the bits 7, 5, 3 and 1 were clicked, at a scale factor."""
    size = (1024 * scale, 768 * scale) if scale > 1 else (1024, 768)
    with Session(size=size) as session:
        os.environ["QT_SCALE_FACTOR"] = str(scale)
        with Program(session, program) as trainer:
            for bit in (7, 5, 3, 1):
                trainer.switch(bit, True)
            tool("xdotool", "mousemove", "0", "0")
            trainer.screenshot().save(output)


def main():
    parser = argparse.ArgumentParser(description="Drives the program from outside.")
    commands = parser.add_subparsers(dest="command", required=True)
    opening = commands.add_parser("open-and-close")
    opening.add_argument("--own-display", action="store_true")
    opening.add_argument("--limit", type=float, default=DEADLINE)
    opening.add_argument("--output")
    opening.add_argument("program", nargs="+")
    picture = commands.add_parser("picture")
    picture.add_argument("--scale", type=int, default=1)
    picture.add_argument("program")
    picture.add_argument("output")
    with_display = commands.add_parser("with-display")
    with_display.add_argument("program", nargs="+")
    options = parser.parse_args()
    try:
        if options.command == "open-and-close":
            if options.own_display:
                with Session(size=(1024, 768)):
                    open_and_close(options.program, options.limit, options.output)
            else:
                open_and_close(options.program, options.limit, options.output)
        elif options.command == "picture":
            save_picture(options.program, options.scale, options.output)
        else:
            with Session(size=(1024, 768)):
                return subprocess.run(options.program).returncode
    except Failed as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
