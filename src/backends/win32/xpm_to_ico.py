#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a Windows icon file from one of the program's XPM pictures, at the sizes Windows
asks for from 100 % to 200 % and the 256 pixels of Explorer's largest view, each 32-bit with
alpha, the largest PNG-compressed as Windows expects it:
  xpm_to_ico.py PICTURE.xpm ICON.ico
Every image takes each pixel from the picture's nearest one, so its edges stay sharp. The
same bytes for the same picture, so the build stays reproducible."""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "resources", "icons"))
from xpm import png_image, read_xpm  # noqa: E402

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def scaled(pixels, size):
    """The picture's rows at size × size, each pixel 0xAARRGGBB."""
    height, width = len(pixels), len(pixels[0])
    return [[pixels[y * height // size][x * width // size] for x in range(size)] for y in range(size)]


def bitmap_image(rows):
    """A bitmap header, the colours bottom row first, and an all-transparent mask (the alpha
    channel decides)."""
    size = len(rows)
    colour = b"".join(struct.pack("<I", pixel) for row in reversed(rows) for pixel in row)
    mask = bytes(((size + 31) // 32) * 4 * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def main():
    source, target = sys.argv[1:3]
    pixels = read_xpm(source)
    images = [(png_image if size >= 256 else bitmap_image)(scaled(pixels, size)) for size in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(target, "wb") as file:
        file.write(directory + b"".join(images))


if __name__ == "__main__":
    main()
