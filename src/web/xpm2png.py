#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Decodes the game's XPM art into PNG for the page, pixel for pixel.

    xpm2png.py IN.xpm OUT.png [FACTOR]

FACTOR (a whole number, 1 by default) repeats every pixel that many times
each way, for the app's icons. Colours are #RRGGBB or None (transparent), one or more characters a pixel,
as the art in assets/ is written.
"""
import re
import struct
import sys
import zlib


def read_xpm(path):
    strings = re.findall(r'"((?:[^"\\]|\\.)*)"', open(path, encoding="utf-8").read())
    width, height, ncolors, cpp = (int(v) for v in strings[0].split()[:4])
    colours = {}
    for line in strings[1 : 1 + ncolors]:
        key, rest = line[:cpp], line[cpp:].split()
        value = rest[rest.index("c") + 1]
        if value.lower() == "none":
            colours[key] = (0, 0, 0, 0)
        elif value.startswith("#") and len(value) == 7:
            colours[key] = tuple(int(value[i : i + 2], 16) for i in (1, 3, 5)) + (255,)
        else:
            sys.exit(f"{path}: colour {value!r} is neither #RRGGBB nor None")
    rows = strings[1 + ncolors : 1 + ncolors + height]
    pixels = [[colours[row[x * cpp : (x + 1) * cpp]] for x in range(width)] for row in rows]
    return width, height, pixels


def write_png(path, width, height, pixels):
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def scaled(width, height, pixels, factor):
    rows = [[p for p in row for _ in range(factor)] for row in pixels]
    return width * factor, height * factor, [row for row in rows for _ in range(factor)]


if __name__ == "__main__":
    factor = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    write_png(sys.argv[2], *scaled(*read_xpm(sys.argv[1]), factor))
