#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows build (kalvoranz.exe) under Wine, in a fresh prefix of its own, with openbox:
the same keys and pointer as on Linux, its own reference pictures, what assistive technology
on Windows reads (KALVORANZ_PROBE), and its setup (KALVORANZ_SETUP). See scenario.py for how
to run it.
"""
import itertools
import os
import re

import layout
from expectations import NAMES_AT_START, OUTER
from program import Program, WindowsBuild
from scenario import (AT_THE_WINDOW, SessionTest, a_held_button_is_drawn_sunken, bit_by_pointer, ends_by,
                      escape_during_a_press_resets, expect_lamps, expect_readouts, expect_reference,
                      looks_like_its_reference_pictures, environment_path, main, rows, with_trainer)
from wine import WinePrefix
from xtools import (SILVER, Failed, Screenshot, expect, tool, wait_for, wait_until_changed, wait_until_equal,
                    window_area)


# The scenarios of the Windows build under Wine. Wine draws the window's frame itself, so
# the X window is the whole Windows window, frame included.

# What assistive technology on Windows reads at start, in the order the probe walks it, each
# object as role | name | description | states | default action; the names, which the C++
# tests expect too, are tests/accessible-names.json's.
TEXT = ("static text", "", "read only", "")
WINDOWS_TREE_AT_START = [
    " | ".join((role, name, description, states, action)) for name, (role, description, states, action) in zip(
        NAMES_AT_START, [
            ("client", "", "focusable,focused", ""),
            ("pane", "", "", ""),
            *[TEXT] * 9,  # six readouts, the first caption, the heading, the legend
            ("grouping", "", "", ""),
            ("push button", "", "focusable,focused", "Drücken"),
            ("push button", "", "focusable", "Drücken"),
            *[TEXT] * 15,  # the dates and their captions, "Hex", "mal 1", "mal 16", the "2"s
            *[("push button", "aus", "focusable", "Umschalten")] * 8,
            *[("graphic", "", "", "")] * 8,
            *[("static text", "", "invisible,read only", "")] * 8,  # the place values
            *[TEXT] * 2,  # the two captions on the window itself
        ], strict=True)
]


def accessible_tree_on_windows(t):
    """Every object's role, name, description, states and default action, as on Linux; the
    default action of a bit button switches it, as a click does."""
    expect("the accessible tree at start", [repr(node) for node in t.reader.tree()], WINDOWS_TREE_AT_START)
    t.reader.press("Bit 3")
    expect_lamps(t, {3})
    expect_readouts(t, ["3", "8", "8", "08", "8", "0"])
    wait_until_equal("Bit 3 after its default action", lambda: repr(t.named("Bit 3")),
                     "push button | Bit 3 | an | checked,focusable | Umschalten")
    for name, expected in (("Lampe Bit 3: aus", "graphic | Lampe Bit 3: an |  |  | "),
                           ("Stellenwert von Bit 3: 8", "static text | Stellenwert von Bit 3: 8 |  | read only | ")):
        expect(name, repr(t.named(name)), expected)


def resize_scrolls_on_windows(t):
    """Smaller than its content, the window has scroll bars, and its content scrolls under
    them, to a button that takes the focus out of sight and by the mouse wheel; larger, it has
    none and its brush shows beside the panel."""
    readout = "Aktuell geschaltener Gesamtwert: 0"

    def in_view(name=readout):
        x, y, width, height = t.client()
        left, top, box_width, box_height = t.named(name).location
        return x <= left and left + box_width <= x + width and y <= top and top + box_height <= y + height

    def resize(width, height):
        tool("xdotool", "windowsize", t.window, str(width), str(height))
        wait_for(f"the window at {width} × {height}", lambda: window_area(t.window)[2:] == (width, height))
        t.reader.client_area = wait_until_changed("the client area", lambda: t.reader.tree()[0].location,
                                                  t.reader.client_area)

    def page(bar_point, what):
        """Clicks the scroll bar's track at bar_point until the readout has scrolled into view
        that way, each click waiting for the readout to move."""
        for _ in range(10):
            if what():
                return
            before = t.named(readout).location
            tool("xdotool", "mousemove", *(str(v) for v in bar_point(t.client())), "click", "1")
            t.reader.changed()
            wait_until_changed(f"the readout to scroll ({what.__name__})", lambda: t.named(readout).location, before)
        raise Failed(f"{readout} did not scroll into view ({what.__name__})")

    resize(300, 200)
    expect(f"'{readout}' in view before scrolling", in_view(), False)
    # Tab from RESET to the close button below it, out of sight: it scrolls into view.
    expect("'Schließen' in view before Tab", in_view("Schließen"), False)
    t.key("Tab")
    wait_for("'Schließen' scrolled into view by Tab", lambda: in_view("Schließen"))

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

    # A notch of the wheel turned away from the user brings the content down.
    top = t.named(readout).location[1]
    x, y, width, height = t.client()
    tool("xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "4")
    t.reader.changed()
    wait_for("the readout to come down by the wheel", lambda: t.named(readout).location[1] > top)

    resize(800, 600)
    wait_for("the content back at its place", lambda: t.named(readout).location[:2] == (
        t.client()[0] + 248, t.client()[1] + 344))
    wait_for("wide silver strips", lambda: t.pixel(700, 100) == SILVER and t.pixel(100, 550) == SILVER)


def colours_of(picture):
    """How many colours the pixels of one of the program's XPM pictures have."""
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "resources", "icons", picture),
              encoding="ascii") as file:
        strings = re.findall(r'"([^"]*)"', file.read())
    width, height, colours = (int(v) for v in strings[0].split()[:3])
    return len({c for row in strings[1 + colours:1 + colours + height] for c in row[:width]})


