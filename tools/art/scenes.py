# SPDX-License-Identifier: MIT
"""The two pictures of the rules window, painted from simple shapes.

Every shape is a signed distance function (negative inside) with a bounding
box; painting it sets its fill inside and its outline colour in a band of the
given width around it, so each part gets its own ink line. The canvas is
sampled 3x3 per pixel, averaged, and reduced to a palette: colours that fill
whole pixels are kept exactly, the blended edge colours share what is left.
"""

import math

SS = 3  # samples per pixel along each axis


class Shape:
    def __init__(self, fn, box):
        self.fn = fn
        self.box = box  # x0, y0, x1, y1 in pixels

    def __and__(self, other):
        a, b = self.fn, other.fn
        box = (max(self.box[0], other.box[0]), max(self.box[1], other.box[1]),
               min(self.box[2], other.box[2]), min(self.box[3], other.box[3]))
        return Shape(lambda x, y: max(a(x, y), b(x, y)), box)

    def __or__(self, other):
        a, b = self.fn, other.fn
        box = (min(self.box[0], other.box[0]), min(self.box[1], other.box[1]),
               max(self.box[2], other.box[2]), max(self.box[3], other.box[3]))
        return Shape(lambda x, y: min(a(x, y), b(x, y)), box)

    def __sub__(self, other):
        a, b = self.fn, other.fn
        return Shape(lambda x, y: max(a(x, y), -b(x, y)), self.box)

    def grow(self, d):
        f = self.fn
        x0, y0, x1, y1 = self.box
        return Shape(lambda x, y: f(x, y) - d, (x0 - d, y0 - d, x1 + d, y1 + d))


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    def f(x, y):
        u, v = (x - cx) / rx, (y - cy) / ry
        k = math.hypot(u, v)
        if k < 1e-9:
            return -min(rx, ry)
        g = math.hypot(u / rx, v / ry) / k  # length of the gradient of k
        return (k - 1) / g
    return Shape(f, (cx - rx, cy - ry, cx + rx, cy + ry))


def box(cx, cy, hw, hh, r=0.0):
    def f(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return Shape(f, (cx - hw, cy - hh, cx + hw, cy + hh))


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy

    def f(x, y):
        t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r
    return Shape(f, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def polygon(pts):
    n = len(pts)

    def f(x, y):
        d = float('inf')
        s = 1.0
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            ll = ex * ex + ey * ey
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / ll)) if ll else 0.0
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            c1, c2, c3 = y >= yi, y < yj, ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * d
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(f, (min(xs), min(ys), max(xs), max(ys)))


def below(y0, x0=-1e4, x1=1e4):
    """Everything below the line y = y0."""
    return Shape(lambda x, y: y0 - y, (x0, y0, x1, 1e4))


def above(y0, x0=-1e4, x1=1e4):
    return Shape(lambda x, y: y - y0, (x0, -1e4, x1, y0))


def moved(shape, ox, oy, flip=1):
    """shape drawn with its origin at (ox, oy), mirrored left-right if flip is -1."""
    f = shape.fn
    x0, y0, x1, y1 = shape.box
    if flip < 0:
        x0, x1 = -x1, -x0
    return Shape(lambda x, y: f(flip * (x - ox), y - oy), (x0 + ox, y0 + oy, x1 + ox, y1 + oy))


def hexagon(cx, cy, r):
    return polygon([(cx + r * math.cos(math.pi / 3 * k), cy + r * math.sin(math.pi / 3 * k) * 0.88)
                    for k in range(6)])


def rgb(hexcolour):
    return (int(hexcolour[1:3], 16), int(hexcolour[3:5], 16), int(hexcolour[5:7], 16))


