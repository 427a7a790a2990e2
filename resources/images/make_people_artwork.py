#!/usr/bin/env python3
"""Draws the artwork of the people lists as RGBA PNG files, at scale 1 and scale 2 ("@2x"),
with layered_art.py.

- FriendSelectCheck and FriendSelectCheck_Selected: a row's mark in the friend picker, 30 x 30:
  an empty ring, and a blue disc with a white tick.
- The friend requests' buttons, 29 x 30 with caps 14: request_accept (blue, for adding) and
  requestw_accept (white, for hiding), each with "_pressed".
Run again after changing a look and commit the files.
"""
from layered_art import circle, render, round_rect, segment, union, vertical

BLUE = (86, 130, 188, 255)
RING = (178, 188, 201, 255)
WHITE = (255, 255, 255, 255)

tick = union(segment(8.5, 15.5, 13, 20, 3), segment(13, 20, 21.5, 10.5, 3))
render("FriendSelectCheck", 30, 30, [(RING, circle(15, 15, 12)), (WHITE, circle(15, 15, 10.6))])
render("FriendSelectCheck_Selected", 30, 30, [(BLUE, circle(15, 15, 12)), (WHITE, tick)])

BUTTONS = {
    "request_accept": ((112, 150, 200), (80, 120, 174), (62, 98, 148)),
    "request_accept_pressed": ((70, 104, 150), (52, 84, 128), (40, 66, 104)),
    "requestw_accept": ((252, 253, 254), (226, 231, 237), (186, 196, 209)),
    "requestw_accept_pressed": ((214, 224, 237), (198, 211, 228), (170, 182, 198)),
}
for name, (top, bottom, border) in BUTTONS.items():
    render(name, 29, 30, [(border + (255,), round_rect(0, 0, 29, 30, 5)),
                          (vertical(top + (255,), bottom + (255,), 1, 29), round_rect(1, 1, 28, 29, 4))])
