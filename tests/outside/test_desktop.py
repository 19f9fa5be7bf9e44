#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program in a desktop session of 1280 × 1024 with the openbox window manager and the
accessibility bus: the frame, the task bar, keys and pointer as a person uses them, and what
a screen reader is told. See scenario.py for how to run it.
"""
import os
import shutil
import tempfile
import time
import warnings

from program import Atspi, GLib, Program
from scenario import AT_THE_WINDOW, SessionTest, bit_by_pointer, clicks_then, main, rows, with_trainer
from xtools import DEADLINE, SILVER, Screenshot, expect, tool, wait_for


def window_frame(t):
    """The frame a desktop window has: a sizeable border, the system menu, the minimise and
    maximise boxes and the close box, as the window manager takes them."""
    # Motif hints, where given, may only keep decorations and functions; 1 means all.
    hints = t.property("_MOTIF_WM_HINTS")
    if hints is not None:
        flags, functions, decorations = (int(v, 16) for v in hints.split(",")[:3])
        if flags & 1 and not functions & 1:
            expect("functions in the Motif hints", functions & 0x3e, 0x3e)  # resize .. close
        if flags & 2 and not decorations & 1:
            expect("decorations in the Motif hints", decorations & 0x7e, 0x7e)  # border .. maximise
    actions = wait_for("the actions the window manager allows", lambda: t.property("_NET_WM_ALLOWED_ACTIONS"))
    for action in ("MOVE", "RESIZE", "MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "CLOSE"):
        expect(f"_NET_WM_ACTION_{action} allowed", f"_NET_WM_ACTION_{action}" in actions, True)
    left, right, top, bottom = t.frame_extents()
    expect("a border on every side and a title bar", min(left, right, bottom) > 0 and top > bottom, True)


def taskbar_name(t):
    """The name a task bar groups the window under: the program file's name without its folder,
    cut at the first full stop, its first character kept and the rest in lower case."""
    expect("window class of the program as built", t.property("WM_CLASS"), '"kalvoranz", "kalvoranz"')
    with tempfile.TemporaryDirectory() as folder:
        renamed = os.path.join(folder, "KALVORANZ.Trainer")
        shutil.copy(t.path, renamed)
        with Program(t.session, renamed) as other:
            expect("class of the program as KALVORANZ.Trainer",
                   other.property("WM_CLASS").split(", ")[1], '"Kalvoranz"')


def resize_scrolls(t):
    """Smaller than its content, the window has scroll bars, and its content scrolls under
    them, to a button that takes the focus out of sight and by the mouse wheel; larger, it has
    none and its brush shows beside the panel."""

    def visible_in_client(name):
        x, y, width, height = t.client()
        box = t.named(name).get_extents(Atspi.CoordType.SCREEN)
        return x <= box.x and box.x + box.width <= x + width and y <= box.y and box.y + box.height <= y + height

    def showing_scroll_bars():
        return [node for node in t.reader.nodes() if node.get_role_name() == "scroll bar"
                and node.get_state_set().contains(Atspi.StateType.SHOWING)]

    readout = "Aktuell geschaltener Gesamtwert: 0"
    tool("xdotool", "windowsize", t.window, "300", "200")
    wait_for("the smaller window", lambda: t.client()[2:] == (300, 200))
    bars = wait_for("two scroll bars", lambda: len(showing_scroll_bars()) == 2 and showing_scroll_bars())
    expect(f"'{readout}' in view before scrolling", visible_in_client(readout), False)
    # Tab from RESET to the close button below it, out of sight: it scrolls into view.
    expect("'Schließen' in view before Tab", visible_in_client("Schließen"), False)
    t.key("Tab")
    wait_for("'Schließen' scrolled into view by Tab", lambda: visible_in_client("Schließen"))
    for bar in bars:
        bar.set_current_value(bar.get_maximum_value())
    wait_for("the readout to scroll into view", lambda: visible_in_client(readout))

    # It is painted where it now is: its digit in maroon.
    def maroon_pixels():
        box = t.named(readout).get_extents(Atspi.CoordType.SCREEN)
        shot = Screenshot()
        return sum(1 for x in range(box.x, box.x + box.width) for y in range(box.y, box.y + box.height)
                   if shot.pixel(x, y)[0] > 100 and shot.pixel(x, y)[1] < 60)
    wait_for("maroon pixels of the scrolled readout", lambda: maroon_pixels() > 10)

    # A notch of the wheel turned away from the user brings the content down.
    top = t.named(readout).get_extents(Atspi.CoordType.SCREEN).y
    x, y, width, height = t.client()
    tool("xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click", "4")
    wait_for("the readout to come down by the wheel",
             lambda: t.named(readout).get_extents(Atspi.CoordType.SCREEN).y > top)

    tool("xdotool", "windowsize", t.window, "800", "600")
    wait_for("the larger window", lambda: t.client()[2:] == (800, 600))
    wait_for("no scroll bars", lambda: not showing_scroll_bars())
    wait_for("wide silver strips", lambda: t.pixel(700, 100) == SILVER and t.pixel(100, 550) == SILVER)


def events_heard(t, kinds, act, enough):
    """The events of these kinds a screen reader hears while act() runs and after, until
    enough(heard) holds or the deadline has passed: (kind, source's name, source's
    description, detail1) each."""
    heard = []

    def on_event(event):
        heard.append((event.type, event.source.get_name(), event.source.get_description(), event.detail1))
    # PyGObject's asyncio support (3.5x, with Python 3.14) warns of asyncio's deprecated loop
    # policies as it loads and whenever the main context turns: none of the program's
    # concern, nor the tests'.
    with warnings.catch_warnings():
        warnings.filterwarnings("ignore", category=DeprecationWarning, module="gi.events")
        listener = Atspi.EventListener.new(on_event)
        for kind in kinds:
            listener.register(kind)
        context = GLib.MainContext.default()
        try:
            # The registry tells the program of the new listener before it answers the
            # registration, so a call to the program made after that reaches it later.
            t.reader.app.get_child_count()
            act(lambda: context.iteration(False))
            end = time.monotonic() + DEADLINE
            while time.monotonic() < end and not enough(heard):
                context.iteration(False)
                time.sleep(0.01)
        finally:
            for kind in kinds:
                listener.deregister(kind)
    return heard


def changes_are_heard(t):
    """A screen reader is told of a switched bit without re-reading the window."""
    expected = {
        ("object:property-change:accessible-name", "Lampe Bit 5: an", "", 0),
        ("object:property-change:accessible-description", "Bit 5", "an", 0),
        ("object:property-change:accessible-name", "Aktuell geschaltener Bitwert: 32", "", 0),
    }
    heard = events_heard(t, ["object:property-change:accessible-description", "object:property-change:accessible-name"],
                         lambda pump: t.click_bit(5), lambda heard: expected <= set(heard))
    expect("events not heard", expected - set(heard), set())


def every_toggle_is_heard(t):
    """Each switch of a bit tells a screen reader that its button is checked or not, the
    third as the first."""
    def switch_three_times(pump):
        for on in (True, False, True):
            t.switch(4, on)
            pump()
    def checked(heard):
        """Whether Bit 4 was checked, event by event."""
        return [on for kind, name, _, on in heard if name == "Bit 4"]
    heard = events_heard(t, ["object:state-changed:checked"], switch_three_times,
                         lambda heard: len(checked(heard)) >= 3)
    expect("Bit 4 checked, event by event", checked(heard), [1, 0, 1])


@rows([
    *AT_THE_WINDOW,
    ("a sizeable frame with menu, minimise and maximise", with_trainer(window_frame)),
    ("the task-bar name", with_trainer(taskbar_name)),
    *[(f"bit {bit} on and off by pointer", with_trainer(bit_by_pointer(bit))) for bit in range(7, -1, -1)],
    ("on then off", with_trainer(clicks_then([5, 5], ["5", "0", "0", "00", "0", "0"]))),
    ("resizing scrolls and widens the strips", with_trainer(resize_scrolls)),
    ("a switched bit is heard", with_trainer(changes_are_heard)),
    ("every toggle of a bit is heard", with_trainer(every_toggle_is_heard)),
])
class DesktopSession(SessionTest):
    SESSION = {"window_manager": True, "accessibility": True}


if __name__ == "__main__":
    main()