class Canvas:
    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.sw, self.sh = w * SS, h * SS
        self.px = [rgb(colour)] * (self.sw * self.sh)

    def paint(self, shape, fill, line=None, width=0.0):
        fill = rgb(fill)
        line = rgb(line) if line else None
        m = width + 1
        x0, y0, x1, y1 = shape.box
        sx0 = max(0, int((x0 - m) * SS))
        sy0 = max(0, int((y0 - m) * SS))
        sx1 = min(self.sw - 1, int((x1 + m) * SS) + 1)
        sy1 = min(self.sh - 1, int((y1 + m) * SS) + 1)
        f = shape.fn
        px = self.px
        for sy in range(sy0, sy1 + 1):
            y = (sy + 0.5) / SS
            base = sy * self.sw
            for sx in range(sx0, sx1 + 1):
                d = f((sx + 0.5) / SS, y)
                if d < 0:
                    px[base + sx] = fill
                elif line and d < width:
                    px[base + sx] = line

    def bands(self, y_colours):
        """Horizontal bands: (top, colour) pairs, each down to the next top."""
        for i, (top, colour) in enumerate(y_colours):
            bottom = y_colours[i + 1][0] if i + 1 < len(y_colours) else self.h
            c = rgb(colour)
            for sy in range(int(top * SS), min(self.sh, int(bottom * SS))):
                self.px[sy * self.sw:(sy + 1) * self.sw] = [c] * self.sw

    def finish(self, max_colours):
        """Average the samples and reduce to at most max_colours colours.
        Returns (w, h, indices, palette)."""
        n = SS * SS
        pixels = []
        whole = {}
        for y in range(self.h):
            for x in range(self.w):
                samples = [self.px[(y * SS + j) * self.sw + x * SS + i]
                           for j in range(SS) for i in range(SS)]
                first = samples[0]
                if all(s == first for s in samples):
                    pixels.append((first, True))
                    whole[first] = whole.get(first, 0) + 1
                else:
                    r = sum(s[0] for s in samples)
                    g = sum(s[1] for s in samples)
                    b = sum(s[2] for s in samples)
                    pixels.append(((round(r / n), round(g / n), round(b / n)), False))
        keep = sorted(whole, key=lambda c: (-whole[c], c))
        assert len(keep) < max_colours, 'too many flat colours: %d' % len(keep)
        blends = [c for c, flat in pixels if not flat]
        extra = median_cut(blends, max_colours - len(keep)) if blends else []
        palette = keep + [c for c in extra if c not in keep]
        index = {c: i for i, c in enumerate(palette)}
        cache = {}
        out = []
        for c, flat in pixels:
            if c in index:
                out.append(index[c])
                continue
            if c not in cache:
                cache[c] = min(range(len(palette)),
                               key=lambda i: (sum((a - b) ** 2 for a, b in zip(c, palette[i])), i))
            out.append(cache[c])
        used = sorted(set(out))
        renumber = {old: new for new, old in enumerate(used)}
        return self.w, self.h, [renumber[i] for i in out], [palette[i] for i in used]


def median_cut(colours, k):
    boxes = [sorted(colours)]
    while len(boxes) < k:
        best, axis, spread = None, 0, -1
        for i, b in enumerate(boxes):
            if len(b) < 2:
                continue
            for a in range(3):
                lo = min(c[a] for c in b)
                hi = max(c[a] for c in b)
                if hi - lo > spread:
                    best, axis, spread = i, a, hi - lo
        if best is None or spread <= 0:
            break
        b = sorted(boxes.pop(best), key=lambda c: (c[axis], c))
        mid = len(b) // 2
        boxes += [b[:mid], b[mid:]]
    means = []
    for b in boxes:
        means.append(tuple(round(sum(c[a] for c in b) / len(b)) for a in range(3)))
    return sorted(set(means))


# --------------------------------------------------------------------------
# The portrait: an anonymous head and shoulders, dark on a light oval.

def draw_portrait():
    w, h = 110, 162
    cv = Canvas(w, h, '#E4D8BC')
    cv.paint(ellipse(55, 81, 51, 77), '#F6F0E0', '#C9B48A', 2.0)
    cv.paint(ellipse(55, 81, 44, 69), '#FBF8EE')
    ink = '#2A303C'
    frame = ellipse(55, 81, 49, 75)
    head = ellipse(55, 62, 22, 27)
    hair = ellipse(55, 56, 24, 24) & above(62)
    ears = ellipse(32.5, 67, 3.5, 6.5) | ellipse(77.5, 67, 3.5, 6.5)
    neck = box(55, 96, 12, 14, 3) | ellipse(55, 108, 20, 8)
    shoulders = ellipse(55, 156, 54, 50) & frame
    person = head | hair | ears | neck | shoulders
    cv.paint(person, ink)
    # a soft lit edge down the left side gives the silhouette some roundness
    cv.paint(person - moved(person, 2.2, 0.8), '#465064')
    return cv.finish(40)


