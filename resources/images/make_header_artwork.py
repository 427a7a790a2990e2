#!/usr/bin/env python3
"""Draws the title bar's buttons and icons as RGBA PNG files.

- Header_Button, 17 x 30 pt (caps 8, 15), and Header_Button_Landscape, 13 x 24 pt (caps 6, 12):
  the plain title-bar button, a dark navy face a little lighter than the denim bar, with a
  one-point border and a light top edge, rounded like the back button (radius 5, 4 in
  landscape). Header_Button_Done and Header_Button_Done_Landscape are the same in a brighter
  blue, for the button that confirms.
- White icons that sit on those buttons: Header_Calendar (20 x 20, a calendar leaf),
  Header_Requests (24 x 20, a person with a plus), Header_MultiChat (25 x 16, three people).
- Header_Avatar, 29 x 30 pt: the thin frame laid over the avatar in a chat's title bar; clear
  inside, so the avatar shows through.
Written at scale 1 and scale 2 ("@2x"). Run again after changing a look and commit the files.
"""
from paint_rgba import box, both, circle, minus, rounded_rect, union, vertical, write

WHITE = (255, 255, 255, 255)
PLAIN = ((78, 94, 128), (38, 50, 80), (12, 16, 28))
DONE = ((104, 148, 210), (50, 94, 162), (20, 40, 78))


def button(width, height, radius, colours):
    top, bottom, border = colours
    outer = rounded_rect(0, 0, width, height, radius)
    inner = rounded_rect(1, 1, width - 1, height - 1, radius - 1)
    return [
        (outer, border + (255,)),
        (inner, vertical(top, bottom, 1, height - 1)),
        (both(inner, box(0, 1, width, 2)), (255, 255, 255, 60)),
    ]


def calendar():
    leaf = minus(rounded_rect(1, 3, 19, 19, 2), box(2.6, 8, 17.4, 17.4))
    rings = union(rounded_rect(5, 0.5, 7, 5.5, 1), rounded_rect(13, 0.5, 15, 5.5, 1))
    days = union(*(box(x, y, x + 2, y + 2) for x in (4.5, 9, 13.5) for y in (9.5, 13.5)))
    # the rings stand clear of the leaf's top band
    gaps = union(box(4, 2, 8, 3.2), box(12, 2, 16, 3.2))
    return [(minus(union(leaf, rings, days), minus(gaps, rings)), WHITE)]


def person(cx, top, scale):
    head = circle(cx, top + 4 * scale, 3.6 * scale)
    body = both(circle(cx, top + 16 * scale, 7 * scale), box(0, top + 9.2 * scale, 99, top + 15.5 * scale))
    return union(head, body)


def requests():
    plus = union(box(17, 6, 19.6, 16), box(13.3, 9.7, 23.3, 12.3))
    # the plus stands a point clear of the person
    halo = union(box(15.8, 4.8, 20.8, 17.2), box(12.1, 8.5, 24, 13.5))
    return [(union(minus(person(8.5, 1.5, 1.1), halo), plus), WHITE)]


def multichat():
    front = person(12.5, 0, 1.0)
    halo = union(circle(12.5, 4, 5), both(circle(12.5, 16, 8.3), box(0, 8, 99, 16)))
    sides = minus(union(person(5, 2.5, 0.8), person(20, 2.5, 0.8)), halo)
    return [(union(front, sides), WHITE)]


def avatar_frame():
    ring = minus(rounded_rect(0, 0, 29, 30, 7), rounded_rect(1, 1, 28, 29, 6))
    return [(ring, (10, 14, 26, 220)), (both(ring, box(0, 28, 29, 30)), (255, 255, 255, 60))]


def main():
    write("Header_Button", 17, 30, button(17, 30, 5, PLAIN))
    write("Header_Button_Landscape", 13, 24, button(13, 24, 4, PLAIN))
    write("Header_Button_Done", 17, 30, button(17, 30, 5, DONE))
    write("Header_Button_Done_Landscape", 13, 24, button(13, 24, 4, DONE))
    write("Header_Calendar", 20, 20, calendar())
    write("Header_Requests", 24, 20, requests())
    write("Header_MultiChat", 25, 16, multichat())
    write("Header_Avatar", 29, 30, avatar_frame())


if __name__ == "__main__":
    main()
