#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The trainer's web page in Debian's Chromium, headless, driven over the DevTools protocol:
the desktop's scenarios (tests/outside/scenario.py) with the page as the program, what
Chromium's accessibility tree gives a screen reader, the page's own keys and pointer, its
pictures against the Linux build's, and its end. From a local web server on 127.0.0.1 and
from the file itself.
  KALVORANZ_PAGE   the page under test (build-web/web/index.html; required)
  KALVORANZ_FAILURE_PICTURES, KALVORANZ_RENEW_REFERENCES   as for the desktop's scenarios
Run as unittest runs tests, for example
  KALVORANZ_PAGE=build-web/web/index.html tests/web/test_browser.py -k "Tab order"
"""
import functools
import http.server
import math
import os
import struct
import sys
import threading
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, "outside"))

import layout  # noqa: E402
import scenario  # noqa: E402
from devtools import Browser, page_under_test  # noqa: E402
from expectations import NAMES_AT_START, readout_text  # noqa: E402
from scenario import expect_focus, expect_lamps, rows, with_trainer  # noqa: E402
from xtools import (RED, SILVER, WHITE, Failed, expect, read_picture, wait_for, wait_until_equal,  # noqa: E402
                    write_picture)

# The viewport of a tab, larger than the window, and where the client area lies in it.
VIEWPORT = (800, 600)
# A viewport that holds the window zoomed to 200 % too.
ZOOMED_FROM = (1200, 900)
CLIENT = (4, 23, 538, 401)
# The window, its frame about the client area.
WINDOW = (0, 0, 2 * CLIENT[0] + CLIENT[2], CLIENT[1] + CLIENT[3] + CLIENT[0])
# The protocol's modifier bits.
ALT, CTRL, SHIFT = 1, 2, 8
KEYS = {"Return": "Enter", "space": " ", "Escape": "Escape", "Tab": "Tab"}
# The names a browser has at start, in the desktop's order: the place values are hidden then,
# and a browser leaves them out, where the desktop has them, not showing.
SHOWN_AT_START = [name for name in NAMES_AT_START if name and not name.startswith("Stellenwert von")]
# Objects that are only the structure of the page, which a screen reader does not present.
STRUCTURE = {"generic", "StaticText", "InlineTextBox"}


def png_pixels(data):
    """A PNG image's width, height and 8-bit RGB pixels, for the 8-bit RGB(A) images
    Chromium writes."""
    width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
    if depth != 8 or kind not in (2, 6):
        raise Failed(f"a PNG image of depth {depth} and colour type {kind}")
    chunks, offset = b"", 8
    while offset < len(data):
        length, name = struct.unpack(">I4s", data[offset:offset + 8])
        if name == b"IDAT":
            chunks += data[offset + 8:offset + 8 + length]
        offset += 12 + length
    raw = zlib.decompress(chunks)
    step = 3 if kind == 2 else 4
    stride = width * step
    rows_seen, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind_of_filter, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind_of_filter == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind_of_filter == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind_of_filter == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                line[i] = (line[i] + near[2]) & 0xFF
        rows_seen.append(bytes(line))
        previous = line
    pixels = b"".join(rows_seen)
    if step == 4:
        pixels = b"".join(pixels[i:i + 3] for i in range(0, len(pixels), 4))
    return width, height, pixels


class Shot:
    """A screenshot of the client area (or of another rectangle of the viewport), in device
    pixels; pixel() takes their coordinates."""

    def __init__(self, page, rect=CLIENT):
        self.width, self.height, self.rgb = png_pixels(page.screenshot(*rect))

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.rgb[offset:offset + 3])

    def save(self, path):
        write_picture(path, self.width, self.height, self.rgb)


class AccessibleTree:
    """The page as a screen reader reads it from Chromium: each named object of the tree
    with the control it belongs to (the element that carries the control's number), found at
    start by its name then, read afresh every time after."""

    def __init__(self, page):
        self.page = page
        # A control hidden at start (a place value) is not in the tree: it is known by the
        # text it would be read by.
        self.at_start = {name: control for control, name in self._hidden_texts().items()}
        self.at_start.update({node["name"]: control for control, node in self.by_control().items() if node["name"]})

    def nodes(self):
        """The tree's objects that are not ignored, depth first, each with its name, role,
        description, states, properties and the DOM node it stands for."""
        tree = {node["nodeId"]: node for node in self.page.accessible_tree()}
        found = []

        def walk(node):
            if not node.get("ignored"):
                properties = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
                found.append({"name": node.get("name", {}).get("value", ""),
                              "role": node.get("role", {}).get("value", ""),
                              "description": node.get("description", {}).get("value", ""),
                              "states": {name for name, value in properties.items() if value in (True, "true")},
                              "properties": properties,
                              "dom": node.get("backendDOMNodeId")})
            for child in node.get("childIds", []):
                if child in tree:
                    walk(tree[child])
        walk(next(iter(tree.values())))
        return found

    def _hidden_texts(self):
        return self.page.evaluate("""Object.fromEntries([...document.querySelectorAll('[data-control][hidden]')]
            .map(e => [e.dataset.control, e.getAttribute('aria-label') || e.textContent]))""")

    def by_control(self):
        """Each control's named object: where several stand for one control (a text and its
        box, the window and its title), the first with a name."""
        owners = self._owners()
        controls = {}
        for node in self.nodes():
            control = owners.get(node["dom"])
            if control is not None and (control not in controls or not controls[control]["name"]):
                controls[control] = node
        return controls

    def _owners(self):
        """The control each DOM node belongs to: its own or its nearest ancestor's number, or
        the window."""
        owners = {}

        def walk(node, owner):
            attributes = node.get("attributes", [])
            pairs = dict(zip(attributes[::2], attributes[1::2]))
            if "data-control" in pairs:
                owner = pairs["data-control"]
            elif "window" in pairs.get("class", "").split():
                owner = "window"
            owners[node["backendNodeId"]] = owner
            for child in node.get("children", []):
                walk(child, owner)
        walk(self.page.call("DOM.getDocument", depth=-1)["root"], None)
        return owners

    def control_named(self, name):
        if name not in self.at_start:
            raise Failed(f"no accessible object named '{name}' at start")
        return self.at_start[name]

    def node(self, name):
        return self.by_control().get(self.control_named(name))

    def names(self):
        return [node["name"] for node in self.by_control().values()]


class Named:
    """An object of the tree, by the name it had at start."""

    def __init__(self, tree, name):
        self.tree, self.name = tree, name

    def get_name(self):
        node = self.tree.node(self.name)
        return node["name"] if node else None


class PageProcess:
    """What the scenarios ask of the program's process: it runs until the page says that
    the program has ended."""

    def __init__(self, trainer):
        self.trainer = trainer

    def poll(self):
        return 0 if self.trainer.ended() else None


class Build:
    WINDOW_ROLE = "application"


class Trainer:
    """The trainer's page in a tab of its own, as the scenarios act on a program."""

    build = Build()
    # What reads the page as a screen reader would.
    Reader = AccessibleTree

    def __init__(self, browser, url, viewport=VIEWPORT, scale=1, forced_colours=False, first_script=None):
        self.url = url
        self.page = browser.new_page(*viewport, scale)
        if forced_colours:
            self.force_colours(True)
        if first_script:
            self.page.call("Page.addScriptToEvaluateOnNewDocument", source=first_script)
        self.page.navigate(url)
        self.reader = self.Reader(self.page)
        self.process = PageProcess(self)

    def end(self):
        errors = self.page.errors()
        self.page.close()
        expect("what the page reported as errors", errors, [])

    def ended(self):
        return self.page.evaluate("document.querySelector('.ended') !== null")

    def expect_silent_end(self):
        wait_for("the page saying that the program has ended", self.ended)
        expect("what the page says then", self.page.evaluate("document.querySelector('.ended').textContent"),
               "Kalvoranz ist beendet.")
        expect("the focus then", self.page.evaluate("document.activeElement.textContent"), "Neu starten")

    def screenshot(self):
        return Shot(self.page)

    def window(self):
        """A screenshot of the whole window, its frame and caption too."""
        return Shot(self.page, WINDOW)

    def force_colours(self, active):
        """The browser's forced colours (a high-contrast theme) on or off, as the system's
        setting changes them."""
        self.page.call("Emulation.setEmulatedMedia",
                       features=[{"name": "forced-colors", "value": "active" if active else "none"}])

    def system_colour(self, name):
        """A system colour as CSS names it ("ButtonFace"), as the page would paint it."""
        return tuple(self.page.evaluate(
            f"(() => {{ const probe = document.createElement('div'); probe.style.forcedColorAdjust = 'none';"
            f" probe.style.color = '{name}'; document.body.append(probe);"
            " const rgb = getComputedStyle(probe).color.match(/\\d+/g).slice(0, 3).map(Number);"
            " probe.remove(); return rgb; })()"))

    def lamps(self):
        shot = self.screenshot()
        colours = {}
        for bit in range(8):
            centre, ring = layout.lamp(bit)
            colours[bit] = shot.pixel(*centre) if shot.pixel(*ring) == WHITE else None
        return colours

    def where(self, name, rect):
        """The centre of a control in the viewport, where the layout has it."""
        x, y = layout.centre(rect)
        return CLIENT[0] + x, CLIENT[1] + y

    def click(self, name, rect):
        x, y = self.where(name, rect)
        self.page.mouse("down", x, y)
        self.page.mouse("up", x, y)

    def switch(self, bit, on):
        self.click(f"Bit {bit}", layout.bit_button(bit))
        wait_until_equal(f"lamp of bit {bit} after its click", lambda: self.lamps()[bit], RED if on else SILVER)

    def key(self, name, kind="both", repeat=False):
        """A key as xdotool names it ("shift+Tab", "Return", "c")."""
        *held, key = name.split("+")
        modifiers = sum({"shift": SHIFT, "ctrl": CTRL, "alt": ALT}[m] for m in held)
        self.page.key(KEYS.get(key, key), modifiers, kind, repeat)

    def named(self, name):
        return Named(self.reader, name)

    def readout(self, caption):
        return readout_text(self.reader.names(), caption)

    def has_state(self, name, state):
        node = self.reader.node(name)
        if state == "SHOWING":
            return node is not None
        return node is not None and state.lower() in node["states"]

    def role(self, name):
        return self.reader.node(name)["role"]

    def announcement(self):
        """What the live regions say now."""
        return self.page.evaluate(
            "[...document.querySelectorAll('[aria-live]')].map(r => r.textContent).join('')")