# --------------------------------------------------------------------------
# The turtle picture: three turtles standing on each other under a sunny sky.

INK = '#2B2118'
SKIN = ('#C8D860', '#98AC3C', '#E8F0A0')  # base, shade, light


def turtle(cv, cx, by, sw, sh, shell, facing=1):
    """A turtle seen from the side. cx: middle of the shell; by: bottom of its
    rim; sw, sh: shell width and dome height; shell: base, plate, plate light,
    rim colours; facing: 1 right, -1 left."""
    base, plate, plate_light, rim = shell
    skin, skin_dark, skin_light = SKIN
    lw = max(1.6, sh * 0.035)

    def put(shape, fill, line=INK, width=None):
        cv.paint(moved(shape, cx, by, facing), fill, line, lw if width is None else width)

    hw = sw / 2
    # far legs, a shade darker, peek out behind the near ones
    for lx in (-0.18 * sw, 0.40 * sw):
        put(box(lx, 0.10 * sh, 0.075 * sw, 0.14 * sh, 0.06 * sw), skin_dark)
    put(polygon([(-hw + 4, -0.16 * sh), (-hw - 0.30 * sh, 0.0), (-hw + 4, 0.06 * sh)]), skin)
    # neck and head
    hx, hy = hw + 0.24 * sh, -0.44 * sh
    put(capsule(hw - 0.12 * sh, -0.05 * sh, hx - 0.05 * sh, hy + 0.05 * sh, 0.17 * sh), skin)
    for lx in (-0.30 * sw, 0.27 * sw):
        put(box(lx, 0.10 * sh, 0.085 * sw, 0.15 * sh, 0.07 * sw), skin)
        for t in (-1, 0, 1):
            put(circle(lx + 0.04 * sw + t * 0.035 * sw, 0.23 * sh, 0.025 * sw), skin_light,
                INK, lw * 0.6)
    put(box(0, 0.015 * sh, hw - 0.05 * sw, 0.05 * sh, 0.05 * sh), '#F3E3A6')
    # the shell: dome over a rim
    dome = ellipse(0, -0.14 * sh, hw, 0.86 * sh) & above(-0.14 * sh)
    put(dome, base)
    inner = dome.grow(-lw * 1.6)
    pr = 0.145 * sw
    plates = [(0, -0.58 * sh), (-0.33 * sw, -0.36 * sh), (0.33 * sw, -0.36 * sh),
              (-0.17 * sw, -0.05 * sh), (0.17 * sw, -0.05 * sh),
              (-0.50 * sw, -0.05 * sh), (0.50 * sw, -0.05 * sh)]
    for px, py in plates:
        put(hexagon(px, py, pr) & inner, plate, INK, lw * 0.8)
        put(ellipse(px - 0.3 * pr, py - 0.35 * pr, 0.45 * pr, 0.22 * pr) & hexagon(px, py, pr - lw)
            & inner, plate_light, None, 0)
    put(box(0, -0.10 * sh, hw + 0.04 * sw, 0.09 * sh, 0.08 * sh), rim)
    put(ellipse(-0.26 * sw, -0.74 * sh, 0.16 * sw, 0.07 * sh) & inner, '#FFFFFF', None, 0)
    # head and face
    put(ellipse(hx, hy, 0.33 * sh, 0.28 * sh), skin)
    put(ellipse(hx - 0.04 * sh, hy - 0.10 * sh, 0.17 * sh, 0.08 * sh), skin_light, None, 0)
    ex, ey = hx + 0.11 * sh, hy - 0.06 * sh
    put(ellipse(ex, ey, 0.07 * sh, 0.095 * sh), '#1A1410', None, 0)
    put(circle(ex - 0.025 * sh, ey - 0.035 * sh, 0.028 * sh), '#FFFFFF', None, 0)
    put(ellipse(hx - 0.03 * sh, hy + 0.13 * sh, 0.08 * sh, 0.05 * sh), '#F4A08C', None, 0)
    mx, my, mr = hx + 0.13 * sh, hy + 0.04 * sh, 0.12 * sh
    smile = (circle(mx, my, mr + lw * 0.5) - circle(mx, my, mr - lw * 0.5)) & below(my + 0.02 * sh)
    put(smile, INK, None, 0)


