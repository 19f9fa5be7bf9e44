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
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "outside"))

import layout  # noqa: E402
from orca import messages, orca_platform  # noqa: E402 (Orca's own words, times, version)
# Orca's time for a double press: Orca 51 keeps it with its input events, earlier ones with
# their settings.
try:
    from orca.settings import doubleClickTimeout as DOUBLE_PRESS  # noqa: E402
except ImportError:
    from orca.input_event_manager import _DOUBLE_CLICK_TIMEOUT as DOUBLE_PRESS  # noqa: E402
from devtools import Browser, page_under_test  # noqa: E402
from display import SCREEN_READER_LANGUAGE, SPOKEN, Session, orca_says  # noqa: E402
from scenario import Runner, rows, with_trainer  # noqa: E402
from test_browser import SHOWN_AT_START  # noqa: E402
from test_screen_reader import SWITCHES, said_in_order, says  # noqa: E402
from xtools import Failed, expect, find_window, tool, wait_for  # noqa: E402


# Orca 43 (Debian 12) now and then takes the news of a page's load out of their order, the
# news that it began last, as it handles another event meanwhile; it then believes the page
# still loads and says nothing of what changes in it. Its debug log has each piece of news as
# Orca takes it: the load begun (busy, 1) or ended (load-complete).
LOADS_OUT_OF_ORDER = orca_platform.version.split(".")[0] == "43"
BEGUN, ENDED = "object:state-changed:busy (1", "document:load-complete"
LOAD_NEWS = re.compile(r"OBJECT EVENT: (object:state-changed:busy \(1|document:load-complete)")


# Where Orca's log has it take a press of A (Orca 43 "…EVENT: 'a' (38)", Orca 51 "…EVENT:'a'
# (38)").
ORCA_TAKES_A = re.compile(r"vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: ?'a' ")
# Orca 51 takes an application (the window) in browse mode as one object, as it takes a
# button, unless browse mode is sticky: a learner reads inside it so.
APPLICATION_AS_ONE = int(orca_platform.version.split(".")[0]) >= 51


class ScreenReaderStuck(Exception):
    """The screen reader believes the page still loads."""


def load_news(log):
    """The news of a load the screen reader has taken, by its log, once they say that one
    began and that one ended."""
    news = LOAD_NEWS.findall(log)
    return news if BEGUN in news and ENDED in news else None