# Scenarios of the page's own.

def held_space_clicks_once(t):
    """Space held on a focused bit button, the browser repeating it: the release switches
    the bit once."""
    expect_focus(t, "RESET")
    for expected in ("Schließen", "Bit 7"):
        t.key("Tab")
        expect_focus(t, expected)
    t.key("space", kind="down")
    for _ in range(10):
        t.key("space", kind="down", repeat=True)
    expect("lamps while Space is held", t.lamps(), {bit: SILVER for bit in range(8)})
    t.key("space", kind="up")
    expect_lamps(t, {7})


def enter_repeats(t):
    """Enter held on a focused bit button clicks it on every repeat."""
    for _ in range(3):
        t.key("Tab")
    expect_focus(t, "Bit 6")
    t.key("Return", kind="down")
    expect_lamps(t, {6})
    t.key("Return", kind="down", repeat=True)
    expect_lamps(t, set())
    t.key("Return", kind="up")
    expect_lamps(t, set())


def escape_during_a_press_resets(t):
    """Esc while the pointer holds a bit button down: the press ends without a click, then
    RESET runs; the release later switches nothing."""
    t.switch(4, True)
    x, y = t.where("Bit 7", layout.bit_button(7))
    t.page.mouse("down", x, y)
    t.key("Escape")
    expect_lamps(t, set())
    t.page.mouse("up", x + 3, y + 2)
    t.switch(0, True)
    expect_lamps(t, {0})