def flower(cv, x, y, petal, r=3.2):
    for k in range(5):
        a = math.pi * 2 * k / 5 - math.pi / 2
        cv.paint(circle(x + r * 1.05 * math.cos(a), y + r * 1.05 * math.sin(a), r * 0.75),
                 petal, '#3E8A30', 0.9)
    cv.paint(circle(x, y, r * 0.62), '#FFCC22', '#C08010', 0.8)


def draw_turtles():
    w, h = 265, 420
    cv = Canvas(w, h, '#6EC0F4')
    cv.bands([(0, '#6EC0F4'), (46, '#7CC7F5'), (92, '#8ACEF7'), (138, '#99D5F8'),
              (184, '#A8DCF9'), (230, '#B8E3FA'), (262, '#C8EAFB')])
    # sun with rays
    sx, sy = 212, 56
    for k in range(12):
        a = math.pi * 2 * k / 12 + 0.13
        cv.paint(capsule(sx + 37 * math.cos(a), sy + 37 * math.sin(a),
                         sx + 49 * math.cos(a), sy + 49 * math.sin(a), 3.2), '#FFD84A', '#F0A020', 1.6)
    cv.paint(circle(sx, sy, 29), '#FFE03A', '#F0A020', 2.4)
    cv.paint(circle(sx - 8, sy - 9, 11), '#FFF2A0')
    # clouds
    for (ox, oy, s) in ((62, 78, 1.0), (168, 150, 0.72), (40, 206, 0.6)):
        puffs = (circle(ox - 24 * s, oy + 4 * s, 15 * s) | circle(ox, oy - 6 * s, 21 * s)
                 | circle(ox + 24 * s, oy + 3 * s, 16 * s) | box(ox, oy + 10 * s, 38 * s, 9 * s, 9 * s))
        cv.paint(puffs, '#FFFFFF', '#8CBFE6', 1.8)
        cv.paint(puffs.grow(-2.0) & below(oy + 9 * s), '#E2F1FC')
    # hills, meadow and the patch of sand the turtles stand on
    cv.paint(ellipse(40, 352, 150, 78), '#9ADB74', '#5FA845', 2.0)
    cv.paint(ellipse(250, 362, 140, 70), '#8CD46A', '#5FA845', 2.0)
    meadow = Shape(lambda x, y: (338 + 5 * math.sin(x / 17.0) + 3 * math.sin(x / 7.0)) - y,
                   (-1, 320, w + 1, h + 1))
    cv.paint(meadow, '#5CC24A', '#3E9A34', 2.0)
    cv.paint(ellipse(132, 402, 124, 22), '#F3DC9E', '#D4B265', 2.0)
    for (x, y, c) in ((18, 356, '#FFFFFF'), (44, 372, '#FF8FB8'), (250, 352, '#FFFFFF'),
                      (232, 374, '#FF8FB8'), (12, 392, '#FFE040'), (256, 396, '#FFFFFF'),
                      (70, 350, '#FFE040'), (205, 352, '#FFFFFF')):
        flower(cv, x, y, c)
    for (x, y) in ((30, 348), (96, 346), (160, 344), (222, 362), (58, 410), (212, 414)):
        cv.paint(polygon([(x - 5, y), (x - 2, y - 9), (x, y - 2), (x + 3, y - 11), (x + 5, y)]),
                 '#3E9A34')
    # the stack, biggest at the bottom; each stands on the dome of the one below
    big, mid, small = (176, 86), (120, 58), (78, 38)
    b1 = 394 - 0.25 * big[1]
    b2 = b1 - big[1] + 4 - 0.25 * mid[1]
    b3 = b2 - mid[1] + 3 - 0.25 * small[1]
    turtle(cv, 116, b1, *big, ('#2F7F3A', '#5DB84E', '#9FDE7C', '#24612C'), 1)
    turtle(cv, 142, b2, *mid, ('#8A4E1C', '#D9873A', '#F5BB6E', '#6A3812'), -1)
    turtle(cv, 120, b3, *small, ('#7A6A14', '#D6BE3C', '#F4E48A', '#5E500E'), 1)
    return cv.finish(84)