def window_icons(window):
    """The icons a window shows on the X side (_NET_WM_ICON, which Wine sets from the
    window's small and large icon): each as (width, height, number of colours)."""
    values = [int(v) for v in re.findall(r"\d+", tool("xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON")
                                          .partition("=")[2])]
    icons = []
    while len(values) >= 2:
        width, height = values[:2]
        icons.append((width, height, len(set(values[2:2 + width * height]))))
        values = values[2 + width * height:]
    return sorted(icons)


def its_icons(t):
    """The icons come from the program's resources: the window's picture in the title bar, the
    application's on the taskbar and in the task switcher, and in the program file, which
    Explorer shows, every size Windows asks for from 16 to 256 pixels."""
    expect("the window's icons", window_icons(t.window),
           [(16, 16, colours_of("window.xpm")), (32, 32, colours_of("application.xpm"))])
    expect("the sizes of the program file's icon", t.reader.file_icon_sizes(), "16 20 24 32 40 48 64 256")


# A screen narrower than the window's place needs, as an old projector's in a classroom.
SMALL_SCREEN = (800, 600)


def texts_running_into_another(tree):
    """The pairs of texts shown whose accessible rectangles overlap, by name."""
    texts = [node for node in tree if node.role == "static text" and "invisible" not in node.states]

    def overlap(a, b):
        (ax, ay, aw, ah), (bx, by, bw, bh) = a.location, b.location
        return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah
    return [(a.name, b.name) for a, b in itertools.combinations(texts, 2) if overlap(a, b)]


def in_proportion(t):
    """At the screen's density, the window as it is designed for 96 dpi, in the density's
    pixels: its client area; its buttons where the layout has them, to the pixel (rounding
    apart); no text running into another, as none does at 96 dpi; a bit switched by the
    pointer."""
    dpi = round(t.scale * 96)

    def device(length):
        return (2 * length * dpi + 96) // 192  # the nearest pixel, a half up, as Windows rounds
    left, top, width, height = t.client()
    expect("the client area", (width, height), (device(538), device(401)))
    buttons = [(f"Bit {bit}", layout.bit_button(bit)) for bit in (7, 0)]
    buttons += [("RESET", layout.control("BitBtn2")), ("Schließen", layout.control("BitBtn3"))]
    for name, (x, y, w, h) in buttons:
        bx, by, bw, bh = t.named(name).location
        seen = (bx - left, by - top, bx - left + bw, by - top + bh)
        wanted = tuple(device(v) for v in (x, y, x + w, y + h))
        expect(f"where {name} is, within a pixel",
               tuple(e if abs(s - e) <= 1 else s for s, e in zip(seen, wanted)), wanted)
    expect("texts running into another", texts_running_into_another(t.reader.tree()), [])
    bit_by_pointer(4)(t)


def opens_moved_onto_a_small_screen(t):
    """On a screen whose right edge it would cross at its place, the window opens moved in no
    further than needed: its right edge on the screen's, at its own height."""
    left, top, width, height = OUTER
    expect("the window, frame included, on the small screen", t.outer(),
           (SMALL_SCREEN[0] - width, top, width, height))


def the_same_windows_window_with(arguments):
    """Whatever the arguments, the same window, which c ends silently."""
    def scenario(t):
        expect("the window, frame included", window_area(t.window), OUTER)
        expect_reference(t, "wine-start")
        t.key("c")
        t.expect_silent_end()
    return with_trainer(scenario, arguments=arguments)


def is_32_bit(program):
    """Whether a Windows program file is for 32-bit x86 (its header's machine), not x86-64."""
    with open(program, "rb") as file:
        header = file.read(4096)
    pe = int.from_bytes(header[0x3C:0x40], "little")
    return int.from_bytes(header[pe + 4:pe + 6], "little") == 0x14C


