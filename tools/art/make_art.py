#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws every picture of the game and writes it as XPM.

    python3 tools/art/make_art.py [OUTDIR]

OUTDIR defaults to the repository's assets/ folder. The output depends on
nothing but this file, so running it again reproduces the committed pictures
byte for byte.

The pieces are hand-drawn character grids ('.' is the ground, swapped for
green or the yellow of a selected cell); discs and coins are computed. The
two rules pictures are painted from shapes with 3x3 supersampling and then
reduced to a small palette.
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
from scenes import draw_portrait, draw_turtles  # noqa: E402

GREEN = '#00FF00'
YELLOW = '#FFFF00'

# --------------------------------------------------------------------------
# Hand-drawn pieces. Light falls from the top left; the top-left 12x12 pixels
# stay plain ground because the cell letter is drawn there.

TURTLE_UP = '''
................................
...............KKKKK............
..............KsssssK...........
.............KsesssesK..........
.............KssssssvK..........
.............KsssssssK..........
.............KtsssssvK..........
..............KtsssvK...........
.............KKKKKKKKK..........
...........KKrrrdrrrrKK.........
..........KrrddddddddrrK........
.........KrhhdhhhhhhhdhhrK......
...KKKK..KrhbdhbbbbbhdbhrK..KKKK
...KsssKKrbbbdhbbbbbbdbbbrKKsssK
...KssssKdbbbdbbbbbbbdbbbdKsssvK
....KtttKrbbbdddddddddbbbrKtttK.
.....KKKKrbbbdhhhhhhhdbbbrKKKK..
........KrbbbdhbbbbbbdbbbrK.....
........KdddddbbbbbbbdddddK.....
........KrhhbdhbbbbbbdbhbrK.....
........KrhbbdbbbbbbbdbbbrK.....
........KrbbbdddddddddbbbrK.....
........KdbbbdhhhhhhhdbbbdK.....
........KrbbbdhbbbbbbdbbbrK.....
......KKKKrbbdbbbbbbbdbbrKKKK...
.....KsssKrrbdbbbbbbbdbrrKsssK..
.....KtttKKrrdddddddddrrKKtttK..
......KKK..KKrrrrdrrrrKK..KKK...
.............KKKKKKKKK..........
................KsK.............
.................K..............
................................
'''
TURTLE_UP_COLOURS = {
    'K': '#1E1A0C',  # outline
    's': '#B4C850',  # skin
    't': '#86A036',  # skin shade
    'v': '#9AB040',  # skin, lit side darker
    'e': '#000000',  # eye
    'r': '#6E4214',  # shell rim
    'd': '#3C2408',  # scute seams
    'b': '#A8702C',  # scute
    'h': '#D49C4C',  # scute highlight
}

# On its back: the pale plastron with its seams, the rim of the shell around
# it and the chin upside down (mouth above the eyes).
TURTLE_DOWN = '''
................................
...............KKKKK............
..............KuuuuuK...........
.............KuuKKKuuK..........
.............KuKuuuKuK..........
.............KuuuuuuuK..........
.............KueuuueuK..........
..............KuuuuuK...........
.............KKKKKKKKK..........
...........KKrrrrrrrrrKK........
..........KrrrrnnnnnrrrrK.......
.........KrrrnqppnppqnrrrK......
...KKKK..KrrnqpppnpppqnrrK..KKKK
...KuuuKKrrnnnnnnnnnnnnnrrKKuuuK
...KuuuuKrrnqppppnppppqnrrKuuuuK
....KsssKrrnpppppnpppppnrrKsssK.
.....KKKKrnnnnnnnnnnnnnnnrKKKK..
........KrnqpppppnpppppqnrK.....
........KrnppppppnppppppnrK.....
........KrnppppppnppppppnrK.....
........KrnnnnnnnnnnnnnnnrK.....
........KrnqpppppnpppppqnrK.....
........KrrnpppppnpppppnrrK.....
........KrrnnnnnnnnnnnnnrrK.....
......KKKKrrnqpppnpppqnrrKKKK...
.....KuuuKrrrnpppnpppnrrrKuuuK..
.....KsssKKrrrnnnnnnnrrrKKsssK..
......KKK..KKrrrrrrrrrKK..KKK...
.............KKKKKKKKK..........
................KuK.............
.................K..............
................................
'''
TURTLE_DOWN_COLOURS = {
    'K': '#1E1A0C',
    's': '#B4C850',
    'u': '#E0E8A0',  # pale underside of the skin
    'e': '#000000',
    'r': '#6E4214',
    'n': '#B08A40',  # plastron seams
    'p': '#F6E2A2',  # plastron
    'q': '#FFF6D0',  # plastron highlight
}

