#!/usr/bin/env python3
"""Draws the artwork of the comments screen as RGBA PNG files.

The like hearts (an outline for "like", filled for "liked", large for the button and small for
the like lines), the repost arrow, the signer mark, the share mark of the header, the back button's and
the input field's backgrounds, the paging row's backgrounds, the author row's arrow and the play
button that cannot play. One colour per shape, supersampled as make_list_marks.py does, at
scale 1 and 2. Run again after changing a look and commit the files.
"""
import os

from make_list_marks import circle, rasterise, rounded_rect

BLUE_GRAY = (94, 116, 150)
RED = (214, 70, 80)
WHITE = (255, 255, 255)
HEADER = (32, 40, 64)
FIELD = (255, 255, 255)
PAGING = (232, 237, 243)
PAGING_PRESSED = (208, 218, 230)
GRAY = (150, 150, 150)


def heart(w, h):
    """A heart filling a w x h box."""
    r = w / 4

    def inside(x, y):
        lobes = circle(r, r, r)(x, y) or circle(w - r, r, r)(x, y)
        tip = y >= r and abs(x - w / 2) <= (h - y) * (w / 2) / (h - r)
        return lobes or tip
    return inside


def outline(shape, inner):
    return lambda x, y: shape(x, y) and not inner(x, y)


def shifted(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def scaled_heart(w, h, ox, oy, inset):
    outer = shifted(heart(w, h), ox, oy)
    inner = shifted(heart(w - 2 * inset, h - 2 * inset), ox + inset, oy + inset)
    return outer, inner


def repost(x, y):
    shaft = 3 <= x <= 14 and 8 <= y <= 12
    head = 13 <= x <= 21 and abs(y - 10) <= (21 - x) * 7 / 8
    stem = 3 <= x <= 7 and 8 <= y <= 18
    return shaft or head or stem


def signer(x, y):
    return circle(6.5, 4, 3)(x, y) or (y >= 8 and circle(6.5, 14, 6)(x, y))


def export(x, y):
    box = rounded_rect(2, 7, 18, 17, 1.5)(x, y) and not rounded_rect(4, 9, 16, 15.5, 0.5)(x, y)
    gap = 8 <= x <= 12 and y < 10
    shaft = 9 <= x <= 11 and 3 <= y <= 12
    head = 1 <= y <= 6 and abs(x - 10) <= (y - 0.5) * 0.9
    return (box and not gap) or shaft or head


def chevron(x, y):
    return 0.5 <= y <= 12.5 and abs(x - 2 - (6.5 - abs(y - 6.5)) * 0.75) <= 1.2


def cannot_play(x, y):
    ring = circle(30, 30, 28)(x, y) and not circle(30, 30, 24)(x, y)
    bar = abs((x - 30) - (y - 30)) <= 2.5 and circle(30, 30, 26)(x, y)
    return ring or bar


big_outer, big_inner = scaled_heart(20, 18, 12, 6, 2)
small_outer, small_inner = scaled_heart(12, 11, 0.5, 0.5, 1.5)

IMAGES = {
    "WallPost_like": (44, 30, outline(big_outer, big_inner), BLUE_GRAY),
    "WallPost_dislike": (44, 30, big_outer, RED),
    "WallPost_like_small": (13, 12, outline(small_outer, small_inner), BLUE_GRAY),
    "WallPost_dislike_small": (13, 12, small_outer, RED),
    "WallPost_repost": (24, 20, repost, BLUE_GRAY),
    "WallPost_signer": (13, 14, signer, BLUE_GRAY),
    "Header_Export": (20, 18, export, WHITE),
    "Header_Back": (30, 30, rounded_rect(0.5, 0.5, 29.5, 29.5, 5), HEADER),
    "Header_Back_Landscape": (30, 24, rounded_rect(0.5, 0.5, 29.5, 23.5, 5), HEADER),
    "InputField": (31, 30, rounded_rect(0.5, 0.5, 30.5, 29.5, 12), FIELD),
    "WallPost_LoadComments_Bg": (20, 38, lambda x, y: 1 <= y <= 37, PAGING),
    "WallPost_LoadComments_Pressed": (20, 38, lambda x, y: 1 <= y <= 37, PAGING_PRESSED),
    "Arrow": (9, 13, chevron, GRAY),
    "button_cannot_play": (60, 60, cannot_play, GRAY),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (width, height, inside, colour) in IMAGES.items():
        for scale, suffix in ((1, ""), (2, "@2x")):
            with open(os.path.join(here, name + suffix + ".png"), "wb") as f:
                f.write(rasterise(width, height, scale, inside, colour))


if __name__ == "__main__":
    main()