class PageInAWindow:
    """The page in a Chromium window of its own, acted on as a person does, through the X
    server's keys and pointer; its DevTools only say when it is shown and when it has ended."""

    def __init__(self, session, url, alone=True):
        """alone: the window shows the page first; otherwise another page before it."""
        self.session = session
        self.last_switch = 0.0  # when Orca last said what Orca+A did
        self.speech_start = session.speech_mark()
        # Chromium tells assistive technology everything only when asked to from the start.
        self.browser = Browser(url if alone else "data:text/html,<title>Start</title>", headless=False, arguments=[
            "--force-renderer-accessibility", "--window-position=0,0", "--window-size=600,520"]).__enter__()
        try:
            self.page = self.browser.first_page()
            if alone:
                self.page.wait_until_shown()
            else:
                # Opened while the first page still loads, the trainer would take its place in
                # the window's history and so be a page the window shows alone.
                wait_for("the first page loaded", lambda: self.page.evaluate(
                    "document.title === 'Start' && document.readyState === 'complete'"))
                self.page.navigate(url)
                expect("the pages in the window's history", self.page.evaluate("history.length"), 2)
            self.window = wait_for("Chromium's window named Kalvoranz", find_window)
            # Every input waits until the screen reader has presented the page: its focused button.
            session.wait_to_hear("RESET, focused at the start",
                                 lambda said: any("RESET" in utterance for utterance in said), self.speech_start)
            if LOADS_OUT_OF_ORDER:
                news = wait_for("the screen reader to take the news that the page's load began and ended",
                                lambda: load_news(session.log_since(self.speech_start)))
                if news[-1] != ENDED:
                    raise ScreenReaderStuck()
            self.into_mode(focus=True)
        except BaseException:
            self.end()
            raise
        self.speech_start = session.speech_mark()

    def into_mode(self, focus, sticky=False):
        """Orca reads a page in browse mode, where it keeps letters such as c for its own
        navigation, or in focus mode, where every key goes to the page, as it does on the
        desktop. Debian's Orca (43 and 48) takes the page in one or the other by the order in
        which Chromium's events of the load and of the first focus reach it, which the page
        cannot decide; Orca 51 takes focus mode as the first focus is presented. Orca+A
        switches between the two (pressed twice quickly, it keeps focus mode; three times, it
        keeps browse mode): the learner, as Orca's guide says, and the test, press it until Orca
        says that it is in the mode wanted."""
        focus_mode = (orca_says(messages.MODE_FOCUS), orca_says(messages.MODE_FOCUS_IS_STICKY))
        browse_mode = (orca_says(messages.MODE_BROWSE), orca_says(messages.MODE_BROWSE_IS_STICKY))
        wanted = browse_mode[1:] if sticky else focus_mode if focus else browse_mode[:1]
        presses = 3 if sticky else 1
        modes = (*focus_mode, *browse_mode)

        def answer():
            """What Orca says of the mode once it has taken the first press: the wanted mode,
            or, said as often as pressed, another. What it said before may answer another
            event (Orca 51 says the focus mode it takes by itself, which it may write just
            after the mark)."""
            log = self.session.log_since(mark)
            taken = ORCA_TAKES_A.search(log)
            said = [u for u in SPOKEN.findall(log, taken.end()) if u in modes] if taken else []
            return next((u for u in said if u in wanted), said[-1] if len(said) >= presses else None)

        for _ in range(2):
            # A press within Orca's time for a double press after the last one would be one.
            time.sleep(max(0.0, self.last_switch + DOUBLE_PRESS - time.monotonic()))
            mark = self.session.speech_mark()
            self.key(*["KP_Insert+a"] * presses)
            mode = self.session.wait_to_hear(f"one of {modes} once it took Orca+A {presses} ×",
                                             lambda _said: answer(), mark)
            # Orca counts presses by when it takes them, which is before it speaks.
            self.last_switch = time.monotonic()
            if mode in wanted:
                return
        raise Failed(f"Orca+A {presses} × twice, and the screen reader said {mode!r} each time")

    def end(self):
        self.browser.__exit__()

    def _give_focus(self):
        tool("xdotool", "windowactivate", "--sync", self.window)

    def key(self, *keys):
        self._give_focus()
        tool("xdotool", "key", *keys)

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
    t.into_mode(focus=False, sticky=APPLICATION_AS_ONE)
    mark = t.session.speech_mark()
    t.key("ctrl+Home")
    # At the top Orca names the window by its role (Chromium's for an application); in sticky
    # browse mode (Orca 51) it reads the window's first line, its caption's title.
    window = "Kalvoranz" if APPLICATION_AS_ONE else role("embedded")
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
        self.session = None
        self.addCleanup(self.end_session)

    def end_session(self):
        if self.session:
            self.session.__exit__(None, None, None)
            self.session = None

    def trainer(self, attempts=3, **start):
        """The page in a window, in a session of its own: Orca that saw one window close, now
        and then, presents nothing of the next one. Where the screen reader is stuck believing
        the page still loads, the session is started again, as a learner would restart it."""
        for _ in range(attempts):
            self.end_session()
            self.session = Session(window_manager=True, screen_reader=True).__enter__()
            try:
                trainer = PageInAWindow(self.session, self.url, **start)
            except ScreenReaderStuck:
                print("screen reader: believed the page still loading; started again", file=sys.stderr, flush=True)
                continue
            self.addCleanup(trainer.end)
            return trainer
        raise Failed(f"the screen reader believed the page still loading in {attempts} sessions")


if __name__ == "__main__":
    unittest.main(testRunner=Runner, verbosity=2)