def announces_each_switch(t):
    """After a switch and after RESET a live region says what changed."""
    t.switch(7, True)
    wait_until_equal("the announcement after bit 7", t.announcement, "an, Gesamtwert 128, Hex 8 0")
    t.key("Escape")
    wait_until_equal("the announcement after RESET", t.announcement, "Alle Bits aus, Gesamtwert 0")


def reads_as_the_desktop(t):
    """Every object a screen reader finds at start, by its name, in the desktop's order, and
    a toggle's state and description; none that it would present by its role alone (a
    control's canvas read out as "canvas")."""
    expect("the names at start", [n for n in t.reader.names() if n], SHOWN_AT_START)
    expect("the roles of objects without a name",
           [node["role"] for node in t.reader.nodes() if not node["name"] and node["role"] not in STRUCTURE], [])
    bit = t.reader.node("Bit 7")
    expect("bit 7's role", bit["role"], "button")
    t.switch(7, True)
    wait_until_equal("bit 7 pressed", lambda: "pressed" in t.reader.node("Bit 7")["states"], True)


# A control of each kind as a screen reader finds it in Chromium's tree at start: its role, its
# description, and the properties the layer decides (None: not there): a toggle's state, the
# keys that click a button.
AS_DESCRIBED = [
    ("Kalvoranz", "application", "", {"pressed": None}),
    ("Gruppensteuerung", "group", "", {}),
    ("Hex: 0", "StaticText", "", {}),
    ("2 hoch 7", "StaticText", "", {}),
    ("Lampe Bit 7: aus", "image", "", {}),
    ("Bit 7", "button", "aus", {"pressed": "false", "keyshortcuts": None}),
    ("RESET", "button", "", {"pressed": None, "keyshortcuts": None}),
    ("Schließen", "button", "", {"pressed": None, "keyshortcuts": "Alt+C"}),
]


