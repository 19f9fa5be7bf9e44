# SPDX-License-Identifier: GPL-3.0-or-later
"""WebKit, the engine of Safari, as Debian has it: WebKitGTK's MiniBrowser on a virtual
display of its own, driven over the W3C WebDriver protocol by Debian's WebKitWebDriver on
127.0.0.1. Each page is a browser window of its own with a private profile, its methods
those of devtools.Page that the scenarios use. Every wait ends as soon as what it waits for
is there, or fails naming it (tests/outside/xtools.py's waits)."""
import base64
import json
import os
import socket
import subprocess
import sys
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "outside"))
from display import Session  # noqa: E402
from xtools import DEADLINE, Failed, wait_for  # noqa: E402

DRIVER = "/usr/bin/WebKitWebDriver"
# How the protocol names an element in what it sends and is sent.
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"
# The protocol's characters for the keys the scenarios type, and for the modifiers by the
# bits devtools.Page counts them in (Alt 1, Ctrl 2, Meta 4, Shift 8).
KEYS = {"Tab": "\ue004", "Enter": "\ue007", "Escape": "\ue00c"}
MODIFIERS = {1: "\ue00a", 2: "\ue009", 4: "\ue03d", 8: "\ue008"}
# What the page reports as an error, kept from the moment it is installed (after the load:
# a page that fails to load is never shown, which the wait for it tells).
KEEP_ERRORS = """
window.kalvoranzErrors = [];
addEventListener('error', (event) => kalvoranzErrors.push(event.message));
addEventListener('unhandledrejection', (event) => kalvoranzErrors.push(String(event.reason)));
const said = console.error;
console.error = (...parts) => { kalvoranzErrors.push(parts.join(' ')); said(...parts); };
"""


class Browser:
    """WebKitWebDriver on a virtual display of its own, at a free port; each page it opens
    is a MiniBrowser of its own. Ended with everything it started."""

    page = None

    def __enter__(self):
        if not os.path.exists(DRIVER):
            raise Failed(f"no {DRIVER}: install Debian's webkit2gtk-driver")
        self.session = Session(size=(1280, 1024))
        self.session.__enter__()
        try:
            with socket.socket() as probe:
                probe.bind(("127.0.0.1", 0))
                self.port = probe.getsockname()[1]
            self.session.helper("WebKitWebDriver", [DRIVER, f"--port={self.port}"], self._answers)
        except BaseException:
            self.session.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exception):
        self.session.__exit__(*exception)

    def _answers(self):
        try:
            return self.call("GET", "/status")["ready"]
        except OSError:
            return False

    def call(self, method, path, body=None):
        """A command of the protocol; its value, or a failure with the driver's message."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}{path}", method=method,
                                         data=None if body is None else json.dumps(body).encode(),
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=DEADLINE) as answer:
                return json.load(answer)["value"]
        except urllib.error.HTTPError as error:
            value = json.load(error).get("value", {})
            raise Failed(f"{method} {path}: {value.get('error')}: {value.get('message')}") from None

    def new_page(self, width, height, scale=1):
        """A new browser window whose viewport is width × height CSS pixels. The driver
        serves one at a time: one left by a test that failed on its way is closed first."""
        if scale != 1:
            raise Failed("WebKitWebDriver sets no device-pixel ratio")
        if self.page:
            self.page.close()
        return Page(self, width, height)


class Page:
    """One browser window and its session."""

    def __init__(self, browser, width, height):
        self.browser = browser
        started = browser.call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"args": ["--automation", "--private"]}}}})
        self.path = f"/session/{started['sessionId']}"
        browser.page = self
        # The window's rectangle includes its frame and bars: sized once, then by what the
        # viewport lacks.
        self.call("POST", "/window/rect", {"width": width, "height": height})
        inner = self.evaluate("[innerWidth, innerHeight]")
        self.call("POST", "/window/rect", {"width": 2 * width - inner[0], "height": 2 * height - inner[1]})
        wait_for(f"a viewport of {width} × {height}", lambda: self.evaluate("[innerWidth, innerHeight]") == [width, height])

    def call(self, method, path, body=None):
        return self.browser.call(method, self.path + path, body)

    def close(self):
        if self.browser.page is not self:
            return
        self.browser.page = None
        self.call("DELETE", "")

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page."""
        return self.call("POST", "/execute/sync", {"script": f"return ({expression});", "args": []})

    def evaluate_on(self, element, expression):
        """The value of a JavaScript expression of an element, named element in it."""
        return self.call("POST", "/execute/sync", {"script": f"const element = arguments[0]; return ({expression});",
                                                   "args": [{ELEMENT: element}]})

    def navigate(self, url):
        """Opens the address and waits until the trainer is shown."""
        self.call("POST", "/url", {"url": url})
        wait_for("the trainer shown", lambda: self.evaluate("document.documentElement?.dataset.ready === 'true'"))
        self.call("POST", "/execute/sync", {"script": KEEP_ERRORS, "args": []})

    def errors(self):
        """What the page reported as an error since it was shown."""
        return self.evaluate("window.kalvoranzErrors")

    # Input, as WebKit's automation gives it: GTK's own events, as a person's keys and pointer
    # would be.

    def _act(self, kind, device, actions, parameters=None):
        """Actions of one input device ("keyboard", "mouse") of a kind ("key", "pointer")."""
        self.call("POST", "/actions", {"actions": [{"type": kind, "id": device, "actions": actions,
                                                    **({"parameters": parameters} if parameters else {})}]})

    def key(self, key, modifiers=0, kind="both", repeat=False):
        """A key by its DOM name ("Tab", " ", "c"): pressed, released or both; modifiers as
        devtools.Page counts them. The protocol types no repeats."""
        if repeat:
            raise Failed("WebKitWebDriver types no repeated key")
        held = [value for bit, value in MODIFIERS.items() if modifiers & bit]
        value = KEYS.get(key, key)
        actions = [{"type": "keyDown", "value": m} for m in held]
        if kind in ("both", "down"):
            actions.append({"type": "keyDown", "value": value})
        if kind in ("both", "up"):
            actions.append({"type": "keyUp", "value": value})
        actions += [{"type": "keyUp", "value": m} for m in reversed(held)]
        self._act("key", "keyboard", actions)

    def mouse(self, kind, x, y):
        """The primary button pressed, moved or released at a point of the viewport."""
        actions = [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport"}]
        if kind != "move":
            actions.append({"type": "pointerDown" if kind == "down" else "pointerUp", "button": 0})
        self._act("pointer", "mouse", actions, {"pointerType": "mouse"})

    def screenshot(self, x, y, width, height):
        """The viewport's pixels in that rectangle, as PNG data."""
        whole = base64.b64decode(self.call("GET", "/screenshot"))
        return subprocess.run(["convert", "png:-", "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                               "-define", "png:exclude-chunks=date,time", "png:-"],
                              input=whole, capture_output=True, check=True, timeout=DEADLINE).stdout

    # What WebKit gives a screen reader, for each element: the name and role it computes.

    def elements(self, selector):
        return [found[ELEMENT] for found in self.call("POST", "/elements", {"using": "css selector", "value": selector})]

    def active_element(self):
        return self.call("GET", "/element/active")[ELEMENT]

    def shown(self, element):
        return self.call("GET", f"/element/{element}/displayed")

    def computed(self, element, what):
        """"label" or "role", as WebKit computes it."""
        return self.call("GET", f"/element/{element}/computed{what}")

    def text(self, element):
        """The text an element shows, as WebKit renders it."""
        return self.call("GET", f"/element/{element}/text")

