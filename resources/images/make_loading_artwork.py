#!/usr/bin/env python3
"""Draws the pictures shown while a photo or an avatar loads, and the news answers' like badge,
as RGBA PNG files at scale 1 and scale 2 ("@2x"), with layered_art.py.

- ImageLoading: a photo on its way, 75 x 75: a pale tile with a faint landscape (hills and a
  sun), which reads at any size the lists scale it to.
- Avatars on their way, in the colours of AvatarLoading_4: AvatarLoading (the profile's large
  picture, 100 x 100, square), AvatarLoading_50 (a chat message's face, 50 x 50, square; the
  view rounds it) and PhotoLoading (an author in the news answers, 40 x 40, corners of 4 as
  the loaded pictures there).
- Post_Like_New and Post_Like_Active: the badge on an answer's avatar telling it is a like,
  18 x 18: a white heart on a blue disc in a white ring, and (for a chosen row) the colours
  swapped.
Run again after changing a look and commit the files.
"""
from layered_art import circle, everywhere, heart, render, round_rect, triangle, union

BACK = (205, 211, 219, 255)
FIGURE = (236, 239, 243, 255)
PHOTO = (226, 231, 237, 255)
PHOTO_MARK = (204, 211, 220, 255)
BLUE = (86, 130, 188, 255)
WHITE = (255, 255, 255, 255)

hills = union(triangle((12, 56), (32, 30), (52, 56)), triangle((34, 56), (48, 40), (63, 56)))
render("ImageLoading", 75, 75, [(PHOTO, everywhere), (PHOTO_MARK, union(hills, circle(50, 24, 5)))])


def avatar(name, size, radius):
    s = size / 32  # drawn as AvatarLoading_4 is, on a 32-point grid
    shape = round_rect(0, 0, size, size, radius) if radius else everywhere
    figure = union(circle(16 * s, 13 * s, 6 * s), lambda x, y: circle(16 * s, 33 * s, 12 * s)(x, y) and y < size)
    render(name, size, size, [(BACK, shape), (FIGURE, lambda x, y: shape(x, y) and figure(x, y))])


avatar("AvatarLoading", 100, 0)
avatar("AvatarLoading_50", 50, 0)
avatar("PhotoLoading", 40, 4)

badge_heart = heart(4.6, 5.4, 8.8, 7.6)
render("Post_Like_New", 18, 18, [(WHITE, circle(9, 9, 9)), (BLUE, circle(9, 9, 7.6)), (WHITE, badge_heart)])
render("Post_Like_Active", 18, 18, [(BLUE, circle(9, 9, 9)), (WHITE, circle(9, 9, 7.6)), (BLUE, badge_heart)])