def as_the_layer_describes(t):
    """Each kind of control with the role, description and properties the layer gives it,
    and a toggle's description and state as they change."""
    def seen(name, properties):
        node = t.reader.node(name)
        return node["role"], node["description"], {p: node["properties"].get(p) for p in properties}
    for name, role, description, properties in AS_DESCRIBED:
        expect(f"{name}'s role, description and properties", seen(name, properties), (role, description, properties))
    t.switch(7, True)
    wait_until_equal("bit 7 once switched on", lambda: seen("Bit 7", ["pressed"]),
                     ("button", "an", {"pressed": "true"}))


def focus_scrolled_into_view(t):
    """In a viewport smaller than the window, the page scrolls; the control that takes the
    focus comes into view, there at start, and after Tab and Shift+Tab."""
    def in_view():
        return t.page.evaluate("""(() => { const r = document.activeElement.getBoundingClientRect();
            return r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight; })()""")
    expect("the page scrolls", t.page.evaluate("document.documentElement.scrollWidth > innerWidth"), True)
    expect_focus(t, "RESET")
    wait_for("RESET in view at start", in_view)
    for key, expected in (("Tab", "Schließen"), ("Tab", "Bit 7"), ("shift+Tab", "Schließen")):
        t.key(key)
        expect_focus(t, expected)
        wait_for(f"{expected} in view", in_view)


def self_contained(t):
    """The page asks for nothing but itself (its fonts, icons and program are inside it),
    also while it is used, and stores nothing in the browser."""
    t.switch(7, True)
    t.key("Escape")
    expect_lamps(t, set())
    asked = [event["params"]["request"]["url"] for event in t.page.events
             if event["method"] == "Network.requestWillBeSent"]
    expect("what the page asked for", [url for url in asked if not url.startswith("data:")], [t.url])
    expect("what it stored", t.page.evaluate("[localStorage.length, sessionStorage.length, document.cookie]"),
           [0, 0, ""])


# A browser that compiles WebAssembly on the page's thread only when it is small, as Chromium
# before version 114 did up to 4 KB.
REFUSING_TO_COMPILE_AT_ONCE = """
window.refusedCompilations = 0;
WebAssembly.Module = function () {
  ++window.refusedCompilations;
  throw new RangeError('WebAssembly.Compile is disallowed on the main thread, if the buffer size is larger than 4KB.');
};
"""


def compiled_in_the_background(t):
    """Where the browser will not compile the program at once, the page has it compiled in the
    background, and the trainer starts and works all the same."""
    expect("the compilations the browser refused", t.page.evaluate("window.refusedCompilations"), 1)
    scenario.clicks_then([3, 1], ["1", "2", "10", "0A", "10", "0"])(t)


# Browsers that will not start the program: one that compiles no WebAssembly, and one that
# compiles it in the background only, where that fails.
COMPILING_NONE = """
WebAssembly.Module = function () { throw new WebAssembly.CompileError('refused for the test'); };
"""
FAILING_IN_THE_BACKGROUND = REFUSING_TO_COMPILE_AT_ONCE + """
WebAssembly.instantiate = function () { return Promise.reject(new WebAssembly.CompileError('refused for the test')); };
"""
# And one that compiles it but cannot make its instance (no memory): not tried again in the
# background, where it would fail alike (here, never answer).
NO_INSTANCE = """
WebAssembly.Instance = function () { throw new RangeError('no memory for the test'); };
WebAssembly.instantiate = function () { return new Promise(() => {}); };
"""
REFUSED = "Der Browser startet kein WebAssembly: CompileError: refused for the test"


