# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows build driven from outside under Wine, on a session's display (see harness.py):
a fresh Wine prefix of the run's own, the program started in it, and what assistive
technology on Windows reads of its window, through oleacc (tests/windows/accessible_probe.cpp).

Nothing from Wine reaches Linux's accessibility bus, so a WineProgram answers the scenarios'
questions about names, states and the focus from the probe's listing instead; pointer, keys
and screenshots go through the X display as for the Linux build.
"""
import glob
import os
import shutil
import subprocess
import tempfile
import time

from harness import DEADLINE, SILVER, Failed, Program, find_window, wait_for, wait_until_equal

# What a default Windows 10 gives the classic controls, the classic frame (no visual theme,
# the classic title bar and border, whatever Wine's release would choose), and the fonts that
# serve the classic faces here: Debian's fonts-wine for "MS Sans Serif", the Liberation fonts
# for the others.
REGISTRY = r"""REGEDIT4

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager]
"ThemeActive"="0"

[HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics]
"CaptionHeight"="-270"
"BorderWidth"="-15"
"PaddedBorderWidth"="0"

[HKEY_CURRENT_USER\Control Panel\Colors]
"ButtonFace"="240 240 240"
"ButtonShadow"="160 160 160"
"ButtonDkShadow"="105 105 105"
"ButtonLight"="227 227 227"
"ButtonHilight"="255 255 255"
"ButtonText"="0 0 0"
"Window"="255 255 255"
"WindowText"="0 0 0"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="N"
"""
CLASSIC_FONTS = "/usr/share/wine/fonts"


class WinePrefix:
    """A Wine prefix made for one run, removed with it, with a private home, no desktop
    files written, the classic colours and fonts, and a server that stays for the whole run
    (every start is then about a second). Its programs use the display of this process's
    environment when they start."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="kalvoranz-wine-")
        self.log = os.path.join(self.folder, "wine.log")

    def environment(self):
        return dict(os.environ, HOME=os.path.join(self.folder, "home"),
                    WINEPREFIX=os.path.join(self.folder, "prefix"), WINEDEBUG="-all",
                    WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d")

    def __enter__(self):
        try:
            os.makedirs(os.path.join(self.folder, "home"))
            self.run("making the prefix", "wineboot", "--init")
            fonts = os.path.join(self.folder, "prefix", "drive_c", "windows", "Fonts")
            for font in glob.glob(os.path.join(CLASSIC_FONTS, "*")):
                target = os.path.join(fonts, os.path.basename(font))
                if not os.path.exists(target):
                    os.symlink(font, target)
            registry = os.path.join(self.folder, "classic.reg")
            with open(registry, "w", encoding="ascii") as file:
                file.write(REGISTRY)
            self.run("the classic colours and fonts", "wine", "regedit", registry)
            # The font replacements count from the next server on. Its services are started
            # here too, their output in the log: started by a program of the run, they would
            # hold that program's output open after it has ended.
            self.run("ending the first server", "wineserver", "-k")
            self.run("the run's server", "wineserver", "-p")
            self.run("the run's services", "wineboot")
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exception):
        subprocess.run(["wineserver", "-k"], env=self.environment(), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=DEADLINE)
        shutil.rmtree(self.folder, ignore_errors=True)

    def run(self, what, *command, timeout=DEADLINE):
        """Runs a command in the prefix and waits for it; what it wrote, or a failure that
        shows it. Its output goes to a file: Wine's server and services, which outlive the
        command, must not hold the caller's pipes."""
        with open(self.log, "w") as log:
            try:
                result = subprocess.run(command, env=self.environment(), stdin=subprocess.DEVNULL,
                                        stdout=log, stderr=subprocess.STDOUT, timeout=timeout)
            except subprocess.TimeoutExpired:
                raise Failed(f"{what}: {' '.join(command)} did not end within {timeout:.0f} s") from None
        with open(self.log, errors="replace") as log:
            output = log.read()
        if result.returncode != 0:
            raise Failed(f"{what}: {' '.join(command)} ended with status {result.returncode}: {output.strip()}")
        return output

    def path(self, windows_path):
        """Where a path of the prefix's drive C: is on Linux."""
        drive, _, rest = windows_path.partition(":\\")
        if drive.upper() != "C":
            raise ValueError(windows_path)
        return os.path.join(self.folder, "prefix", "drive_c", *rest.split("\\"))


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


class WineProgram(Program):
    """One run of the Windows build in a prefix, with Program's questions answered from the
    window as oleacc reads it. Objects are known by the names they had at start, as on Linux:
    by their place in the tree.

    Reading the tree takes the best part of a second, so the questions of one poll share one
    reading: it serves for SNAPSHOT_AGE seconds, and never past an input given since."""

    SNAPSHOT_AGE = 0.1

    # Program.has_state's AT-SPI states, as oleacc names them; SHOWING is "not invisible".
    STATES = {"FOCUSED": "focused", "CHECKED": "checked", "PRESSED": "pressed"}

    def __init__(self, session, prefix, path, probe, arguments=()):
        self.session = session
        self.prefix = prefix
        self.path = path
        self.probe = probe
        self.scale = 1.0
        self.speech_start = None
        self.errors = tempfile.TemporaryFile()
        self.snapshot = None
        self.process = subprocess.Popen(["wine", path, *arguments], env=prefix.environment(),
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=self.errors)
        self.window = wait_for("the window Kalvoranz", self._find_window)
        tree = wait_for("the window's accessible tree", self._tree_if_there)
        self.client_area = tree[0].location
        self.app = self
        self.paths = {}
        for index, node in enumerate(tree):
            self.paths.setdefault(node.name, index)
        wait_until_equal("the lamp of bit 7 when the window is painted", lambda: self.lamps()[7], SILVER)

    def _find_window(self):
        self._expect_running()
        return find_window()

    def _tree_if_there(self):
        self._expect_running()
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

    def _read_tree(self):
        listing = subprocess.run(["wine", self.probe, "tree"], env=self.prefix.environment(),
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=DEADLINE)
        if listing.returncode != 0:
            raise Failed(f"the accessible tree could not be read: {listing.stderr.strip()}")
        return [Node(line) for line in listing.stdout.splitlines() if line.strip()]

    def client(self):
        return self.client_area

    def named(self, name):
        if name not in self.paths:
            raise Failed(f"no accessible object named '{name}' at start")
        return self.tree()[self.paths[name]]

    def has_state(self, name, state):
        node = self.named(name)
        if state == "SHOWING":
            return "invisible" not in node.states
        return self.STATES[state] in node.states

    def readout(self, caption):
        names = [node.name for node in self.tree() if node.name.startswith(caption + ": ")]
        if len(names) != 1:
            raise Failed(f"expected one readout named by '{caption}', found {len(names)}")
        return names[0][len(caption) + 2:]

    def where(self, name, rect):
        x, y, width, height = self.named(name).location
        return x + width // 2, y + height // 2

    # Input: what the tree says afterwards is read afresh.
    def key(self, key):
        self.snapshot = None
        super().key(key)

    def click(self, name, rect):
        self.snapshot = None
        super().click(name, rect)

    def hold(self, key):
        self.snapshot = None
        return super().hold(key)

    def press(self, name):
        """The default action of the object of this name, as assistive technology does it."""
        self.snapshot = None
        done = subprocess.run(["wine", self.probe, "press", name], env=self.prefix.environment(),
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=DEADLINE)
        if done.returncode != 0:
            raise Failed(f"the default action of '{name}' failed: {done.stderr.strip()}")
