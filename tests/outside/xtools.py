# SPDX-License-Identifier: GPL-3.0-or-later
"""The X tools the outside tests act and look through, and how they wait.

Pointer and keys go through the XTEST extension (xdotool); colours come from screenshots
(ImageMagick's import); windows are found by xdotool and measured by xwininfo. Every wait
ends as soon as what it waits for is there, or fails naming it.
"""
import subprocess
import time

# The colours the tests look for, as 8-bit RGB: a lamp off and on, its ring, the classic
# button face, the default button's frame.
SILVER = (192, 192, 192)
RED = (255, 0, 0)
WHITE = (255, 255, 255)
BUTTON_FACE = (240, 240, 240)
BLACK = (0, 0, 0)
WINDOW_NAME = "^Kalvoranz$"
# How long any single wait may take. Waits end as soon as what they wait for is there, so
# this only bounds a failure; it is long because a sanitizer build on a busy machine can
# take seconds for what takes milliseconds otherwise.
DEADLINE = 60.0
# How often an X tool is run again after it lost a race with a window that went away.
X_RACE_RETRIES = 5


class Failed(AssertionError):
    """What a test expected did not happen."""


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


def wait_until_changed(what, probe, before):
    """Polls probe() until it returns something other than before; that value."""
    return wait_for(what, lambda: (value := probe()) != before and value)


def expect(what, seen, expected):
    if seen != expected:
        raise Failed(f"{what}: expected {expected!r}, saw {seen!r}")


def visible_windows(pid=None):
    """The visible windows named Kalvoranz, of process pid where given."""
    # --all: by default a window that meets any one condition is found, so the window of a
    # program that is still going away would do.
    search = ["xdotool", "search", "--all", "--onlyvisible", "--name", WINDOW_NAME]
    if pid is not None:
        search[3:3] = ["--pid", str(pid)]
    return [window for window in tool(*search, may_find_nothing=True).split("\n") if window]


def find_window(pid=None, besides=()):
    """The first visible window named Kalvoranz, of process pid where given, other than those
    besides; "" while none is."""
    found = [window for window in visible_windows(pid) if window not in besides]
    return found[0] if found else ""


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
