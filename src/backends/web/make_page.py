#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the trainer's web page: one HTML file that holds the program (its script, and its
WebAssembly beside it, PROGRAM.wasm, as base64 that load.js starts), its fonts and its icons,
and so works from any web server and from a file alike:
  make_page.py PAGE.html.in PROGRAM.js ICONS_FOLDER BITMAP_FONT SANS_FONT SERIF_FONT MONO_FONT PAGE.html
               --headers HEADER...
The headers are the control layer's (Backend.h, Colors.h, Words.h) and the web back end's
(PageCodes.h): the numbers the page and the program say things by, and the words the page
says before or without the program, are read from their definitions, so that the page has
no copy of its own to fall behind them. The classic bitmap face has no outlines, which browsers
do not draw: each pixel of its strike for 11-pixel characters becomes a square of an outline
face, so that at a device-pixel ratio of 1 every pixel falls where the desktop puts it; at
every other ratio Liberation Sans serves it, as on a scaled desktop. The Liberation faces, those that
serve "Times New Roman" and "Courier New" too, are cut down to the characters a German text
needs. The same bytes for the same inputs."""
import argparse
import base64
import io
import json
import os
import re
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.subset import Options, Subsetter
from fontTools.ttLib import TTFont

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "resources", "icons"))
from xpm import png_image, read_xpm  # noqa: E402

# The strike drawn for characters of 11 pixels, and the outline units a pixel of it takes.
STRIKE_PPEM = 13
EM_PIXELS = 11
UNITS = 64
WINE_LICENCE = "GNU Lesser General Public License, version 2.1 or later"
# Latin-1 and the typographic marks German text uses.
CHARACTERS = [*range(0x20, 0x7F), *range(0xA0, 0x100), 0x2013, 0x2014, 0x2018, 0x2019, 0x201A,
              0x201C, 0x201D, 0x201E, 0x2026, 0x20AC]


class Metrics:
    """A glyph's horizontal metrics, from the small or the big kind of the strike's."""

    def __init__(self, metrics):
        self.width, self.height = metrics.width, metrics.height
        big = hasattr(metrics, "horiAdvance")
        self.BearingX = metrics.horiBearingX if big else metrics.BearingX
        self.BearingY = metrics.horiBearingY if big else metrics.BearingY
        self.Advance = metrics.horiAdvance if big else metrics.Advance


def strike_glyphs(font):
    """Each glyph of the strike: (metrics, rows of 0/1), decoded from its bit-aligned image."""
    strike = next(i for i, s in enumerate(font["EBLC"].strikes) if s.bitmapSizeTable.ppemY == STRIKE_PPEM)
    ascender = font["EBLC"].strikes[strike].bitmapSizeTable.hori.ascender
    descender = font["EBLC"].strikes[strike].bitmapSizeTable.hori.descender
    # A glyph of image format 5 has its metrics in the index, shared by its range.
    shared = {name: table.metrics for table in font["EBLC"].strikes[strike].indexSubTables
              if table.imageFormat == 5 for name in table.names}
    glyphs = {}
    for name, glyph in font["EBDT"].strikeData[strike].items():
        metrics = Metrics(shared[name] if name in shared else glyph.metrics)
        bits = int.from_bytes(glyph.imageData, "big")
        total = len(glyph.imageData) * 8
        rows = [[(bits >> (total - 1 - (y * metrics.width + x))) & 1 for x in range(metrics.width)]
                for y in range(metrics.height)]
        glyphs[name] = (metrics, rows)
    return glyphs, ascender, -descender


def pixel_face(path, family):
    """The bitmap face's strike as squares of an outline face, each row's runs of set pixels
    one rectangle."""
    source = TTFont(path)
    glyphs, ascender, descender = strike_glyphs(source)
    cmap = {code: name for code, name in source.getBestCmap().items() if name in glyphs}
    order = [".notdef"] + sorted({name for name in cmap.values()} - {".notdef"})
    outlines, advances = {}, {}
    for name in order:
        pen = TTGlyphPen(None)
        metrics, rows = glyphs.get(name, (None, []))
        leftmost = None
        for y, row in enumerate(rows):
            x = 0
            while x < len(row):
                if not row[x]:
                    x += 1
                    continue
                end = x
                while end < len(row) and row[end]:
                    end += 1
                left, right = (metrics.BearingX + x) * UNITS, (metrics.BearingX + end) * UNITS
                leftmost = left if leftmost is None else min(leftmost, left)
                top = (metrics.BearingY - y) * UNITS
                # Clockwise, as TrueType fills an outer contour.
                pen.moveTo((left, top - UNITS))
                pen.lineTo((left, top))
                pen.lineTo((right, top))
                pen.lineTo((right, top - UNITS))
                pen.closePath()
                x = end
        outlines[name] = pen.glyph()
        # The left side bearing is where the outline begins, as TrueType places it by.
        advances[name] = ((metrics.Advance if metrics else 0) * UNITS, leftmost or 0)
    builder = FontBuilder(EM_PIXELS * UNITS, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(outlines)
    builder.setupHorizontalMetrics(advances)
    builder.setupHorizontalHeader(ascent=ascender * UNITS, descent=-descender * UNITS)
    builder.setupOS2(sTypoAscender=ascender * UNITS, sTypoDescender=-descender * UNITS, sTypoLineGap=0,
                     usWinAscent=ascender * UNITS, usWinDescent=descender * UNITS)
    # Wine's face, under Wine's licence, which the page says too.
    builder.setupNameTable({"copyright": source["name"].getDebugName(0), "familyName": family,
                            "styleName": "Regular", "licenseDescription": WINE_LICENCE})
    builder.setupPost()
    builder.setupHead(unitsPerEm=EM_PIXELS * UNITS, created=0, modified=0)
    return saved(builder.font)


def cut_down(path):
    font = TTFont(path)
    options = Options()
    options.hinting = False
    options.name_IDs = [0, 1, 2, 13, 14]  # the copyright and the licence stay with the face
    subsetter = Subsetter(options)
    subsetter.populate(unicodes=CHARACTERS)
    subsetter.subset(font)
    font["head"].created = font["head"].modified = 0
    return saved(font)


def saved(font):
    """The font's file, its time stamps the ones it was given."""
    font.recalcTimestamp = False
    data = io.BytesIO()
    font.save(data, reorderTables=True)
    return data.getvalue()


