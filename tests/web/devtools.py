# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's Chromium without a display, driven over its DevTools protocol (Debian's
python3-websocket): a browser of its own with a throw-away profile, on 127.0.0.1 only, and
pages in it. Every wait ends as soon as what it waits for is there, or fails naming it
(tests/outside/xtools.py's waits)."""
import base64
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "outside"))
from xtools import DEADLINE, Failed, wait_for  # noqa: E402 (the waits the outside tests use)

def page_under_test():
    """The page the tests are given: KALVORANZ_PAGE, made absolute."""
    page = os.environ.get("KALVORANZ_PAGE")
    if not page:
        raise Failed("KALVORANZ_PAGE names no page to test")
    return os.path.abspath(page)


def chromium():
    """The browser: KALVORANZ_CHROMIUM, else chromium on the path."""
    found = os.environ.get("KALVORANZ_CHROMIUM") or shutil.which("chromium")
    if not found:
        raise Failed("no chromium: install Debian's chromium, or name one in KALVORANZ_CHROMIUM")
    return found


class Browser:
    """A Chromium in its own process group with a new profile, its DevTools on 127.0.0.1 at a
    port it chooses, showing first the address given; headless, or on the display of the
    environment as a window of its own for that address (an application window, without
    the browser's bars); ended with everything it started."""

    def __init__(self, first="about:blank", headless=True, arguments=()):
        self.first = first
        self.headless = headless
        self.arguments = list(arguments)

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="kalvoranz-browser-")
        self.log = open(os.path.join(self.profile, "browser.log"), "w")
        # Chromium's sandbox does not start as root, nor inside a chroot (no user namespace
        # can be made there): without it then, which only loses the protection from the
        # pages it shows, and these are the tests' own.
        sandboxed = os.geteuid() != 0
        try:
            self._start(sandboxed)
        except Failed:
            if not (sandboxed and "No usable sandbox" in open(self.log.name).read()):
                self.__exit__()
                raise
            print("Chromium's sandbox cannot start here; the tests run Chromium without it", file=sys.stderr)
            self._start(False)
        return self

    def _start(self, sandboxed):
        command = [chromium(), "--disable-gpu", "--no-first-run", "--no-default-browser-check",
                   "--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--disable-features=Translate,MediaRouter", "--lang=de", "--hide-scrollbars",
                   "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
                   f"--user-data-dir={self.profile}", *self.arguments]
        if not sandboxed:
            command.append("--no-sandbox")
        command.append("--headless=new" if self.headless else f"--app={self.first}")
        self.log.seek(0)
        self.log.truncate()
        if self.headless:
            command.append(self.first)
        self.process = subprocess.Popen(command, stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                        start_new_session=True)
        port_file = os.path.join(self.profile, "DevToolsActivePort")

        def port():
            """The port, once Chromium has written it and the path of its socket."""
            self._alive()
            if not os.path.exists(port_file):
                return None
            with open(port_file) as file:
                lines = file.read().split()
            return len(lines) == 2 and int(lines[0])
        self.port = wait_for("Chromium's DevTools port", port)

    def _alive(self):
        if self.process.poll() is not None:
            raise Failed(f"Chromium ended with status {self.process.returncode}: see {self.log.name}")
        return True

    def __exit__(self, *exception):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait(timeout=10)
        except ProcessLookupError:
            pass
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def first_page(self):
        """The tab of the address shown first."""
        def found():
            with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=DEADLINE) as answer:
                return next((t for t in json.load(answer) if t["type"] == "page" and t["url"] == self.first), None)
        target = wait_for(f"Chromium's tab of {self.first}", found)
        return Page(self, target["id"], target["webSocketDebuggerUrl"])

    def new_page(self, width, height, scale=1):
        """A new tab, its viewport width × height CSS pixels at that device-pixel ratio."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        with urllib.request.urlopen(request, timeout=DEADLINE) as answer:
            target = json.load(answer)
        page = Page(self, target["id"], target["webSocketDebuggerUrl"])
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=False)
        # As a tab in front of its user: the page has the focus (a headless tab has none).
        page.call("Emulation.setFocusEmulationEnabled", enabled=True)
        return page


class Page:
    """One tab, spoken to over its own connection; the events it sends are kept in order."""

    def __init__(self, browser, target, address):
        self.browser = browser
        self.target = target
        self.connection = websocket.create_connection(address, timeout=DEADLINE, suppress_origin=True)
        self.next_id = 0
        self.events = []
        for domain in ("Page", "Runtime", "Network"):
            self.call(f"{domain}.enable")

    def close(self):
        self.connection.close()
        try:
            urllib.request.urlopen(f"http://127.0.0.1:{self.browser.port}/json/close/{self.target}",
                                   timeout=DEADLINE).close()
        except OSError:
            pass  # closed by the page itself

    def call(self, method, **params):
        self.next_id += 1
        asked = self.next_id
        self.connection.send(json.dumps({"id": asked, "method": method, "params": params}))
        while True:
            try:
                message = json.loads(self.connection.recv())
            except websocket.WebSocketConnectionClosedException:
                raise Failed(f"{method}: the page went away") from None
            if message.get("id") == asked:
                if "error" in message:
                    raise Failed(f"{method}: {message['error'].get('message')}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def next_event(self, method, what, timeout=DEADLINE):
        """The first event of that method the page has sent, or sends within timeout seconds;
        its parameters."""
        end = time.monotonic() + timeout
        while True:
            for event in self.events:
                if event["method"] == method:
                    self.events.remove(event)
                    return event["params"]
            left = end - time.monotonic()
            if left <= 0:
                raise Failed(f"timed out after {timeout:.0f} s waiting for {what}")
            self.connection.settimeout(min(left, DEADLINE))
            try:
                message = json.loads(self.connection.recv())
            except websocket.WebSocketTimeoutException:
                continue
            except websocket.WebSocketConnectionClosedException:
                raise Failed(f"the page went away while waiting for {what}") from None
            finally:
                self.connection.settimeout(DEADLINE)
            if "method" in message:
                self.events.append(message)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (a promise awaited)."""
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise Failed(f"{expression}: {details.get('exception', {}).get('description') or details.get('text')}")
        return result["result"].get("value")

    def navigate(self, url):
        """Opens the address and waits until the trainer is shown."""
        self.call("Page.navigate", url=url)
        self.wait_until_shown()

    def wait_until_shown(self):
        """Until the trainer is shown (the page's ready flag)."""
        wait_for("the trainer shown", lambda: self.evaluate("document.documentElement?.dataset.ready === 'true'"))

    def errors(self):
        """What the page reported as an error or an uncaught exception."""
        said = []
        for event in self.events:
            if event["method"] == "Runtime.exceptionThrown":
                said.append(event["params"]["exceptionDetails"].get("text"))
            elif event["method"] == "Runtime.consoleAPICalled" and event["params"]["type"] == "error":
                said.append(" ".join(str(a.get("value")) for a in event["params"]["args"]))
        return said

    # Input, as the browser gets it from a person.

    def key(self, key, modifiers=0, kind="both", repeat=False, place=None):
        """A key by its DOM name ("Tab", " ", "c"): pressed, released or both; modifiers as
        the protocol counts them (Alt 1, Ctrl 2, Meta 4, Shift 8). place: the key's DOM code
        ("KeyC"), where it is not the character's own (a Mac's Option+C types "ç")."""
        codes = {"Tab": 9, "Enter": 13, " ": 32, "Escape": 27, "ArrowLeft": 37, "ArrowUp": 38, "ArrowRight": 39,
                 "ArrowDown": 40}
        place = place or ("Space" if key == " " else f"Key{key.upper()}" if len(key) == 1 else key)
        code = codes.get(key, ord(place[3]) if place.startswith("Key") else 0)
        text = key if len(key) == 1 and not modifiers & 2 else ("\r" if key == "Enter" else "")
        common = dict(key=key, windowsVirtualKeyCode=code, modifiers=modifiers, autoRepeat=repeat, code=place)
        if kind in ("both", "down"):
            self.call("Input.dispatchKeyEvent", type="keyDown" if text else "rawKeyDown", text=text, **common)
        if kind in ("both", "up"):
            self.call("Input.dispatchKeyEvent", type="keyUp", **common)

    def mouse(self, kind, x, y):
        """The primary button pressed, moved or released at a point of the viewport."""
        types = {"down": "mousePressed", "move": "mouseMoved", "up": "mouseReleased"}
        self.call("Input.dispatchMouseEvent", type=types[kind], x=x, y=y, button="left",
                  buttons=0 if kind == "up" else 1, clickCount=1)

    def touch(self, kind, x=0, y=0):
        """A finger put on the screen at a point of the viewport, moved there, lifted, or
        taken by the browser for itself (cancel)."""
        types = {"down": "touchStart", "move": "touchMove", "up": "touchEnd", "cancel": "touchCancel"}
        points = [dict(x=x, y=y)] if kind in ("down", "move") else []
        self.call("Input.dispatchTouchEvent", type=types[kind], touchPoints=points)

    def screenshot(self, x, y, width, height):
        """The viewport's pixels in that rectangle, as PNG data."""
        taken = self.call("Page.captureScreenshot", format="png",
                          clip=dict(x=x, y=y, width=width, height=height, scale=1))
        return base64.b64decode(taken["data"])

    def accessible_tree(self):
        """Chromium's accessibility tree of the page: its nodes, as the protocol gives them."""
        self.call("Accessibility.enable")
        return self.call("Accessibility.getFullAXTree")["nodes"]
