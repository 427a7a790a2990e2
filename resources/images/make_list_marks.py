#!/usr/bin/env python3
"""Draws the small artwork of the lists as RGBA PNG files.

The refresh header's arrows (pointing down and up), the rounded background of an unread own
message, the online marks (a dot, and a phone for the mobile client, each
blue and white for highlighted rows) and the chat mark of the dialogs list. Shapes are given in
points and rasterised with 4x4 supersampling at scale 1 and scale 2 ("@2x"). Run again after
changing a look and commit the files.
"""
import os

from make_bar_buttons import png

ARROW = (87, 108, 137)
UNREAD = (214, 226, 240)
ONLINE_BLUE = (94, 132, 186)
WHITE = (255, 255, 255)
CHAT = (120, 142, 170)


def rasterise(width, height, scale, inside, colour):
    """inside(x, y) in points says whether a point belongs to the shape."""
    rows = []
    for y in range(height * scale):
        row = []
        for x in range(width * scale):
            hits = sum(inside((x + (sx + 0.5) / 4) / scale, (y + (sy + 0.5) / 4) / scale)
                       for sy in range(4) for sx in range(4))
            row += list(colour) + [round(255 * hits / 16)]
        rows.append(row)
    return png(width * scale, height * scale, rows)


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def arrow_down(x, y):
    shaft = 8.5 <= x <= 11.5 and 3 <= y <= 27
    head = 25 <= y <= 37 and abs(x - 10) <= (37 - y) * 8 / 12
    return shaft or head


def phone(x, y):
    body = rounded_rect(0.5, 0.5, 6.5, 9.5, 1.2)(x, y)
    screen = 1.7 <= x <= 5.3 and 1.8 <= y <= 7.2
    return body and not screen


def chat_mark(x, y):
    heads = circle(5, 4.5, 2.6)(x, y) or circle(10.5, 5.5, 2.4)(x, y)
    bodies = (circle(5, 13, 4.8)(x, y) and y <= 13.5) or (circle(10.5, 13, 4.2)(x, y) and y <= 13.5)
    return heads or bodies


IMAGES = {
    "Refresh_Down": (20, 40, arrow_down, ARROW),
    "Refresh_Up": (20, 40, lambda x, y: arrow_down(x, 40 - y), ARROW),
    "UnreadRoundBackground": (9, 9, rounded_rect(0, 0, 9, 9, 4), UNREAD),
    "Online": (7, 10, circle(3.5, 5, 3), ONLINE_BLUE),
    "Online_selected": (7, 10, circle(3.5, 5, 3), WHITE),
    "mobileonline_blue": (7, 10, phone, ONLINE_BLUE),
    "mobileonline_white": (7, 10, phone, WHITE),
    "DialogChatMark": (15, 15, chat_mark, CHAT),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (width, height, inside, colour) in IMAGES.items():
        for scale, suffix in ((1, ""), (2, "@2x")):
            with open(os.path.join(here, name + suffix + ".png"), "wb") as f:
                f.write(rasterise(width, height, scale, inside, colour))


if __name__ == "__main__":
    main()
