# SPDX-License-Identifier: GPL-3.0-or-later
"""Facts the outside tests and the C++ tests both expect, each read from its one file in
tests/: where the window opens (window-place.json), what assistive technology reads at start
(accessible-names.json); and how a readout's text is read from its accessible name."""
import json
import os

from xtools import Failed

_TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir)

with open(os.path.join(_TESTS, "window-place.json"), encoding="utf-8") as _place:
    _PLACE = json.load(_place)
# The window's outer rectangle, frame included: (x, y, width, height).
OUTER = tuple(_PLACE["outer"])
# Its client area where no window manager frames it: (x, y, width, height).
CLASSIC_CLIENT = (*OUTER[:2], *_PLACE["classicClient"])

with open(os.path.join(_TESTS, "accessible-names.json"), encoding="utf-8") as _names:
    # Every object's accessible name at start, in the order of the window's tree.
    NAMES_AT_START = json.load(_names)["names"]


def readout_text(names, caption):
    """The text a readout shows, from the one accessible name among names that is
    "caption: text"."""
    texts = [name[len(caption) + 2:] for name in names if name.startswith(caption + ": ")]
    if len(texts) != 1:
        raise Failed(f"expected one readout named by '{caption}', found {len(texts)}")
    return texts[0]
