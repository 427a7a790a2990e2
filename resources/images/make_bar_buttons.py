#!/usr/bin/env python3
"""Draws the segmented control's bar-button artwork as small RGBA PNG files.

Three positions (left end, middle, right end), plain and pressed, for portrait (30 pt high)
and landscape (24 pt high). Each image is 17 pt wide: 8-pt end caps around one stretchable
column, so the control stretches it to any segment width. The ends are rounded on their
outer side only; the middle has square ends. Pressed forms are darker.
Written at scale 1 and scale 2 ("@2x"). Run again after changing a look and commit the files.
"""
import os

from png_rgba import png

WIDTH = 17
RADIUS = 5.0
HEIGHTS = {"": 30, "_Landscape": 24}
POSITIONS = {"Left": (True, False), "Middle": (False, False), "Right": (False, True)}
# top and bottom colours of the vertical gradient, and the border
PLAIN = ((122, 146, 180), (76, 103, 143), (52, 72, 104))
PRESSED = ((72, 95, 130), (45, 66, 99), (33, 48, 74))


def coverage(x, y, w, h, round_left, round_right, r):
    """How much of the pixel centred at (x, y) lies inside the shape, by 4x4 supersampling."""
    inside = 0
    for sy in range(4):
        for sx in range(4):
            px = x + (sx + 0.5) / 4
            py = y + (sy + 0.5) / 4
            cx = None
            if round_left and px < r:
                cx = r
            elif round_right and px > w - r:
                cx = w - r
            cy = r if py < r else (h - r if py > h - r else None)
            if cx is not None and cy is not None and (px - cx) ** 2 + (py - cy) ** 2 > r * r:
                continue
            inside += 1
    return inside / 16


def draw(scale, height, round_left, round_right, colours):
    top, bottom, border = colours
    w, h, r = WIDTH * scale, height * scale, RADIUS * scale
    rows = []
    for y in range(h):
        t = y / max(1, h - 1)
        fill = [round(a + (b - a) * t) for a, b in zip(top, bottom)]
        row = []
        for x in range(w):
            outer = coverage(x, y, w, h, round_left, round_right, r)
            inner = coverage(x - scale, y - scale, w - 2 * scale, h - 2 * scale, round_left, round_right,
                             max(0.0, r - scale))
            # a one-point border on the rounded sides, top and bottom; square ends meet the neighbour
            if not round_left and x < scale:
                inner = outer if scale <= y < h - scale else 0
            if not round_right and x >= w - scale:
                inner = outer if scale <= y < h - scale else 0
            colour = [round(f * inner + b * (1 - inner)) for f, b in zip(fill, border)]
            row += colour + [round(255 * outer)]
        rows.append(row)
    return png(w, h, rows)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for position, (round_left, round_right) in POSITIONS.items():
        for pressed, colours in (("", PLAIN), ("_Pressed", PRESSED)):
            for orientation, height in HEIGHTS.items():
                name = "NavigationBarButton" + position + pressed + orientation
                for scale, suffix in ((1, ""), (2, "@2x")):
                    with open(os.path.join(here, name + suffix + ".png"), "wb") as f:
                        f.write(draw(scale, height, round_left, round_right, colours))


if __name__ == "__main__":
    main()