def says_why_it_stopped(line, first_script=None, stop=None):
    """A program that does not start (first_script refuses it) or stops while it runs (stop,
    run in the page once it is shown) leaves no window that looks alive and does nothing: the
    page says why, as an alert a screen reader says at once, and no key reaches the program
    any more (c would say that it has ended)."""
    def run(test):
        page = test.browser.new_page(*VIEWPORT)
        try:
            if first_script:
                page.call("Page.addScriptToEvaluateOnNewDocument", source=first_script)
            if stop:
                page.navigate(test.url)
                page.evaluate(f"setTimeout(() => {{ {stop} }})")
            else:
                page.call("Page.navigate", url=test.url)
            said = wait_for("the page saying why the program stopped", lambda: page.evaluate(
                "document.querySelector('#kalvoranz > .ended[role=alert]')?.textContent"))
            expect("what the page says", said, line)
            page.key("c")
            page.evaluate("new Promise((settled) => setTimeout(() => requestAnimationFrame(settled)))")
            expect("what the page says after c", page.evaluate("document.getElementById('kalvoranz').textContent"),
                   line)
            if not stop:
                expect("the console", line in page.errors(), True)
        finally:
            page.close()
    return run


def by_touch(t):
    """A finger as the pointer, as on a tablet: a tap switches a bit, two quick taps switch it
    twice; a touch the browser takes for itself (to scroll) switches nothing and leaves the
    button raised."""
    t.page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)

    def tap(bit):
        t.page.touch("down", *t.where(f"Bit {bit}", layout.bit_button(bit)))
        t.page.touch("up")
    tap(7)
    expect_lamps(t, {7})
    tap(0)
    tap(0)
    scenario.expect_readouts(t, ["0", "0", "128", "80", "0", "8"])

    # Bit 0 has the focus and is raised; held by a finger, it is drawn otherwise.
    left, top, width, height = layout.bit_button(0)

    def button():
        return t.page.screenshot(CLIENT[0] + left, CLIENT[1] + top, width, height)
    raised = button()
    t.page.touch("down", *t.where("Bit 0", layout.bit_button(0)))
    wait_for("bit 0's button drawn held by a finger", lambda: button() != raised)
    t.page.touch("cancel")
    wait_for("bit 0's button raised again once the browser has taken the touch", lambda: button() == raised)
    expect_lamps(t, {7})


def option_c_on_a_mac_ends(t):
    """Option+C as a Mac's keyboard gives it: the character "ç" on the C key, with Alt."""
    t.page.key("ç", ALT, place="KeyC")
    t.expect_silent_end()


def close_box_ends(t):
    t.page.mouse("down", CLIENT[0] + CLIENT[2] - 8, 11)
    t.page.mouse("up", CLIENT[0] + CLIENT[2] - 8, 11)
    t.expect_silent_end()


def looks_like_the_desktop(t):
    """The row of bit buttons, bevels and captions in the bitmap face, pixel for pixel as on
    Linux; the whole client area against a reference picture of the page's own (Chromium
    draws the Liberation faces' edges and the lamps' outlines otherwise than Qt)."""
    expect("pixels of the bit buttons unlike Linux's (how many, the first of them)",
           bit_buttons_unlike(t.screenshot()), (0, []))
    scenario.looks_like_its_reference_pictures(t, "web-")


def in_forced_colours(t):
    """In a browser's forced colours the window takes the system's, as in a Windows
    high-contrast theme: no text keeps its own colour, a lamp that is on takes the highlight
    colour and one that is off the face colour; and when they go, the window's own colours
    come back."""
    face, text, highlight = (t.system_colour(name) for name in ("ButtonFace", "ButtonText", "Highlight"))
    t.click("Bit 7", layout.bit_button(7))
    wait_until_equal("the centres of lamps 7 and 6 after a click on bit 7",
                     lambda: tuple(t.screenshot().pixel(*layout.lamp(bit)[0]) for bit in (7, 6)), (highlight, face))
    shot = t.screenshot()

    def within(rect):
        left, top, width, height = rect
        return {(x, y) for y in range(top, top + height) for x in range(left, left + width)}
    # The group's buttons show glyphs, pictures that keep their colours as on Windows.
    outside_group = within((0, 0, shot.width, shot.height)) - within(layout.control("GroupBox1"))
    own = {(0, 0, 128), (128, 0, 0), (0, 128, 0), (255, 0, 0)} - {face, text, highlight}
    kept = sorted(point for point in outside_group if shot.pixel(*point) in own)
    expect("pixels in the window's own navy, maroon, green or red (the first of them)", (len(kept), kept[:5]), (0, []))
    expect("the text colour among the title's colours",
           text in {shot.pixel(*point) for point in within(layout.control("StaticText2"))}, True)
    t.force_colours(False)
    wait_until_equal("lamp 7 once forced colours have gone", lambda: t.lamps()[7], RED)


