#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The trainer's web page in Chromium, as a window of its own in a desktop session with the
Orca screen reader running (tests/outside/display.py): what Orca says as a blind learner
switches bits and resets the byte, and as it reads the page in browse mode, reading
Chromium's accessibility tree.
  KALVORANZ_PAGE   the page under test (build-web/web/index.html; required)
"""
import gettext
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "outside"))

import layout  # noqa: E402
from orca import messages, settings  # noqa: E402 (Orca's own words and times)
from devtools import Browser, page_under_test  # noqa: E402
from display import SCREEN_READER_LANGUAGE, Session, orca_says  # noqa: E402
from scenario import Runner, rows, with_trainer  # noqa: E402
from test_browser import SHOWN_AT_START  # noqa: E402
from test_screen_reader import SWITCHES, said_in_order, says  # noqa: E402
from xtools import Failed, expect, find_window, tool, wait_for  # noqa: E402


class PageInAWindow:
    """The page in a Chromium window of its own, acted on as a person does, through the X
    server's keys and pointer; its DevTools only say when it is shown and when it has ended."""

    def __init__(self, session, url, alone=True):
        """alone: the window shows the page first; otherwise another page before it."""
        self.session = session
        self.last_switch = 0.0  # when Orca+A was last pressed
        self.speech_start = session.speech_mark()
        # Chromium tells assistive technology everything only when asked to from the start.
        self.browser = Browser(url if alone else "data:text/html,<title>Start</title>", headless=False, arguments=[
            "--force-renderer-accessibility", "--window-position=0,0", "--window-size=600,520"]).__enter__()
        try:
            self.page = self.browser.first_page()
            if alone:
                self.page.wait_until_shown()
            else:
                self.page.navigate(url)
            self.window = wait_for("Chromium's window named Kalvoranz", find_window)
            # Every input waits until the screen reader has presented the page: its focused button.
            session.wait_to_hear("RESET, focused at the start",
                                 lambda said: any("RESET" in utterance for utterance in said), self.speech_start)
            self.into_mode(focus=True)
        except BaseException:
            self.end()
            raise
        self.speech_start = session.speech_mark()

    def into_mode(self, focus):
        """Orca reads a page in browse mode, where it keeps letters such as c for its own
        navigation, or in focus mode, where every key goes to the page, as it does on the
        desktop. Debian's Orca (43 and 48) takes the page in one or the other by the order in
        which Chromium's events of the load and of the first focus reach it, which the page
        cannot decide. Orca+A switches between the two (pressed twice quickly, it keeps focus
        mode): the learner, as Orca's guide says, and the test, press it until Orca says that
        it is in the mode wanted."""
        focus_mode = (orca_says(messages.MODE_FOCUS), orca_says(messages.MODE_FOCUS_IS_STICKY))
        browse_mode = (orca_says(messages.MODE_BROWSE),)
        wanted = focus_mode if focus else browse_mode
        modes = (*focus_mode, *browse_mode)
        for _ in range(2):
            # A press within Orca's time for a double press after the last one would be one.
            time.sleep(max(0.0, self.last_switch + settings.doubleClickTimeout - time.monotonic()))
            mark = self.session.speech_mark()
            self.key("KP_Insert+a")
            self.last_switch = time.monotonic()
            mode = self.session.wait_to_hear(f"one of {modes} after Orca+A",
                                             lambda said: next((u for u in said if u in modes), None), mark)
            if mode in wanted:
                return
        raise Failed(f"Orca+A twice, and the screen reader said {mode!r} each time")

    def end(self):
        self.browser.__exit__()

    def _give_focus(self):
        tool("xdotool", "windowactivate", "--sync", self.window)

    def key(self, key):
        self._give_focus()
        tool("xdotool", "key", key)

    def click_bit(self, bit):
        x, y = layout.centre(layout.bit_button(bit))
        client = self.page.evaluate("(() => { const r = document.querySelector('.client').getBoundingClientRect();"
                                    " return [r.left + screenX + outerWidth - innerWidth, r.top + screenY"
                                    " + outerHeight - innerHeight]; })()")
        self._give_focus()
        tool("xdotool", "mousemove", str(int(client[0]) + x), str(int(client[1]) + y), "click", "1")

    def expect_silent_end(self):
        """A window that shows the page alone may be closed by it: it closes."""
        wait_for("Chromium's window closed", lambda: not find_window())
        expect("what the page reported as errors", self.page.errors(), [])


def role(name):
    """A role as Orca names it: by AT-SPI's name for it, in the session's language."""
    return gettext.translation("at-spi2-core", "/usr/share/locale", [SCREEN_READER_LANGUAGE], fallback=True).gettext(name)


def reads_in_browse_mode(t):
    """A learner who meets the page in browse mode reads it from its top (Ctrl+Home): the
    first line down is the first readout, and from there Orca's say all (KP_Add) says every
    name in the window, in the desktop's order, and no canvas."""
    t.into_mode(focus=False)
    mark = t.session.speech_mark()
    t.key("ctrl+Home")
    # At the top Orca names the window by its role (Chromium's for an application).
    window = role("embedded")
    t.session.wait_to_hear(f"'{window}' after Ctrl+Home", lambda said: any(window in u for u in said), mark)
    names = SHOWN_AT_START[1:]  # the window's own first
    mark = t.session.speech_mark()
    t.key("Down")
    t.session.wait_to_hear(f"'{names[0]}' after Down", lambda said: said_in_order(said, names[:1]), mark)
    t.key("KP_Add")
    t.session.wait_to_hear(f"{names} in this order", lambda said: said_in_order(said, names), mark)
    canvas = {role("canvas"), orca_says("canvas")}
    expect("what it said of a canvas", [said for said in t.session.speech_since(mark) if said.rstrip(". ") in canvas], [])


def ends_in_a_tab(t):
    """In a window that showed another page first, which the page may not close, c ends the
    trainer: Orca says so with the button that takes the focus, which starts it again."""
    for key, words in [("c", ["Neu starten", "Kalvoranz ist beendet."]), ("Return", ["RESET"])]:
        mark = t.session.speech_mark()
        t.key(key)
        t.session.wait_to_hear(f"{words} after {key}", lambda said: said_in_order(said, words), mark)
    expect("what the page reported as errors", t.page.errors(), [])


@rows([
    # What Orca says as the page opens and goes into focus mode is PageInAWindow's.
    ("a blind learner switches bits and resets the byte", with_trainer(says(SWITCHES, start=()))),
    ("a blind learner reads the page in browse mode", with_trainer(reads_in_browse_mode)),
    ("a blind learner ends the trainer in a tab and starts it again", with_trainer(ends_in_a_tab, alone=False)),
])
class ScreenReaderSession(unittest.TestCase):
    failureException = Failed

    def setUp(self):
        self.url = "file://" + page_under_test()
        # A session each: Orca that saw one window close, now and then, presents nothing of
        # the next one.
        self.session = self.enterContext(Session(window_manager=True, screen_reader=True))

    def trainer(self, **start):
        trainer = PageInAWindow(self.session, self.url, **start)
        self.addCleanup(trainer.end)
        return trainer


if __name__ == "__main__":
    unittest.main(testRunner=Runner, verbosity=2)
