# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's pictures, read from their XPM files and written as PNG images, for the
platforms' icon files. The same bytes for the same picture, so that builds stay
reproducible."""
import re
import struct
import zlib


def read_xpm(path):
    with open(path, encoding="ascii") as file:
        strings = re.findall(r'"([^"]*)"', file.read())
    width, height, colours, per_pixel = (int(v) for v in strings[0].split()[:4])
    if per_pixel != 1:
        raise SystemExit(f"{path}: one character per pixel expected")
    palette = {}
    for line in strings[1:1 + colours]:
        value = line.split(" c ", 1)[1].strip()
        palette[line[0]] = (int(value[1:], 16) | 0xFF000000) if value.startswith("#") else 0
    rows = strings[1 + colours:1 + colours + height]
    return [[palette[c] for c in row[:width]] for row in rows]


def png_image(rows):
    """A PNG of 8-bit RGBA, with no chunk that varies from build to build."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    size = len(rows)
    raw = b"".join(b"\0" + b"".join(struct.pack(">I", ((p & 0xFFFFFF) << 8) | (p >> 24)) for p in row)
                   for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))