# Records where the page draws each text: the box of its ink, in layout pixels of the client
# area, at whatever ratio it is drawn.
TEXT_BOXES = r"""
window.kalvoranzTextBoxes = [];
const fillText = CanvasRenderingContext2D.prototype.fillText;
CanvasRenderingContext2D.prototype.fillText = function (text, x, y) {
  const ink = this.measureText(text);
  const place = this.getTransform();
  const canvas = this.canvas.getBoundingClientRect();
  const client = document.querySelector('.client').getBoundingClientRect();
  const perPixel = this.canvas.width / canvas.width;
  const at = (px, py) => [canvas.left - client.left + (place.a * px + place.e) / perPixel,
    canvas.top - client.top + (place.d * py + place.f) / perPixel];
  window.kalvoranzTextBoxes.push([...at(x - ink.actualBoundingBoxLeft, y - ink.actualBoundingBoxAscent),
    ...at(x + ink.actualBoundingBoxRight, y + ink.actualBoundingBoxDescent)]);
  return fillText.apply(this, arguments);
};
"""


def lamps_row():
    """The row of lamps, each with its ring and a pixel or two around it."""
    (left, middle), _ = layout.lamp(7)
    (right, _), _ = layout.lamp(0)
    return left - 15, middle - 16, right - left + 32, 32


def in_text_boxes(t):
    """The layout pixels of the texts the page has drawn so far, a pixel around each for the
    edges of its letters, two below for the accelerator's underline."""
    pixels = set()
    for left, top, right, bottom in t.page.evaluate("window.kalvoranzTextBoxes"):
        for y in range(math.floor(top) - 1, math.ceil(bottom) + 2):
            pixels.update((x, y) for x in range(math.floor(left) - 1, math.ceil(right) + 1))
    return pixels


# The window's frame outside its caption bar (whose gradient, icon, title and close box are
# drawn at the device's resolution): 4 pixels on each side, and the line below the caption.
FRAME = [(0, 0, WINDOW[2], 4), (0, WINDOW[3] - 4, WINDOW[2], 4), (0, 4, 4, WINDOW[3] - 8),
         (WINDOW[2] - 4, 4, 4, WINDOW[3] - 8), (4, CLIENT[1] - 1, CLIENT[2], 1)]


def drawn_as_at_one_twice_as_large(t, at_two, at_one):
    """Where nothing depends on the faces or on the device's resolution, the page at 2 is the
    page at 1 with each pixel doubled: the client area outside the texts drawn at either ratio,
    the lamps (drawn in device pixels, so rounder at 2) and the inside of the buttons with
    pictures (drawn at the device's resolution, beside their captions); and the window's
    frame. at_two, at_one: the client area and the window at each ratio."""
    (client_at_two, window_at_two), (client_at_one, window_at_one) = at_two, at_one

    def area(left, top, width, height):
        return {(x, y) for y in range(top, top + height) for x in range(left, left + width)}
    left_out = in_text_boxes(t) | area(*lamps_row())
    for name in ("BitBtn2", "BitBtn3"):
        # Within the bevels: the pictures' edges reach the focus frame.
        left, top, width, height = layout.control(name)
        left_out |= area(left + 4, top + 4, width - 8, height - 8)
    for name, two, one, rects, leaving_out in (
            ("client-area", client_at_two, client_at_one, [(0, 0, CLIENT[2], CLIENT[3])], left_out),
            ("window", window_at_two, window_at_one, FRAME, set())):
        unlike = pixels_unlike(two, one, rects, 2, leaving_out)
        if unlike[0]:
            folder = scenario.failure_pictures()
            two.save(os.path.join(folder, f"{name}-at-2-seen.png"))
            one.save(os.path.join(folder, f"{name}-at-1-seen.png"))
        expect(f"device pixels of the {name} at 2 unlike those at 1 doubled (how many, the first of them)",
               unlike, (0, []))


def at_twice_the_density(t):
    """At a device-pixel ratio of 2, as on a Mac's or a phone's screen, Liberation Sans serves
    the bitmap face, fitted, as on a Linux desktop scaled by two; the caption's too. Moved to
    a screen of a ratio of 1, the page looks as one opened there, and all that does not depend
    on the faces is what it was at 2, each pixel halved."""
    expect_in_the_stand_in(t, "web-200-start")
    at_two = t.screenshot(), t.window()
    zoom(t, 1)
    scenario.expect_reference(t, "web-start")
    expect("the caption's face at 1", caption_face(t), '"MS Sans Serif"')
    drawn_as_at_one_twice_as_large(t, at_two, (t.screenshot(), t.window()))
    stop_if_renewing()