GIRAFFE = '''
................................
.....................KK.KK......
......................K..K......
..................KK.KKKKKKK....
.................KyyKypyyyyyKK..
..................KKyyyeyyyyyyK.
...................KypyyyyyyllK.
...................KmypyKKKlllK.
...................KmyyyK..KKK..
...................KmppyK.......
..................KmyyyK........
..................KmppyK........
.................KmyyyyK........
.................KmyypK.........
................KmyppyK.........
........KKKKKKKKyyyyyyK.........
......KKppypppyyyyppyyyK........
.....KyypyyypyyppyyppyyK........
....KKyyyyyyyyyppyyyyyyK........
....KKyppyppyyyyyppyppyK........
....K.KypyyppyppyypyypyK........
...KK.KyyppyyyypyyyyyyK.........
...Km..KyKdKKKKKKdKyKK..........
...mm..KyKdK....KdKyK...........
.......KyKdK....KdKyK...........
.......KyKdK....KdKyK...........
.......KyKdK....KdKyK...........
.......KyKdK....KdKyK...........
.......KyKdK....KdKyK...........
.......KyKdK....KdKyK...........
.......KKKKK....KKKKK...........
................................
'''
GIRAFFE_COLOURS = {
    'K': '#3A2008',
    'y': '#F0B040',  # coat
    'd': '#C08428',  # far legs
    'p': '#9A5418',  # patches
    'm': '#8A4A10',  # mane and tail tuft
    'l': '#F8D890',  # muzzle
    'e': '#000000',
}

ELEPHANT = '''
................................
................................
................................
................................
................................
................................
................................
....................KKKKKK......
..................KKggggggKK....
.................KgggllgggggK...
............KKKKKKKKKgllgggggK..
.........KKKgggKaaaaaKggggggggK.
.......KKggggggKAaaaaKggegggggK.
......KggggggggKAaaaaKggggggggK.
.....KgggggggggKAaaaaKggggggggK.
....KKgggggggggKAaaaaKggggggggK.
....KKgggggggggKAaaaaKggggKgggK.
...K.KgggggggggKAaaaaKgggKKgggK.
...K.KgggggggggKAaaaKgggwwKgggK.
...K.KggggggggggKAAKgggggwwgggK.
..KK.KgggggggggggKKgggggggKKggK.
..KK.KhgggggggggggggggggggKKggK.
.....KhgggghhgggghhggggghK.KggK.
.....KggggKhhKKKKhhKggggK..KggK.
.....KggggKhhK..KhhKggggK..KggK.
.....KggggKhhK..KhhKggggK..KgggK
.....KggggKhhK..KhhKggggK...KKKK
.....KggggKhhK..KhhKggggK.......
.....KggggKhhK..KhhKggggK.......
.....KnnnnKhhK..KhhKnnnnK.......
.....KKKKKKKKK..KKKKKKKKK.......
................................
'''
ELEPHANT_COLOURS = {
    'K': '#2A2E38',
    'g': '#98A0B0',  # hide
    'l': '#B4BCCA',  # hide highlight
    'h': '#7C8494',  # far legs and shade
    'a': '#C0C8D6',  # ear
    'A': '#A8B0C0',  # ear fold
    'w': '#FFFFF0',  # tusk
    'n': '#D8D8C8',  # toenails
    'e': '#000000',
}


def parse(text):
    rows = [r for r in text.strip('\n').split('\n')]
    assert len(rows) == 32 and all(len(r) == 32 for r in rows), 'grid must be 32x32'
    return rows


# --------------------------------------------------------------------------
# Computed pieces.