def data_url(kind, data):
    return f"data:{kind};base64,{base64.b64encode(data).decode('ascii')}"


def font_face(family, weight, style, data):
    return (f'@font-face {{ font-family: "{family}"; font-weight: {weight}; font-style: {style}; '
            f'src: url("{data_url("font/ttf", data)}") format("truetype"); }}')


# The enums dom.js speaks to the program in (the words the page says itself are named where
# they are put in).
ENUMS = ("Key", "AccessibleRole", "Element", "Modifier", "PointerPhase")
HERE = os.path.dirname(os.path.abspath(__file__))

# A comment, or a literal that may hold what looks like one.
_COMMENT_OR_LITERAL = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
_ENUM = re.compile(r"\benum\s+(?:class\s+|struct\s+)?(\w+)\s*(?::\s*[\w:\s]+?)?\{([^}]*)\}")
_SYSTEM_COLOR = re.compile(r"\binline\s+constexpr\s+TColor\s+(\w+)\s*=\s*SystemColor\s*\|\s*(\w+)\s*;")
_WORD = re.compile(r'\binline\s+constexpr\s+std::u16string_view\s+(\w+)\s*=\s*u"((?:\\.|[^"\\\n])*)"\s*;')
_ESCAPE = re.compile(r"\\(?:u([0-9A-Fa-f]{4})|U([0-9A-Fa-f]{8})|(.))", re.S)
_SIMPLE_ESCAPES = {"\\": "\\", '"': '"', "'": "'", "?": "?", "n": "\n", "t": "\t"}


class HeaderError(Exception):
    """A header the page cannot be built from."""


def _uncommented(text):
    return _COMMENT_OR_LITERAL.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'" else " ", text)


def _number(text, what):
    try:
        return int(text, 0)
    except ValueError:
        raise HeaderError(f"{what} is {text!r}, not a plain number") from None


def _unescaped(literal, what):
    def one(match):
        four, eight, other = match.groups()
        if four or eight:
            return chr(int(four or eight, 16))
        if other not in _SIMPLE_ESCAPES:
            raise HeaderError(f"{what} has an escape \\{other} the page does not read")
        return _SIMPLE_ESCAPES[other]
    return _ESCAPE.sub(one, literal)