# Where the setup installs and registers the program: the 32-bit one, as on a 64-bit Windows,
# in the 32-bit Program Files and the registry's 32-bit view.
PROGRAM = environment_path("KALVORANZ_PROGRAM")
IS_32_BIT = bool(PROGRAM) and is_32_bit(PROGRAM)
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvoranz"
REGISTRY_VIEW = "/reg:32" if IS_32_BIT else "/reg:64"
START_MENU_ENTRY = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Kalvoranz.lnk"
INSTALLED = r"C:\Program Files (x86)\Kalvoranz" if IS_32_BIT else r"C:\Program Files\Kalvoranz"


def installed_apps_entry(prefix):
    """The values of the setup's entry in the list of installed apps, by name; None where
    there is no entry."""
    status, listing = prefix.run_for_status("the installed apps' entry", "wine", "reg", "query", UNINSTALL_KEY,
                                             REGISTRY_VIEW)
    if status != 0:
        return None
    values = (re.match(r"\s+(\S+)\s+(REG_\w+)\s+(.*)$", line) for line in listing.splitlines())
    return {value[1]: value[3] for value in values if value}


def the_setup(test):
    setup = environment_path("KALVORANZ_SETUP")
    if not setup:
        test.skipTest("needs the setup (KALVORANZ_SETUP)")
    return setup


def setup_installs_and_uninstalls(test):
    """The setup, silently: the program in Program Files, an entry in the Start menu and one
    in the list of installed apps; the installed program runs; the uninstaller, silently,
    leaves nothing of what the setup installed."""
    prefix = test.prefix
    prefix.run("the setup", "wine", the_setup(test), "/S")
    folder = prefix.path(INSTALLED)
    expect("installed files", sorted(os.listdir(folder)), ["kalvoranz.exe", "uninstall.exe"])
    expect("the Start-menu entry", os.path.isfile(prefix.path(START_MENU_ENTRY)), True)
    entry = installed_apps_entry(prefix)
    for name, value in (("DisplayName", "Kalvoranz"), ("DisplayVersion", "1.0.0"),
                        ("UninstallString", f'"{INSTALLED}\\uninstall.exe" _?={INSTALLED}')):
        expect(f"{name} in the installed apps' entry", entry.get(name), value)
    # Its size in KiB, as the list shows it: the files', as Windows counts them (NSIS rounds).
    size = sum(os.path.getsize(os.path.join(folder, name)) for name in os.listdir(folder)) / 1024
    listed = int(entry.get("EstimatedSize", "0"), 16)
    expect(f"the entry's size, {listed} KiB, within 1 KiB of the files', {size:.1f} KiB", abs(listed - size) <= 1, True)
    t = test.trainer(path=INSTALLED + r"\kalvoranz.exe")
    t.switch(0, True)
    t.key("c")
    t.expect_silent_end()
    prefix.run("the uninstaller", "wine", INSTALLED + r"\uninstall.exe", "/S")
    # Started by hand, the uninstaller runs on from a copy of itself, which removes the folder.
    wait_for("the installed folder to be removed", lambda: not os.path.exists(folder))
    expect("the Start-menu entry after uninstalling", os.path.exists(prefix.path(START_MENU_ENTRY)), False)
    expect("the installed apps' entry after uninstalling", installed_apps_entry(prefix), None)


