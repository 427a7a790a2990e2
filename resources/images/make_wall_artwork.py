#!/usr/bin/env python3
"""Draws the artwork of the wall, the profile page and the news list's write bar as RGBA PNG
files, at scale 1 and scale 2 ("@2x"), with layered_art.py.

- Post counters and marks in the counters' blue-grey: WallLike (a heart, 13 x 12), WallComment
  (a speech bubble, 13 x 12), WallRepost (an arrow turning right, 14 x 13), WallSigner (a
  person, 13 x 14).
- The information rows' signs, 20 x 20: ProfileSign_Birthday (a gift), ProfileSign_City (a map
  pin), ProfileSign_Status (a heart).
- The write bar: wall_input (a white field, 33 x 29, caps 16 and 14 or 16) and
  profile_wall_photo_btn (a light button with a camera, 40 x 29, caps 17 and 13 or 17; the
  lens keeps clear of the stretched column 17 and row 13, so it stays round), each with a
  "_pressed" form; wall_input_bg (the bar under them, 320 x 45, filled to the page's width)
  and wall_input_bg_closed (in its place where nobody may post: clear, but for the header's
  lower edge).
- The profile's blue buttons, 33 x 34 with caps 16: profile_btn (rounded all round),
  profile_btn_left and profile_btn_right (the halves of a joined pair; the right half has no
  left border, so the pair shows one seam), each with "_pressed".
- The grouped rows of the information list, 45 wide with caps 22: profile_info_single (45 high,
  4 pt clear above and 3 below, top cap 22), profile_info_top (41, 3 pt clear above, top cap
  20), profile_info_middle (39, top cap 19) and profile_info_bottom (41, 3 pt clear below, top
  cap 20), each with "_pressed"; a row that has a row below ends in a light separator.
  profile_button (a single row as a button, 45 x 45, caps 22) and profile_cool_button (a
  counter's tile, 29 x 55, caps 14 and 27), each with "_pressed".
- profile_background: the backdrop shown above the list when it is pulled down (320 x 480,
  filled to the list's width), a soft blue-grey that darkens into the list's top edge.
Run again after changing a look and commit the files.
"""
from layered_art import circle, everywhere, heart, minus, render, ring, round_rect, triangle, union, vertical

COUNTER = (120, 134, 152, 255)
SIGN = (109, 124, 145, 255)
ROW = (250, 251, 252, 255)
ROW_PRESSED = (222, 231, 243, 255)
ROW_BORDER = (196, 204, 214, 255)
SEPARATOR = (224, 229, 236, 255)
FIELD_BORDER = (186, 196, 209, 255)
BUTTON_TEXT = (75, 90, 110, 255)
BLUE = ((114, 146, 186, 255), (80, 112, 154, 255), (60, 88, 126, 255))
BLUE_PRESSED = ((72, 100, 138, 255), (50, 76, 112, 255), (40, 62, 94, 255))


def framed(name, w, h, r, fill, border, corners="tl tr bl br", top=0.0, bottom=0.0, open_top=False,
           open_bottom=False, open_left=False, separator=None, extra=()):
    """A bordered shape filling the image but for `top` and `bottom` points left clear; an open
    side has no border and runs off the image; separator draws a line along an open bottom."""
    y0 = -10 if open_top else top
    y1 = h + 10 if open_bottom else h - bottom
    x0 = -10 if open_left else 0
    outer = round_rect(x0, y0, w, y1, r, corners)
    inner = round_rect(x0 + (0 if open_left else 1), y0 + 1, w - 1, y1 - 1, max(0.5, r - 1), corners)
    layers = [(border, outer), (fill, inner)]
    if separator:
        layers.append((separator, lambda x, y: 1 <= x <= w - 1 and y >= h - 1))
    render(name, w, h, layers + list(extra))


# Post counters and marks.
render("WallLike", 13, 12, [(COUNTER, heart(0.5, 0.5, 12, 11))])
render("WallComment", 13, 12, [(COUNTER, union(round_rect(0.5, 0.5, 12.5, 9, 2.5),
                                               triangle((2.5, 8), (2.5, 11.8), (6.5, 8))))])
render("WallRepost", 14, 13, [(COUNTER, union(lambda x, y: 1.5 <= x <= 4 and 5 <= y <= 12,
                                              lambda x, y: 1.5 <= x <= 9 and 5 <= y <= 7.5,
                                              triangle((8.5, 1.5), (8.5, 11), (13.5, 6.25))))])
