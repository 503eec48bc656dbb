#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plots how the optimal MOVEs are spread per piece count, from the output of
`veltrix-stages atlas`, as a PNG (Python 3 alone: the PNG is written with zlib).

    build/veltrix-stages atlas | tools/plot_moves.py docs/moves-by-pieces.png

Rows are piece counts, columns optimal MOVEs; a cell's colour is the share of
that piece count's solvable layouts (on a log scale), with the share in
percent written in when it is at least 1 %.
"""
import math
import re
import struct
import sys
import zlib

# A 5 x 7 font: each glyph seven rows of five bits.
FONT = {
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 10001 11001 10101 10011 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "%": "11001 11010 00010 00100 01000 01011 10011", ".": "00000 00000 00000 00000 00000 01100 01100",
    ",": "00000 00000 00000 00000 01100 00100 01000", "(": "00010 00100 01000 01000 01000 00100 00010",
    ")": "01000 00100 00010 00010 00010 00100 01000", "-": "00000 00000 00000 11111 00000 00000 00000",
    ":": "00000 01100 01100 00000 01100 01100 00000", " ": "00000 00000 00000 00000 00000 00000 00000",
    "/": "00001 00010 00010 00100 01000 01000 10000",
}


class Canvas:
    def __init__(self, width, height, colour=(255, 255, 255)):
        self.w, self.h = width, height
        self.px = [bytearray(bytes(colour) * width) for _ in range(height)]

    def rect(self, x, y, w, h, colour):
        for yy in range(max(0, y), min(self.h, y + h)):
            row = self.px[yy]
            for xx in range(max(0, x), min(self.w, x + w)):
                row[3 * xx:3 * xx + 3] = bytes(colour)

    def text(self, x, y, s, colour=(0, 0, 0), scale=2):
        for ch in s.upper():
            rows = FONT[ch].split()
            for ry, bits in enumerate(rows):
                for rx, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + rx * scale, y + ry * scale, scale, scale, colour)
            x += 6 * scale

    def png(self):
        raw = b"".join(b"\0" + bytes(r) for r in self.px)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def text_width(s, scale=2):
    return 6 * scale * len(s) - scale


def colour_for(share):
    """White for none; from pale yellow (1e-7) through orange to dark red (1)."""
    if share <= 0:
        return (255, 255, 255)
    t = min(1.0, max(0.0, (math.log10(share) + 7) / 7))
    stops = [(0.0, (255, 247, 188)), (0.35, (254, 196, 79)), (0.7, (236, 112, 20)), (1.0, (140, 20, 10))]
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            f = (t - t0) / (t1 - t0)
            return tuple(round(a + (b - a) * f) for a, b in zip(c0, c1))
    return stops[-1][1]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: plot_moves.py OUT.png [ATLAS-OUTPUT]  (the tool's output on standard input by default)")
    source = open(sys.argv[2]) if len(sys.argv) == 3 else sys.stdin
    rows = {}
    for line in source:
        m = re.match(r"pieces (\d+) by optimal MOVEs:(.*)", line)
        if m:
            counts = {int(a): int(b) for a, b in re.findall(r"(\d+):(\d+)", m.group(2))}
            if counts:
                rows[int(m.group(1))] = counts
    if not rows:
        sys.exit("plot_moves.py: no 'pieces N by optimal MOVEs' lines in the input")
    pieces = sorted(rows)
    top = max(max(r) for r in rows.values())

    cell_w, cell_h, left, head = 44, 30, 110, 86
    width = left + cell_w * top + 30
    height = head + cell_h * len(pieces) + 150
    c = Canvas(width, height)
    c.text(left, 14, "OPTIMAL MOVES OF EVERY LAYOUT, BY PIECE COUNT")
    c.text(left, 40, "SHARE OF THE SOLVABLE LAYOUTS OF EACH PIECE COUNT", (90, 90, 90))
    for i, k in enumerate(pieces):
        y = head + i * cell_h
        label = str(k)
        c.text(left - 16 - text_width(label), y + 8, label)
        total = sum(rows[k].values())
        for m in range(1, top + 1):
            share = rows[k].get(m, 0) / total
            x = left + (m - 1) * cell_w
            c.rect(x, y, cell_w - 2, cell_h - 2, colour_for(share) if rows[k].get(m) else (245, 245, 245))
            if share >= 0.01:
                s = str(round(100 * share))
                ink = (255, 255, 255) if share >= 0.1 else (0, 0, 0)
                c.text(x + (cell_w - 2 - text_width(s)) // 2, y + 8, s, ink)
    c.text(6, head - 22, "PIECES")
    bottom = head + cell_h * len(pieces)
    for m in range(1, top + 1):
        s = str(m)
        c.text(left + (m - 1) * cell_w + (cell_w - 2 - text_width(s)) // 2, bottom + 6, s)
    c.text(left, bottom + 30, "OPTIMAL MOVES")
    # The colour scale, from one in ten million to all.
    ly = bottom + 66
    c.text(left, ly, "SHARE:")
    x0, span = left + 90, cell_w * top - 120
    for px in range(span):
        c.rect(x0 + px, ly - 2, 1, 18, colour_for(10 ** (-7 + 7 * px / (span - 1))))
    for e, label in ((-6, "0.0001%"), (-4, "0.01%"), (-2, "1%"), (0, "100%")):
        px = x0 + round((e + 7) / 7 * (span - 1))
        c.rect(px, ly + 16, 1, 6, (0, 0, 0))
        c.text(min(px - text_width(label) // 2, width - text_width(label) - 4), ly + 26, label)
    c.text(left, ly + 52, "NUMBERS: PERCENT, WHERE AT LEAST 1%", (90, 90, 90))
    with open(sys.argv[1], "wb") as out:
        out.write(c.png())


if __name__ == "__main__":
    main()
