#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a Windows icon file from one of the program's XPM pictures, with the picture at
its own size and halved (32 and 16 pixels for the program's icons), 32-bit with alpha:
  xpm_to_ico.py PICTURE.xpm ICON.ico
The same bytes for the same picture, so the build stays reproducible."""
import re
import struct
import sys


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
    return width, height, [[palette[c] for c in row[:width]] for row in rows]


def icon_image(pixels, size):
    """One image of the icon file: a bitmap header, the colours bottom row first, and an
    all-transparent mask (the alpha channel decides)."""
    height, width = len(pixels), len(pixels[0])
    colour = b"".join(struct.pack("<I", pixels[y * height // size][x * width // size])
                      for y in reversed(range(size)) for x in range(size))
    mask = bytes(((size + 31) // 32) * 4 * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def main():
    source, target = sys.argv[1:3]
    width, _, pixels = read_xpm(source)
    images = [icon_image(pixels, size) for size in (width, width // 2)]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip((width, width // 2), images):
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(target, "wb") as file:
        file.write(directory + b"".join(images))


if __name__ == "__main__":
    main()
