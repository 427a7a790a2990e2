"""Paints artwork from layers and writes it at scale 1 and scale 2 ("@2x"), for the artwork
scripts here.

A layer is (colour, inside): inside(x, y) says, in points, whether a point belongs to the shape;
colour is an (r, g, b, a) tuple or a function of (x, y) in points giving one, for gradients.
Layers are painted in order with "over" compositing; each pixel is supersampled n x n.
"""
import os

from png_rgba import png

OUT = os.path.dirname(os.path.abspath(__file__))


def paint(w, h, scale, layers, n=4):
    pw, ph = round(w * scale), round(h * scale)
    rows = []
    for py in range(ph):
        row = []
        for px in range(pw):
            r = g = b = a = 0.0
            for colour, inside in layers:
                cover = 0
                for sy in range(n):
                    for sx in range(n):
                        if inside((px + (sx + 0.5) / n) / scale, (py + (sy + 0.5) / n) / scale):
                            cover += 1
                if not cover:
                    continue
                c = colour((px + 0.5) / scale, (py + 0.5) / scale) if callable(colour) else colour
                ca = c[3] / 255 * cover / (n * n)
                na = ca + a * (1 - ca)
                if na > 0:
                    r = (c[0] * ca + r * a * (1 - ca)) / na
                    g = (c[1] * ca + g * a * (1 - ca)) / na
                    b = (c[2] * ca + b * a * (1 - ca)) / na
                a = na
            row += [round(r), round(g), round(b), round(a * 255)]
        rows.append(row)
    return png(pw, ph, rows)


def render(name, w, h, layers, n=4):
    for scale, suffix in ((1, ""), (2, "@2x")):
        with open(os.path.join(OUT, name + suffix + ".png"), "wb") as f:
            f.write(paint(w, h, scale, layers, n))


# Shapes, in points.

def everywhere(x, y):
    return True


def round_rect(x0, y0, x1, y1, r, corners="tl tr bl br"):
    """A rectangle with the named corners rounded by r."""
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        left, top = x < x0 + r, y < y0 + r
        right, bottom = x > x1 - r, y > y1 - r
        for corner, near, cx, cy in (("tl", left and top, x0 + r, y0 + r), ("tr", right and top, x1 - r, y0 + r),
                                     ("bl", left and bottom, x0 + r, y1 - r), ("br", right and bottom, x1 - r, y1 - r)):
            if near and corner in corners.split():
                return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        return True
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def triangle(a, b, c):
    def inside(x, y):
        def side(p, q):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
        s1, s2, s3 = side(a, b), side(b, c), side(c, a)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside


def segment(x0, y0, x1, y1, width):
    """A stroke of the given width from (x0, y0) to (x1, y1), with round ends."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def heart(x0, y0, w, h):
    """A heart filling the w x h box at (x0, y0)."""
    r = w / 4

    def inside(x, y):
        x, y = x - x0, y - y0
        lobes = (x - r) ** 2 + (y - r) ** 2 <= r * r or (x - w + r) ** 2 + (y - r) ** 2 <= r * r
        tip = r <= y <= h and abs(x - w / 2) <= (h - y) * (w / 2) / (h - r)
        return lobes or tip
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, *holes):
    return lambda x, y: shape(x, y) and not any(s(x, y) for s in holes)


def vertical(top, bottom, y0, y1):
    """A colour running from top at y0 to bottom at y1."""
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / max(1e-6, y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return colour
