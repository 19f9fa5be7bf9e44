#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The trainer's web page in WebKit, the engine of Safari on iPads and Macs, as Debian has
it (WebKitGTK's MiniBrowser, driven by WebKitWebDriver, tests/web/webdriver.py): the
scenarios of the page in Chromium (test_browser.py) that need nothing of Chromium's own,
with WebKit's keys, pointer and rendering; what WebKit names each control; the parts in the
bitmap face and the drawn bevels and lamps against Chromium's reference pictures. From a
local web server on 127.0.0.1 and from the file itself.
  KALVORANZ_PAGE   the page under test (build-web/web/index.html; required)
Run as unittest runs tests, for example
  KALVORANZ_PAGE=build-web/web/index.html tests/web/test_webkit.py -k "Tab order"
"""
import os
import sys
import unittest

import test_browser
import webdriver

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "outside"))
import layout  # noqa: E402
import scenario  # noqa: E402
from expectations import readout_text  # noqa: E402
from scenario import rows, with_trainer  # noqa: E402
from xtools import Failed, expect  # noqa: E402


# Where the page is drawn alike in every engine: the bitmap face (the bit buttons' digits,
# the dates and their captions, the group box's), the bevels and the lamps. The faces served
# by Liberation are rasterised by each engine its own way.
ALIKE = [*(layout.bit_button(bit) for bit in range(8)), test_browser.lamps_row(),
         *(layout.control(name) for name in ("GroupBox1", "StaticText8", "StaticText9", "StaticText10",
                                             "StaticText11"))]


class ComputedNames:
    """The page as WebKit names it to a screen reader: each control (the element that carries
    its number) and the window, by the name and role WebKit computes; a text, which has no
    role that names it, by the text it shows. Found at start by its name, read afresh every
    time after; a control not shown is not there."""

    def __init__(self, page):
        self.page = page
        self.at_start = {}
        for element in page.elements("[data-control], .window"):
            name = self._name(element) if page.shown(element) else page.evaluate_on(
                element, "element.getAttribute('aria-label') || element.textContent")
            self.at_start[name] = element

    def _name(self, element):
        return self.page.computed(element, "label") or self.page.text(element)

    def node(self, name):
        if name not in self.at_start:
            raise Failed(f"no control named '{name}' at start")
        element = self.at_start[name]
        if not self.page.shown(element):
            return None
        return {"name": self._name(element), "role": self.page.computed(element, "role"),
                "states": {"focused"} if element == self.page.active_element() else set()}

    def texts(self):
        """What the shown texts say, as they stand, all in one call (the readouts are asked
        for often, and a call for each text would take a second)."""
        return self.page.evaluate("[...document.querySelectorAll('[data-control] > .spoken')]"
                                  ".filter(e => !e.closest('[hidden]')).map(e => e.textContent)")


class Trainer(test_browser.Trainer):
    Reader = ComputedNames

    def readout(self, caption):
        return readout_text(self.reader.texts(), caption)


def drawn_as_in_chromium(t):
    """At start and after the bits 7, 5, 3 and 1 were switched on and 5 off again, the parts
    drawn alike in every engine pixel for pixel as Chromium's reference pictures."""
    def expect_alike(name):
        shot = t.screenshot()
        unlike = test_browser.pixels_unlike(shot, f"web-{name}.png", ALIKE)
        if unlike[0]:
            shot.save(os.path.join(scenario.failure_pictures(), f"webkit-{name}-seen.png"))
        expect(f"pixels unlike web-{name}.png where every engine draws alike (how many, the first of them)",
               unlike, (0, []))
    expect_alike("start")
    for bit in (7, 5, 3, 1):
        t.switch(bit, True)
    t.switch(5, False)
    expect_alike("after-clicks")


# A control of each kind by the role WebKit computes for it from what the layer describes (in
# Chromium's tree: test_browser.AS_DESCRIBED); a text is a plain element, read by its span.
ROLES = {"Kalvoranz": "application", "Gruppensteuerung": "group", "Hex: 0": "generic", "Lampe Bit 7: aus": "image",
         "Bit 7": "button", "Schließen": "button"}


def roles_as_the_layer_describes(t):
    expect("the roles WebKit computes", {name: t.role(name) for name in ROLES}, ROLES)


class WebKitTest(test_browser.PageTest):
    Browser = webdriver.Browser
    Trainer = Trainer


@rows([
    *test_browser.ENGINE_ROWS,
    ("drawn as in Chromium where every engine draws alike", with_trainer(drawn_as_in_chromium)),
    ("each kind of control in the role the layer describes", with_trainer(roles_as_the_layer_describes)),
])
class FromAServer(WebKitTest):
    """The page from a web server."""


@rows(test_browser.FILE_ROWS)
class FromAFile(WebKitTest):
    """The page opened as a file."""

    FROM_A_FILE = True


if __name__ == "__main__":
    unittest.main(testRunner=scenario.Runner, verbosity=2)