def zoomed_to_twice_the_density(t):
    """A page opened at a ratio of 1 and zoomed to 200 % (the same screen pixels, half as many
    CSS pixels, each of two device pixels) is drawn anew in device pixels and in the stand-in:
    as one opened at 2, and where nothing depends on the faces, as at 1 twice as large."""
    at_one = t.screenshot(), t.window()
    zoom(t, 2)
    expect_in_the_stand_in(t, "web-200-start")
    drawn_as_at_one_twice_as_large(t, (t.screenshot(), t.window()), at_one)
    stop_if_renewing()


def zoomed_to_one_and_a_half_and_back(t):
    """Zoomed from a ratio of 1 to 150 %, where the bitmap face has no pixels, the page takes
    Liberation Sans, its texts fitted to it, and looks as one opened at 1.5; zoomed back to
    100 %, as one opened at 1."""
    zoom(t, 1.5)
    expect_in_the_stand_in(t, "web-150-start")
    zoom(t, 1)
    scenario.expect_reference(t, "web-start")
    expect("the caption's face at 1", caption_face(t), '"MS Sans Serif"')


def zoom(t, ratio):
    """The browser's zoom to that device-pixel ratio: the same screen pixels, as many CSS
    pixels as they make at that ratio; once the page's canvases have as many device pixels."""
    width, height = ZOOMED_FROM
    t.page.call("Emulation.setDeviceMetricsOverride", width=round(width / ratio), height=round(height / ratio),
                deviceScaleFactor=ratio, mobile=False)
    wait_for(f"the page's canvases at the ratio of {ratio}",
             lambda: t.page.evaluate("document.querySelector('.client > canvas').width") == round(ratio * CLIENT[2]))


def caption_face(t):
    return t.page.evaluate("getComputedStyle(document.querySelector('.caption')).fontFamily")


