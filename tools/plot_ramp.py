#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plots the ramp of a stage library: stage number against its optimal MOVEs
and JUMPs, from the output of `veltrix-stages check`, as a PNG (Python 3
alone, with plot_moves.py's canvas).

    build/veltrix-stages check data | tools/plot_ramp.py docs/ramp.png

The bands behind the points are the stars; a stage's MOVEs are dark
squares, its JUMPs light circles.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plot_moves import Canvas, text_width  # noqa: E402

MOVES, JUMPS = (31, 78, 140), (236, 112, 20)
BANDS = [(250, 250, 250), (236, 242, 250)]


def line(c, x0, y0, x1, y1, colour, width=3):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = round(x0 + (x1 - x0) * i / steps)
        y = round(y0 + (y1 - y0) * i / steps)
        c.rect(x - width // 2, y - width // 2, width, width, colour)


def disc(c, x, y, r, colour):
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if dx * dx + dy * dy <= r * r:
                c.rect(x + dx, y + dy, 1, 1, colour)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: plot_ramp.py OUT.png [CHECK-OUTPUT]  (the tool's output on standard input by default)")
    source = open(sys.argv[2]) if len(sys.argv) == 3 else sys.stdin
    stages = []
    for text in source:
        m = re.match(r"stage (\d+): difficulty (\d+), .*, solvable, optimum (\d+) MOVEs (\d+) JUMPs", text)
        if m:
            stages.append(tuple(int(g) for g in m.groups()))
    if not stages:
        sys.exit("plot_ramp.py: no 'stage N: ... optimum M MOVEs J JUMPs' lines in the input")
    top = max(s[3] for s in stages)
    top += 5 - top % 5
    step, scale = 30, 14
    left, head = 90, 86
    width = left + step * len(stages) + 40
    height = head + scale * top + 110
    c = Canvas(width, height)
    c.text(left, 14, "THE RAMP OF THE SHIPPED STAGES")
    c.text(left, 40, "OPTIMAL MOVES AND JUMPS OF EACH STAGE", (90, 90, 90))

    def px(i):
        return left + step * i + step // 2

    def py(v):
        return head + scale * (top - v)

    # The star bands behind.
    first = 0
    for i in range(1, len(stages) + 1):
        if i == len(stages) or stages[i][1] != stages[first][1]:
            c.rect(left + step * first, head, step * (i - first), scale * top, BANDS[stages[first][1] % 2])
            stars = str(stages[first][1]) + " STAR" + ("S" if stages[first][1] > 1 else "")
            c.text(left + step * first + (step * (i - first) - text_width(stars)) // 2, head + 6, stars,
                   (110, 110, 110))
            first = i
    for v in range(0, top + 1, 5):
        c.rect(left, py(v), step * len(stages), 1, (200, 200, 200))
        c.text(left - 10 - text_width(str(v)), py(v) - 7, str(v))
    for series, index, colour in (("JUMPS", 3, JUMPS), ("MOVES", 2, MOVES)):
        for i in range(1, len(stages)):
            line(c, px(i - 1), py(stages[i - 1][index]), px(i), py(stages[i][index]), colour)
        for i, s in enumerate(stages):
            if index == 2:
                c.rect(px(i) - 5, py(s[index]) - 5, 11, 11, colour)
            else:
                disc(c, px(i), py(s[index]), 6, colour)
    bottom = head + scale * top
    for i, s in enumerate(stages):
        if s[0] == 1 or s[0] % 5 == 0:
            c.text(px(i) - text_width(str(s[0])) // 2, bottom + 8, str(s[0]))
    c.text(left, bottom + 34, "STAGE")
    ly = bottom + 70
    c.rect(left, ly, 11, 11, MOVES)
    c.text(left + 20, ly - 1, "MOVES", MOVES)
    disc(c, left + 125, ly + 5, 6, JUMPS)
    c.text(left + 140, ly - 1, "JUMPS", JUMPS)
    with open(sys.argv[1], "wb") as out:
        out.write(c.png())


if __name__ == "__main__":
    main()