def setup_never_leaves_half_an_install(test):
    """Over a running trainer, the silent setup and the silent uninstaller change nothing and
    fail with a line saying why; a second setup goes where the first one was put with /D=; the
    uninstaller as the list of installed apps starts it returns when all is gone, the folders
    the setup made for /D= too."""
    prefix, setup = test.prefix, the_setup(test)
    chosen = r"C:\Schule\Programme\Kalvoranz"
    prefix.run("the setup into a folder of its own", "wine", setup, "/S", "/D=" + chosen)
    folder = prefix.path(chosen)
    with open(os.path.join(folder, "kalvoranz.exe"), "rb") as file:
        program = file.read()

    def uninstaller():
        """The silent uninstaller's command as the entry gives it: the program, /S, _?= and
        the folder (spaces and all) last."""
        path, arguments = re.fullmatch(r'"([^"]+)" (.*)', installed_apps_entry(prefix)["QuietUninstallString"]).groups()
        return [path, *arguments.split(" ", 1)]

    t = test.trainer(path=chosen + r"\kalvoranz.exe")
    for what, command in (("the setup", [setup, "/S"]), ("the uninstaller", uninstaller())):
        status, output = prefix.run_for_status(f"{what} over a running trainer", "wine", *command)
        expect(f"{what}'s status over a running trainer", status, 2)
        expect(f"{what}'s lines over a running trainer", [line for line in output.splitlines() if "Kalvoranz" in line],
               ["Kalvoranz läuft noch; es wurde nichts verändert. Bitte schließen Sie Kalvoranz und versuchen Sie es"
                " erneut."])
        expect(f"the files after {what} over a running trainer", sorted(os.listdir(folder)),
               ["kalvoranz.exe", "uninstall.exe"])
        with open(os.path.join(folder, "kalvoranz.exe"), "rb") as file:
            expect(f"the program after {what} over a running trainer", file.read() == program, True)
        expect(f"the entry after {what} over a running trainer", installed_apps_entry(prefix) is not None, True)
    t.key("c")
    t.expect_silent_end()

    prefix.run("the second setup", "wine", setup, "/S")
    expect("a second copy in Program Files", os.path.exists(prefix.path(INSTALLED)), False)
    expect("the entry's folder after the second setup", installed_apps_entry(prefix)["InstallLocation"], chosen)

    prefix.run("the uninstaller as the list of installed apps starts it", "wine", *uninstaller())
    # Returned, it has done it all; only its own file may be left, with the folders around it,
    # to go when Windows next starts: Wine does not let a running program move its own file
    # out of the way, as Windows does.
    expect("the Start-menu entry after uninstalling", os.path.exists(prefix.path(START_MENU_ENTRY)), False)
    expect("the installed apps' entry after uninstalling", installed_apps_entry(prefix), None)
    made = prefix.path(r"C:\Schule")

    def left():
        return [os.path.relpath(os.path.join(top, name), made) for top, folders, files in os.walk(made)
                for name in folders + files] if os.path.exists(made) else None
    expect("what is left of the folders the setup made, after uninstalling",
           left() in (None, ["Programme", "Programme/Kalvoranz", "Programme/Kalvoranz/uninstall.exe"]), True)
    prefix.run("Windows starting again", "wineboot", "--restart")
    expect("what is left of the folders the setup made, after Windows started again", left(), None)


class WineSessionTest(SessionTest):
    """The tests of a session with a window manager and a Wine prefix of its own, whose screen
    has DPI pixels an inch."""
    SESSION = {"window_manager": True}
    DPI = 96

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.prefix = cls.enterClassContext(WinePrefix(cls.DPI))
        cls.probe = environment_path("KALVORANZ_PROBE")
        if cls.probe is None:
            raise Failed("KALVORANZ_PROBE names no accessibility probe")

    def trainer(self, path=None, **start):
        return self.started(Program(self.session, path or self.program, build=WindowsBuild(self.prefix, self.probe),
                                    **start))


@rows([
    *AT_THE_WINDOW,
    ("looks like its reference pictures",
     with_trainer(lambda t: looks_like_its_reference_pictures(t, "wine-"))),
    ("the accessible tree", with_trainer(accessible_tree_on_windows)),
    ("the window in proportion", with_trainer(in_proportion)),
    *[(f"bit {bit} on and off by pointer", with_trainer(bit_by_pointer(bit))) for bit in (7, 4, 0)],
    ("Esc during a press resets", with_trainer(escape_during_a_press_resets)),
    ("a held button is drawn sunken", with_trainer(a_held_button_is_drawn_sunken)),
    ("C ends the program with status 0", with_trainer(ends_by("shift+c"))),
    ("resizing scrolls and widens the strips", with_trainer(resize_scrolls_on_windows)),
    ("its icons", with_trainer(its_icons)),
    *[(f"the same window with arguments: {name}", the_same_windows_window_with(arguments))
      for name, arguments in (("options", ["--help", "-platform", "offscreen", "/S"]),
                              ("very long", ["A" * 30000]))],
    ("the setup installs and uninstalls", setup_installs_and_uninstalls),
    ("the setup never leaves half an install", setup_never_leaves_half_an_install),
])
class WineSession(WineSessionTest):
    """At the window on an ordinary screen, and the setup."""


# On denser screens: 125 %, 150 % and 200 % in Windows' display settings.
@rows([("the window in proportion", with_trainer(in_proportion))])
class WineSessionAt120Dpi(WineSessionTest):
    DPI = 120


@rows([("the window in proportion", with_trainer(in_proportion)),
       ("looks like its reference picture", with_trainer(lambda t: expect_reference(t, "wine-144dpi-start")))])
class WineSessionAt144Dpi(WineSessionTest):
    DPI = 144


@rows([("the window in proportion", with_trainer(in_proportion))])
class WineSessionAt192Dpi(WineSessionTest):
    DPI = 192


# No window manager: openbox would move the window onto the screen itself, as Windows does not.
@rows([("opens moved onto a small screen", with_trainer(opens_moved_onto_a_small_screen))])
class WineSmallScreenSession(WineSessionTest):
    SESSION = {"size": SMALL_SCREEN}


if __name__ == "__main__":
    main()