def inside_circle(cx, cy, r):
    return lambda x, y: (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def round_piece(cx, cy, r, shade):
    """A disc whose outermost ring is the outline and whose inside is coloured
    by shade(u, v) with u, v the offset from the centre in radii."""
    inside = inside_circle(cx, cy, r)
    rows = []
    for y in range(32):
        row = []
        for x in range(32):
            if not inside(x, y):
                row.append('.')
            elif not all(inside(x + a, y + b) for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                row.append('K')
            else:
                row.append(shade((x + 0.5 - cx) / r, (y + 0.5 - cy) / r))
        rows.append(''.join(row))
    return rows


def lit(u, v):
    """How much a surface facing (u, v) looks towards the top-left light, -1..1."""
    d = math.hypot(u, v)
    return -(u + v) / (d * math.sqrt(2)) if d > 1e-9 else 0.0


def disc_shade(u, v):
    # A domed bevel round a flat face, with a gloss spot up left.
    d = math.hypot(u, v)
    if d > 0.78:
        t = 0.5 + 0.8 * lit(u, v)
    else:
        t = 0.5 - 0.3 * (u + v) / math.sqrt(2)
        g = math.hypot(u + 0.34, v + 0.34)
        if g < 0.13:
            t = 1.0
        elif g < 0.26:
            t = max(t, 0.8)
    t = min(max(t, 0.0), 0.999)
    return '01234'[int(t * 5)]


BLACK_DISC_COLOURS = {'K': '#000000', '0': '#0C0C0C', '1': '#1A1A1A', '2': '#2A2A2A',
                      '3': '#444444', '4': '#7C7C7C'}
WHITE_DISC_COLOURS = {'K': '#383838', '0': '#A0A0A0', '1': '#C0C0C0', '2': '#DCDCDC',
                      '3': '#F0F0F0', '4': '#FFFFFF'}

SPRIG = '''
.......#.......
......###......
......###......
.......#.......
.##....#....##.
####...#...####
.####..#..####.
..####.#.####..
....###.###....
.......#.......
..##...#...##..
.####..#..####.
..####.#.####..
....###.###....
.......#.......
.......#.......
'''
NUMERAL_ONE = '''
....###.
...####.
..#####.
.###.###
....###.
....###.
....###.
....###.
....###.
....###.
....###.
.#######
.#######
'''
COIN_COLOURS = {
    'K': '#3C3E46',  # outline
    'L': '#F6F7FA',  # rim, lit
    'M': '#C4C7CE',  # rim
    'D': '#8A8E98',  # rim, shaded
    'F': '#DCDEE3',  # field
    'G': '#CDD0D6',  # field, lower right
    'E': '#767A84',  # raised design
    'S': '#A2A6AE',  # its shadow
    'H': '#F8F9FB',  # its lit edge
}


def coin(emblem):
    cx, cy, r = 18.0, 18.0, 11.3

    def shade(u, v):
        if math.hypot(u, v) > 0.80:
            s = lit(u, v)
            return 'L' if s > 0.35 else ('D' if s < -0.35 else 'M')
        return 'F' if u + v < 0.55 else 'G'

    grid = [list(row) for row in round_piece(cx, cy, r, shade)]
    lines = emblem.strip('\n').split('\n')
    eh, ew = len(lines), len(lines[0])
    ox, oy = int(round(cx - ew / 2)), int(round(cy - eh / 2))
    raised = {(ox + x, oy + y) for y in range(eh) for x in range(ew) if lines[y][x] == '#'}
    for x, y in raised:
        grid[y][x] = 'E'
    for x, y in sorted(raised):
        for dx, dy, key in ((1, 1, 'S'), (-1, -1, 'H')):
            p, q = x + dx, y + dy
            if (p, q) not in raised and grid[q][p] in 'FG':
                grid[q][p] = key
    return [''.join(row) for row in grid]


# --------------------------------------------------------------------------
# The solved mark: a smiling face, transparent round it.

SMILE_COLOURS = {
    'K': '#3A2400',  # outline, eyes, mouth
    'Y': '#FFD820',  # face
    'L': '#FFF08A',  # lit
    'O': '#F0A800',  # shaded edge
    'W': '#FFFFFF',  # glint in the eyes
    'P': '#FF9A6A',  # cheeks
}


def smiley():
    c, r = 16.0, 15.2
    rows = []
    for y in range(32):
        row = []
        for x in range(32):
            px, py = x + 0.5, y + 0.5
            u, v = (px - c) / r, (py - c) / r
            d = math.hypot(u, v)
            if d > 1:
                key = ' '
            elif d > 0.92:
                key = 'K'
            else:
                key = 'Y'
                if d > 0.74 and lit(u, v) < -0.2:
                    key = 'O'
                if math.hypot(u + 0.52, v + 0.52) < 0.16:
                    key = 'L'
                # eyes
                for ex in (-0.33, 0.33):
                    if ((u - ex) / 0.13) ** 2 + ((v + 0.25) / 0.24) ** 2 <= 1:
                        key = 'K'
                        if ((u - ex + 0.04) / 0.06) ** 2 + ((v + 0.33) / 0.08) ** 2 <= 1:
                            key = 'W'
                # cheeks
                for ex in (-0.58, 0.58):
                    if ((u - ex) / 0.16) ** 2 + ((v - 0.22) / 0.10) ** 2 <= 1:
                        key = 'P'
                # mouth: a band of a circle below the eyes
                m = math.hypot(u, v + 0.12)
                if 0.47 <= m <= 0.60 and v > 0.12 and abs(u) < 0.5:
                    key = 'K'
            row.append(key)
        rows.append(''.join(row))
    return rows


# --------------------------------------------------------------------------
# XPM output.

def xpm(name, rows, colours):
    """colours: key -> '#RRGGBB' or 'None'. Keys appear in sorted order."""
    keys = sorted({k for row in rows for k in row})
    missing = [k for k in keys if k not in colours]
    assert not missing, (name, missing)
    width = len(rows[0])
    assert all(len(r) == width for r in rows)
    out = ['/* XPM */', 'static const char *%s[] = {' % name,
           '"%d %d %d 1",' % (width, len(rows), len(keys))]
    out += ['"%s c %s",' % (k, colours[k]) for k in keys]
    out += ['"%s",' % r for r in rows]
    out[-1] = out[-1].rstrip(',')
    out.append('};')
    return '\n'.join(out) + '\n'


def xpm_indexed(name, width, height, pixels, palette):
    """pixels: palette indices row by row; palette: list of (r, g, b)."""
    keys = KEY_CHARS[:len(palette)]
    assert len(palette) <= len(KEY_CHARS)
    out = ['/* XPM */', 'static const char *%s[] = {' % name,
           '"%d %d %d 1",' % (width, height, len(palette))]
    out += ['"%s c #%02X%02X%02X",' % (keys[i], *palette[i]) for i in range(len(palette))]
    for y in range(height):
        out.append('"%s",' % ''.join(keys[i] for i in pixels[y * width:(y + 1) * width]))
    out[-1] = out[-1].rstrip(',')
    out.append('};')
    return '\n'.join(out) + '\n'


KEY_CHARS = ('.#+@$%&=-;:>,<1234567890qwertyuiopasdfghjklzxcvbnm'
             'MNBVCXZASDFGHJKLPOIUYTREWQ!~^[]{}|_')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'assets')
    os.makedirs(os.path.join(outdir, 'pieces'), exist_ok=True)
    os.makedirs(os.path.join(outdir, 'rules'), exist_ok=True)

    sets = [
        ((parse(TURTLE_DOWN), TURTLE_DOWN_COLOURS), (parse(TURTLE_UP), TURTLE_UP_COLOURS)),
        ((round_piece(18.0, 18.0, 11.3, disc_shade), BLACK_DISC_COLOURS),
         (round_piece(18.0, 18.0, 11.3, disc_shade), WHITE_DISC_COLOURS)),
        ((parse(GIRAFFE), GIRAFFE_COLOURS), (parse(ELEPHANT), ELEPHANT_COLOURS)),
        ((coin(SPRIG), COIN_COLOURS), (coin(NUMERAL_ONE), COIN_COLOURS)),
    ]
    empty = ['.' * 32] * 32
    written = []

    def write(rel, text):
        path = os.path.join(outdir, rel)
        with open(path, 'w', newline='\n') as f:
            f.write(text)
        written.append(rel)

    for s, (down, up) in enumerate(sets):
        cells = [(empty, {}, GREEN), (down[0], down[1], GREEN), (up[0], up[1], GREEN),
                 (down[0], down[1], YELLOW), (up[0], up[1], YELLOW)]
        for c, (rows, colours, ground) in enumerate(cells):
            n = 5 * s + c + 1
            keys = dict(colours, **{'.': ground})
            write('pieces/%02d.xpm' % n, xpm('piece_%02d' % n, rows, keys))
            assert len(set(''.join(rows))) <= 16

    write('icon.xpm', xpm('icon', parse(TURTLE_UP), dict(TURTLE_UP_COLOURS, **{'.': YELLOW})))
    write('solved.xpm', xpm('solved', smiley(), dict(SMILE_COLOURS, **{' ': 'None'})))

    w, h, pixels, palette = draw_portrait()
    write('rules/portrait.xpm', xpm_indexed('portrait', w, h, pixels, palette))
    w, h, pixels, palette = draw_turtles()
    write('rules/turtles.xpm', xpm_indexed('turtles', w, h, pixels, palette))

    for rel in written:
        print(rel)


if __name__ == '__main__':
    main()