render("WallSigner", 13, 14, [(COUNTER, union(circle(6.5, 4, 3), lambda x, y: y >= 8 and circle(6.5, 14, 6)(x, y)))])

# The information rows' signs.
gift = minus(union(round_rect(3, 9.5, 17, 18.5, 1.5), round_rect(2, 6, 18, 9, 1)),
             lambda x, y: 9.2 <= x <= 10.8)
bow = union(ring(7.2, 3.8, 2.6, 1.3), ring(12.8, 3.8, 2.6, 1.3))
render("ProfileSign_Birthday", 20, 20, [(SIGN, union(gift, lambda x, y: bow(x, y) and y < 6))])
pin = union(circle(10, 7.5, 6), triangle((4.6, 10.5), (15.4, 10.5), (10, 19)))
render("ProfileSign_City", 20, 20, [(SIGN, minus(pin, circle(10, 7.5, 2.4)))])
render("ProfileSign_Status", 20, 20, [(SIGN, heart(2, 3, 16, 14.5))])

# The write bar: the field, the photo button and the bar beneath them.
framed("wall_input", 33, 29, 5, vertical((236, 239, 243, 255), (255, 255, 255, 255), 1, 6), FIELD_BORDER)
framed("wall_input_pressed", 33, 29, 5, vertical((214, 224, 237, 255), (230, 237, 246, 255), 1, 6), FIELD_BORDER)
camera = union(minus(round_rect(11, 10, 29, 22.5, 2), circle(22, 16.9, 2.8)), circle(22, 16.9, 1.5),
               round_rect(19, 7.5, 25, 11, 1))
camera = minus(camera, circle(14, 12.8, 0.9))
for suffix, fill in (("", vertical((253, 254, 255, 255), (230, 235, 242, 255), 1, 28)),
                     ("_pressed", vertical((214, 224, 237, 255), (198, 211, 228, 255), 1, 28))):
    framed("profile_wall_photo_btn" + suffix, 40, 29, 5, fill, FIELD_BORDER, extra=[(BUTTON_TEXT, camera)])
render("wall_input_bg", 320, 45, [(vertical((232, 236, 242, 255), (222, 228, 236, 255), 0, 45), everywhere),
                                  ((208, 215, 225, 255), lambda x, y: y < 1),
                                  ((246, 248, 251, 255), lambda x, y: 1 <= y < 2)], n=1)
render("wall_input_bg_closed", 320, 45, [((208, 215, 225, 255), lambda x, y: y >= 44)], n=1)

# The profile's blue buttons.
for suffix, (top, bottom, border) in (("", BLUE), ("_pressed", BLUE_PRESSED)):
    fill = vertical(top, bottom, 1, 33)
    framed("profile_btn" + suffix, 33, 34, 5, fill, border)
    framed("profile_btn_left" + suffix, 33, 34, 5, fill, border, corners="tl bl")
    framed("profile_btn_right" + suffix, 33, 34, 5, fill, border, corners="tr br", open_left=True)

# The grouped rows of the information list, the row buttons and the counters' tiles.
for suffix, fill in (("", ROW), ("_pressed", ROW_PRESSED)):
    framed("profile_info_single" + suffix, 45, 45, 8, fill, ROW_BORDER, top=4, bottom=3)
    framed("profile_info_top" + suffix, 45, 41, 8, fill, ROW_BORDER, corners="tl tr", top=3, open_bottom=True,
           separator=SEPARATOR)
    framed("profile_info_middle" + suffix, 45, 39, 8, fill, ROW_BORDER, corners="", open_top=True, open_bottom=True,
           separator=SEPARATOR)
    framed("profile_info_bottom" + suffix, 45, 41, 8, fill, ROW_BORDER, corners="bl br", open_top=True, bottom=3)
    framed("profile_button" + suffix, 45, 45, 8, fill, ROW_BORDER, top=4, bottom=3)
    framed("profile_cool_button" + suffix, 29, 55, 8, fill, ROW_BORDER)


def backdrop(x, y):
    if y > 474:  # the list's top edge casts a soft shadow
        t = (y - 474) / 6
        return (206 - 40 * t * t, 213 - 40 * t * t, 223 - 38 * t * t, 255)
    t = y / 474
    return (232 - 26 * t, 236 - 23 * t, 242 - 19 * t, 255)


render("profile_background", 320, 480, [(backdrop, everywhere)], n=1)