class Definitions:
    """What the headers define that the page may need: each enum's values by name, the system
    colours' indexes by name (Colors.h: "clBtnFace = SystemColor | 15"), the words by name
    (Words.h: "Name = u"…";"). A name defined twice is an error, as the page could not tell
    which it is given."""

    def __init__(self):
        self.enums, self.system_colors, self.words = {}, {}, {}

    def read(self, text, source="a header"):
        """Takes in one header's definitions; returns self."""
        code = _uncommented(text)
        for name, body in _ENUM.findall(code):
            values, following = {}, 0
            for enumerator in filter(None, (part.strip() for part in body.split(","))):
                key, equals, value = (part.strip() for part in enumerator.partition("="))
                following = _number(value, f"{source}'s {name}::{key}") if equals else following
                values[key] = following
                following += 1
            self._add(self.enums, name, values, source)
        for name, index in _SYSTEM_COLOR.findall(code):
            self._add(self.system_colors, name, _number(index, f"{source}'s {name}"), source)
        for name, literal in _WORD.findall(code):
            self._add(self.words, name, _unescaped(literal, f"{source}'s {name}"), source)
        return self

    @staticmethod
    def _add(table, name, value, source):
        if name in table:
            raise HeaderError(f"{name} is defined twice, again in {source}")
        table[name] = value

    def tables(self):
        """What the page's script is given (kalvoranzTables): the enums it needs, and the
        system colours as SystemColor."""
        missing = [name for name in ENUMS if name not in self.enums]
        if missing or not self.system_colors:
            raise HeaderError(f"no definition of {', '.join(missing) or 'the system colours'} in the headers")
        return {**{name: self.enums[name] for name in ENUMS}, "SystemColor": self.system_colors}

    def word(self, name):
        if name not in self.words:
            raise HeaderError(f"no word {name} in the headers")
        return self.words[name]


def read_headers(paths):
    definitions = Definitions()
    for path in paths:
        with open(path, encoding="utf-8") as file:
            definitions.read(file.read(), os.path.basename(path))
    return definitions


def script_value(value):
    """A value as a script on the page writes it: JSON, nothing that ends a script element."""
    return json.dumps(value, ensure_ascii=True, sort_keys=True).replace("<", "\\u003c")


def program_parts(program, definitions=None):
    """What a page holds of a program: the loader of its WebAssembly (load.js) with its words,
    its WebAssembly as base64, its script as a script element may hold it. Without
    definitions, the words are the source tree's."""
    if definitions is None:
        definitions = read_headers([os.path.join(HERE, os.pardir, os.pardir, "controls", "Words.h")])
    with open(os.path.join(HERE, "load.js"), encoding="utf-8") as file:
        loader = file.read().replace("@NO_WEBASSEMBLY@", script_value(definitions.word("NoWebAssembly")))
    with open(os.path.splitext(program)[0] + ".wasm", "rb") as file:
        webassembly = base64.b64encode(file.read()).decode("ascii")
    with open(program, encoding="utf-8") as file:
        script = file.read().replace("</script", "<\\/script")
    return loader, webassembly, script


def main():
    arguments = argparse.ArgumentParser(description="Writes the trainer's web page.")
    for name in ("template", "program", "icons", "bitmap", "sans", "serif", "mono", "target"):
        arguments.add_argument(name)
    arguments.add_argument("--headers", nargs="+", required=True)
    given = arguments.parse_args()
    template, program, icons, target = given.template, given.program, given.icons, given.target
    bitmap, sans, serif, mono = given.bitmap, given.sans, given.serif, given.mono
    try:
        definitions = read_headers(given.headers)
        tables = script_value(definitions.tables())
        stopped = script_value(definitions.word("ProgramStopped"))
    except HeaderError as error:
        sys.exit(f"make_page.py: {error}")
    faces = "\n".join([
        font_face("MS Sans Serif", "normal", "normal", pixel_face(bitmap, "MS Sans Serif")),
        font_face("Liberation Sans", "normal", "normal", cut_down(sans)),
        font_face("Times New Roman", "bold", "italic", cut_down(serif)),
        font_face("Courier New", "bold", "normal", cut_down(mono)),
    ])
    with open(template, encoding="utf-8") as file:
        page = file.read()
    loader, webassembly, script = program_parts(program, definitions)
    icon = data_url("image/png", png_image(read_xpm(os.path.join(icons, "window.xpm"))))
    favicon = data_url("image/png", png_image(read_xpm(os.path.join(icons, "application.xpm"))))
    # The script last: what it holds must not be taken for the page's placeholders.
    page = (page.replace("@FONT_FACES@", faces).replace("@WINDOW_ICON@", icon)
            .replace("@APPLICATION_ICON@", favicon).replace("@TABLES@", tables).replace("@PROGRAM_STOPPED@", stopped)
            .replace("@LOADER@", loader).replace("@WEBASSEMBLY@", webassembly).replace("@PROGRAM@", script))
    with open(target, "w", encoding="utf-8") as file:
        file.write(page)


if __name__ == "__main__":
    main()
