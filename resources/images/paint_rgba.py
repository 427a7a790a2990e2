"""Paints layered shapes into RGBA PNG files, for the artwork scripts here.

A picture is a list of layers, bottom first; each layer is a shape (inside(x, y) in points) and
a colour (an r, g, b, a tuple, or a function of x, y giving one). Every pixel is supersampled
4 x 4 and the layers are laid over each other at each sample, so edges come out smooth.
"""
import os

from png_rgba import png

SAMPLES = 4


def render(width, height, scale, layers):
    rows = []
    step = 1 / SAMPLES
    for py in range(height * scale):
        row = []
        for px in range(width * scale):
            total = [0.0, 0.0, 0.0, 0.0]  # premultiplied sums over the samples
            for sy in range(SAMPLES):
                y = (py + (sy + 0.5) * step) / scale
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) * step) / scale
                    r = g = b = a = 0.0
                    for inside, colour in layers:
                        if not inside(x, y):
                            continue
                        cr, cg, cb, ca = colour(x, y) if callable(colour) else colour
                        ca /= 255
                        r, g, b = cr * ca + r * (1 - ca), cg * ca + g * (1 - ca), cb * ca + b * (1 - ca)
                        a = ca + a * (1 - ca)
                    total[0] += r
                    total[1] += g
                    total[2] += b
                    total[3] += a
            n = SAMPLES * SAMPLES
            alpha = total[3] / n
            if alpha <= 0:
                row += [0, 0, 0, 0]
                continue
            row += [max(0, min(255, round(c / n / alpha))) for c in total[:3]] + [round(255 * alpha)]
        rows.append(row)
    return png(width * scale, height * scale, rows)


def write(name, width, height, layers):
    """Writes <name>.png at scale 1 and <name>@2x.png at scale 2 beside this script."""
    here = os.path.dirname(os.path.abspath(__file__))
    for scale, suffix in ((1, ""), (2, "@2x")):
        with open(os.path.join(here, name + suffix + ".png"), "wb") as f:
            f.write(render(width, height, scale, layers))


# --- shapes, in points

def everywhere(x, y):
    return True


def rounded_rect(x0, y0, x1, y1, r, round_left=True, round_right=True):
    """A rectangle whose corners are rounded with radius r on the sides asked for."""
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        if (x < x0 + r and not round_left) or (x > x1 - r and not round_right):
            return True
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


# --- colours

def vertical(top, bottom, y0, y1, alpha=255):
    """A vertical gradient from top (at y0) to bottom (at y1)."""
    def colour(x, y):
        t = min(1.0, max(0.0, (y - y0) / max(1e-9, y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom)) + (alpha,)
    return colour
