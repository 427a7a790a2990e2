#!/usr/bin/env python3
"""Draws the dialogs list's new-message mark as RGBA PNG files.

A white pencil over the outline of a sheet, for the button at the right of the list's title
bar. Shapes are given in points and supersampled as make_list_marks.py does, at scale 1 and 2.
Run again after changing a look and commit the files.
"""
import os

from make_list_marks import rasterise, rounded_rect

WHITE = (255, 255, 255)
WIDTH, HEIGHT = 22, 20


def sheet(x, y):
    """The sheet's outline, open at its top right where the pencil reaches in."""
    outer = rounded_rect(1, 4, 16, 19, 2)(x, y)
    inner = rounded_rect(3, 6, 14, 17, 0.8)(x, y)
    gap = x > 8 and y < 8
    return outer and not inner and not gap


def pencil(x, y):
    """A pencil from the top right down to the sheet's middle, drawn along its own axis."""
    # u runs along the pencil from its tip (at 7, 13) towards its end (at 20, 0), v across it.
    dx, dy = x - 7, y - 13
    u = (dx * 13 - dy * 13) / (13 * 2 ** 0.5)
    v = (dx * 13 + dy * 13) / (13 * 2 ** 0.5)
    length = 13 * 2 ** 0.5
    if u < 0 or u > length:
        return False
    if u < 4:  # the sharpened tip
        return abs(v) <= 1.9 * u / 4
    return abs(v) <= 1.9 and not (4.6 <= u <= 5.6)  # the body, a notch where the wood ends


def mark(x, y):
    return sheet(x, y) or pencil(x, y)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for scale, suffix in ((1, ""), (2, "@2x")):
        with open(os.path.join(here, "Header_NewMessage" + suffix + ".png"), "wb") as f:
            f.write(rasterise(WIDTH, HEIGHT, scale, mark, WHITE))


if __name__ == "__main__":
    main()