def pixels_unlike(shot, reference, rects, ratio=1, leaving_out=()):
    """The device pixels within rects (x, y, width, height in layout pixels) of a screenshot
    taken at a whole ratio that differ from a picture at 1 (a Shot, or a reference picture's
    file name), each of its pixels ratio × ratio of the shot's, leaving out those of the layout
    pixels leaving_out: how many, and the first of them."""
    if isinstance(reference, str):
        (width, _), expected = read_picture(os.path.join(scenario.REFERENCES, reference))
    else:
        width, expected = reference.width, reference.rgb
    differing = []
    for left, top, w, h in rects:
        for y in range(ratio * top, ratio * (top + h)):
            for x in range(ratio * left, ratio * (left + w)):
                if (x // ratio, y // ratio) in leaving_out:
                    continue
                at = 3 * (y // ratio * width + x // ratio)
                if shot.pixel(x, y) != tuple(expected[at:at + 3]):
                    differing.append((x, y))
    return len(differing), differing[:5]


def bit_buttons_unlike(shot):
    """The row of bit buttons' pixels unlike Linux's reference picture."""
    left, top, _, height = layout.bit_button(7)
    right = layout.bit_button(0)[0] + layout.bit_button(0)[2]
    return pixels_unlike(shot, "start.png", [(left, top, right - left, height)])


def expect_in_the_stand_in(t, reference):
    """The client area as its reference picture, the caption in Liberation Sans too."""
    scenario.expect_reference(t, reference)
    expect("the caption's face", caption_face(t), '"Liberation Sans"')


def stop_if_renewing():
    if scenario.renewing_references():
        raise Failed(f"renewed the reference pictures in {scenario.REFERENCES}: look at them before you commit them")


def in_the_stand_in(reference):
    """At a ratio where the bitmap face has no pixels to show (1.25, 1.5): Liberation Sans
    serves it, fitted, as on a scaled desktop, and edges lie on whole device pixels; the
    caption's too."""
    def run(t):
        expect_in_the_stand_in(t, reference)
        stop_if_renewing()
    return run


# The desktop's rows that need a window manager's frame or the X server's keys.
DESKTOP_ONLY = ("opens at its place", "the close box ends the program with status 0",
                "Space held on a focused bit button clicks once")


# What any engine does alike: the desktop's scenarios, the page's own keys and pointer.
ENGINE_ROWS = [
    *[row for row in scenario.AT_THE_WINDOW if row[0] not in DESKTOP_ONLY],
    *[(f"bit {bit} on and off by pointer", with_trainer(scenario.bit_by_pointer(bit))) for bit in (7, 4, 0)],
    ("Esc during a press resets", with_trainer(escape_during_a_press_resets)),
    ("a live region announces each switch", with_trainer(announces_each_switch)),
    ("the close box ends the program", with_trainer(close_box_ends)),
]
# Opened as a file.
FILE_ROWS = [
    ("start state", with_trainer(scenario.start_state)),
    ("value 10", with_trainer(scenario.clicks_then([3, 1], ["1", "2", "10", "0A", "10", "0"]))),
    ("c ends the program", with_trainer(scenario.ends_by("c"))),
]


class PageTest(unittest.TestCase):
    """The page from a web server on 127.0.0.1, or opened as a file, in one browser for the
    class."""

    failureException = Failed
    Browser = Browser
    Trainer = Trainer
    FROM_A_FILE = False

    @classmethod
    def setUpClass(cls):
        cls.page_file = page_under_test()
        cls.browser = cls.enterClassContext(cls.Browser())
        cls.url = cls.address()

    @classmethod
    def address(cls):
        if cls.FROM_A_FILE:
            return "file://" + cls.page_file
        handler = functools.partial(Quiet, directory=os.path.dirname(cls.page_file))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        cls.addClassCleanup(server.server_close)
        cls.addClassCleanup(server.shutdown)
        return f"http://127.0.0.1:{server.server_address[1]}/{os.path.basename(cls.page_file)}"

    def trainer(self, **start):
        trainer = self.Trainer(self.browser, self.url, **start)
        self.addCleanup(trainer.end)
        return trainer


@rows([
    *ENGINE_ROWS,
    *[(name, with_trainer(run)) for name, run in [
        ("Space held on a focused bit button clicks once, the browser repeating it", held_space_clicks_once),
        ("Enter held clicks on every repeat", enter_repeats),
        ("Option+C on a Mac's keyboard ends the program", option_c_on_a_mac_ends),
        ("read as the desktop is", reads_as_the_desktop),
        ("each kind of control as the layer describes it", as_the_layer_describes),
        ("looks like its reference pictures", looks_like_the_desktop),
        ("asks for nothing but itself and stores nothing", self_contained),
    ]],
    ("the focus scrolled into view in a smaller viewport",
     with_trainer(focus_scrolled_into_view, viewport=(300, 200))),
    ("at a device-pixel ratio of 2, in Liberation Sans; moved to 1, as opened there",
     with_trainer(at_twice_the_density, scale=2, first_script=TEXT_BOXES)),
    ("a finger: taps, two quick taps, a touch the browser takes", with_trainer(by_touch)),
    ("zoomed from a ratio of 1 to 2, drawn anew in Liberation Sans",
     with_trainer(zoomed_to_twice_the_density, viewport=ZOOMED_FROM, first_script=TEXT_BOXES)),
    ("zoomed to 1.5 and back, in the faces of each ratio",
     with_trainer(zoomed_to_one_and_a_half_and_back, viewport=ZOOMED_FROM)),
    *[(f"at a device-pixel ratio of {ratio}, in Liberation Sans", with_trainer(in_the_stand_in(reference), scale=ratio))
      for ratio, reference in ((1.25, "web-125-start"), (1.5, "web-150-start"))],
    ("in a browser's forced colours", with_trainer(in_forced_colours, forced_colours=True)),
    ("in a browser that compiles WebAssembly in the background only",
     with_trainer(compiled_in_the_background, first_script=REFUSING_TO_COMPILE_AT_ONCE)),
    ("a browser that compiles no WebAssembly: said on the page", says_why_it_stopped(REFUSED, COMPILING_NONE)),
    ("compiled in the background, failing there: said on the page",
     says_why_it_stopped(REFUSED, FAILING_IN_THE_BACKGROUND)),
    ("no instance to be had: said on the page, not tried again in the background",
     says_why_it_stopped("Der Browser startet kein WebAssembly: RangeError: no memory for the test", NO_INSTANCE)),
    ("the program stopped by its runtime: said on the page, nothing answers then",
     says_why_it_stopped("Das Programm wurde abgebrochen: for the test", stop="abort('for the test')")),
])
class FromAServer(PageTest):
    """The page from a web server."""


@rows(FILE_ROWS)
class FromAFile(PageTest):
    """The page opened as a file."""

    FROM_A_FILE = True


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


if __name__ == "__main__":
    unittest.main(testRunner=scenario.Runner, verbosity=2)
