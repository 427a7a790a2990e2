#!/usr/bin/env python3
"""Draws the artwork of the sign-in, registration, settings, browser and group-list screens
as RGBA PNG files.

- black_btn and black_btn_pressed, 17 x 30 pt (caps 8, 15): the tablet sign-in's title-bar
  button, a glossy near-black face with a one-point border; pressed is darker, without gloss.
- black_back_btn and black_back_btn_pressed, 30 x 30 pt (caps 15, 10): the same look for the
  tablet registration's back button, pointed at its left end.
- iPadJeansHeaderBar_Black2_Land (768 x 44) and iPadJeansHeaderBar_Black2_langscape
  (1024 x 44): the tablet sign-in's and registration's title bars (portrait and landscape),
  a near-black denim with a pale stitched seam, to go with the black buttons.
- iPadJeansHeader_Black (768 x 44) and iPadJeansHeader_Black_Land (1024 x 44): the tablet
  browser's title bars, the shell's dark blue denim.
- Toolbar, 8 x 44 pt, tiled: the light bar with a group's title above a group's list.
- AvatarLoading_10, 49 x 49 pt: the settings' own photo while it loads, radius 10.
Written at scale 1 and scale 2 ("@2x"). Run again after changing a look and commit the files.
"""
from make_shell_artwork import denim
from make_shell_artwork import write as write_bar
from paint_rgba import box, both, circle, rounded_rect, union, vertical, write

BLACK = ((74, 76, 82), (18, 18, 20), (0, 0, 0), True)
BLACK_PRESSED = ((40, 41, 46), (8, 8, 10), (0, 0, 0), False)


def face(outer, inner, width, height, colours):
    top, bottom, border, gloss = colours
    layers = [(outer, border + (255,)), (inner, vertical(top, bottom, 1, height - 1))]
    if gloss:
        layers.append((both(inner, box(0, 0, width, height / 2)), (255, 255, 255, 26)))
    layers.append((both(inner, box(0, 1, width, 2)), (255, 255, 255, 50)))
    return layers


def arrow(x0, y0, x1, y1, tip, r):
    """A back button's outline: pointed at the left over `tip` points, rounded at the right."""
    middle = (y0 + y1) / 2
    body = rounded_rect(x0 + tip, y0, x1, y1, r, round_left=False)

    def point(x, y):
        return x0 <= x <= x0 + tip and abs(y - middle) <= (x - x0) * (y1 - y0) / 2 / tip
    return union(body, point)


def black_denim(w, h, s):
    def pixel(x, y):
        t = y / max(1, h - 1)
        base = 40 - 24 * t
        twill = 5 if ((x + y) // s) % 4 == 0 else 0
        r, g, b = base + twill, base + twill, base + 3 + twill
        # the stitched seam 4 pt above the lower edge
        if y // s == h // s - 4 and (x // (3 * s)) % 2 == 0:
            r, g, b = 150, 150, 156
        if y >= h - s:
            r, g, b = 0, 0, 0
        return (r, g, b, 255)
    return pixel


def toolbar():
    return [
        (box(0, 0, 8, 44), vertical((246, 248, 251), (220, 226, 234), 0, 44)),
        (box(0, 0, 8, 1), (255, 255, 255, 255)),
        (box(0, 43, 8, 44), (170, 180, 196, 255)),
    ]


def avatar_loading():
    return [
        (rounded_rect(0, 0, 49, 49, 10), (205, 211, 219, 255)),
        (union(circle(24.5, 19, 9), both(circle(24.5, 50, 18), box(0, 0, 49, 49))), (236, 239, 243, 255)),
    ]


def main():
    for name, colours in (("black_btn", BLACK), ("black_btn_pressed", BLACK_PRESSED)):
        write(name, 17, 30, face(rounded_rect(0, 0, 17, 30, 5), rounded_rect(1, 1, 16, 29, 4), 17, 30, colours))
    for name, colours in (("black_back_btn", BLACK), ("black_back_btn_pressed", BLACK_PRESSED)):
        outer = arrow(0, 0, 30, 30, 10, 5)
        inner = arrow(1.4, 1, 29, 29, 9.3, 4)
        write(name, 30, 30, face(outer, inner, 30, 30, colours))
    write_bar("iPadJeansHeaderBar_Black2_Land", 768, 44, black_denim)
    write_bar("iPadJeansHeaderBar_Black2_langscape", 1024, 44, black_denim)
    write_bar("iPadJeansHeader_Black", 768, 44, denim)
    write_bar("iPadJeansHeader_Black_Land", 1024, 44, denim)
    write("Toolbar", 8, 44, toolbar())
    write("AvatarLoading_10", 49, 49, avatar_loading())


if __name__ == "__main__":
    main()
