# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the trainer's controls are in its client area, in layout pixels, for the tests and
the benchmark that act on them where no accessibility bus says it: the controls of the
window's layout file (resources/Form1.json) as that file places them, and the bit columns,
which the program builds at start, from tests/bit-columns.json.

A test that checks where something is writes its expectation itself: read from here, it could
not catch a wrong layout."""
import functools
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
LAYOUT_FILE = os.path.join(HERE, os.pardir, os.pardir, "resources", "Form1.json")

# The bit columns as the tests expect them (the C++ tests read the same file).
with open(os.path.join(HERE, os.pardir, "bit-columns.json"), encoding="utf-8") as _columns:
    _COLUMNS = json.load(_columns)
COLUMN_PITCH = _COLUMNS["pitch"]
BIT_BUTTON = tuple(_COLUMNS["bitButton"])
LAMP_CENTRE = tuple(_COLUMNS["lampCentre"])
RING_ABOVE_LAMP = _COLUMNS["ringAboveLamp"]


@functools.cache
def _controls():
    with open(LAYOUT_FILE, encoding="utf-8") as layout:
        return {control["name"]: control for control in json.load(layout)["controls"]}


def control(name):
    """(x, y, width, height) of a control of the layout file, in the client area."""
    controls = _controls()
    if name not in controls:
        raise KeyError(f"no control {name} in {LAYOUT_FILE}")
    x = y = 0
    entry = controls[name]
    width, height = entry["width"], entry["height"]
    while entry is not None:
        x, y = x + entry["left"], y + entry["top"]
        entry = controls.get(entry.get("parent"))
    return x, y, width, height


def centre(rect):
    x, y, width, height = rect
    return x + width // 2, y + height // 2


def bit_button(bit):
    """(x, y, width, height) of the button of this bit."""
    x, y, width, height = BIT_BUTTON
    return x + COLUMN_PITCH * (7 - bit), y, width, height


def lamp(bit):
    """The centre of the lamp of this bit, and a point of its white ring."""
    x, y = LAMP_CENTRE[0] + COLUMN_PITCH * (7 - bit), LAMP_CENTRE[1]
    return (x, y), (x, y - RING_ABOVE_LAMP)
