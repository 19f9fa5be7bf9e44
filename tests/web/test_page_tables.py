#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How make_page.py reads the numbers and words the page takes from the headers: what it
reads of a definition as the headers write them, what it refuses, and that the page's script
(dom.js) has a word for each of the layer's roles and system colours.
  test_page_tables.py   (no browser; run as unittest runs tests)
"""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, os.pardir, os.pardir, "src")
sys.path.insert(0, os.path.join(SOURCE, "backends", "web"))
from make_page import ENUMS, Definitions, HeaderError, read_headers  # noqa: E402

HEADERS = [os.path.join(SOURCE, "controls", name) for name in ("Backend.h", "Colors.h", "Words.h")] + [
    os.path.join(SOURCE, "backends", "web", "PageCodes.h")]

# Headers as they may be written, and what is read of them.
READ = [
    ("values counted on from the last one given, a trailing comma",
     "enum class Element { Graphic, Windowed = 4, Button, Window, };",
     "enums", {"Element": {"Graphic": 0, "Windowed": 4, "Button": 5, "Window": 6}}),
    ("an underlying type, hexadecimal and binary values, over lines",
     "namespace Page {\nenum Modifier : unsigned int {\n    Shift = 0x1,\n    Control = 0b10,\n};\n}",
     "enums", {"Modifier": {"Shift": 1, "Control": 2}}),
    ("comments: an enum or an enumerator commented out is none",
     "// enum Old { A };\nenum class Key { Other, /* Gone, */ Tab // the key\n, Enter };",
     "enums", {"Key": {"Other": 0, "Tab": 1, "Enter": 2}}),
    ("system colours, not the other colours",
     "inline constexpr TColor clRed = rgbColor(255, 0, 0);\ninline constexpr TColor clBtnFace = SystemColor | 15;",
     "system_colors", {"clBtnFace": 15}),
    ("a word with letters beyond ASCII, and what looks like a comment in it",
     'inline constexpr std::u16string_view Said = u"Schließen // nicht /* das */";',
     "words", {"Said": "Schließen // nicht /* das */"}),
    ("a word's escapes",
     r'inline constexpr std::u16string_view Said = u"\"Stra\u00dfe\"\t\\";',
     "words", {"Said": '"Straße"\t\\'}),
    ("a word commented out is none",
     '// inline constexpr std::u16string_view Said = u"alt";',
     "words", {}),
]

# Headers the page cannot be built from, and what the error says.
REFUSED = [
    ("a value that is no plain number", ["enum class Key { Other = Tab | 1 };"], "not a plain number"),
    ("an escape it does not read", [r'inline constexpr std::u16string_view Said = u"\x41";'], r"escape \x"),
    ("a name defined in two headers", ["enum class Key { Other };", "enum Key { Tab };"], "defined twice"),
]


def definitions(*texts):
    read = Definitions()
    for number, text in enumerate(texts):
        read.read(text, f"header {number}")
    return read


def object_keys(script, name):
    """The keys of an object literal the script writes as "name: { key: …, … }"."""
    body = re.search(name + r": \{([^}]*)\}", script)
    if not body:
        raise AssertionError(f"no {name} in dom.js")
    return set(re.findall(r"(\w+): ", body.group(1)))


class PageTables(unittest.TestCase):

    def test_read(self):
        for what, text, table, expected in READ:
            with self.subTest(what):
                self.assertEqual(getattr(definitions(text), table), expected)

    def test_refused(self):
        for what, texts, said in REFUSED:
            with self.subTest(what):
                with self.assertRaises(HeaderError) as refused:
                    definitions(*texts)
                self.assertIn(said, str(refused.exception))

    def test_what_the_page_needs_is_asked_for(self):
        """A page is not built without every table and word it uses."""
        with self.assertRaisesRegex(HeaderError, "PointerPhase"):
            read_headers(HEADERS[:3]).tables()
        with self.assertRaisesRegex(HeaderError, "ProgramStopped"):
            definitions("enum class Key { Other };").word("ProgramStopped")

    def test_the_headers_give_the_page_all_it_needs(self):
        read = read_headers(HEADERS)
        self.assertEqual(set(read.tables()), {*ENUMS, "SystemColor"})
        for word in ("NoWebAssembly", "ProgramStopped"):
            self.assertTrue(read.word(word))

    def test_dom_js_says_every_role_and_system_colour(self):
        """Every role the layer may give a control has a way the page says it, and every
        system colour a forced colour it takes; the trainer need not use them all."""
        read = read_headers(HEADERS)
        with open(os.path.join(SOURCE, "backends", "web", "dom.js"), encoding="utf-8") as file:
            script = file.read()
        self.assertEqual(object_keys(script, "ariaRoles"), set(read.tables()["AccessibleRole"]))
        self.assertEqual(object_keys(script, "systemColours"), set(read.tables()["SystemColor"]))


if __name__ == "__main__":
    unittest.main(verbosity=2)
