#!/usr/bin/env python3
"""Draws the artwork of the post composer's and the chat's attachment strips as RGBA PNG files,
at scale 1 and scale 2 ("@2x"), with layered_art.py.

- The tiles, 81 x 81 with corners of 10 as the views round them: AttachFrame (a thin dark rim
  laid over a photo, clear inside), AttachAudio (a track: the tiles' blue with a white note in
  its upper half, above the artist and title written over it), ForwardedMessageAttachmentImage
  (forwarded messages: the same blue with a small bent arrow low in the middle, under the
  count written over it), NewPost_AddAttach and NewPost_AddAttach_Pressed (the tile that adds
  one: a translucent white tile with a blue plus; pressed, more opaque).
- Delete_attach: the mark that removes a tile, 25 x 25: a white cross on a red disc in a white
  ring.
- NewPost_Panel: the composer's bar under the text, 3 x 54, stretched across with caps 1: a
  blue-grey gradient with a dark line on top and a light one under it.
Run again after changing a look and commit the files.
"""
from layered_art import circle, everywhere, minus, render, round_rect, segment, triangle, union, vertical

TILE = vertical((84, 110, 144, 255), (64, 86, 116, 255), 0, 81)
WHITE = (255, 255, 255, 255)
PLUS = (62, 84, 112, 255)
tile = round_rect(0, 0, 81, 81, 10)

render("AttachFrame", 81, 81, [((20, 28, 40, 90), minus(tile, round_rect(1, 1, 80, 80, 9)))])

note = union(lambda x, y: (x - 36) ** 2 / 30 + (y - 35) ** 2 / 18 <= 1, lambda x, y: 40 <= x <= 42.5 and 12 <= y <= 35,
             lambda x, y: 42.5 <= x <= 50 and 12 <= y <= 17 - (x - 42.5) * 0.25)
render("AttachAudio", 81, 81, [(TILE, tile), ((255, 255, 255, 230), note)])

arrow = union(segment(33, 72, 33, 64, 2.6), segment(33, 64, 43, 64, 2.6), triangle((42, 58.5), (42, 69.5), (48.5, 64)))
render("ForwardedMessageAttachmentImage", 81, 81, [(TILE, tile), ((255, 255, 255, 200), arrow)])

plus = union(round_rect(38.5, 26, 42.5, 55, 1), round_rect(26, 38.5, 55, 42.5, 1))
render("NewPost_AddAttach", 81, 81, [((255, 255, 255, 140), tile), (PLUS, plus)])
render("NewPost_AddAttach_Pressed", 81, 81, [((255, 255, 255, 215), tile), (PLUS, plus)])

render("Delete_attach", 25, 25, [(WHITE, circle(12.5, 12.5, 11.5)), ((214, 64, 52, 255), circle(12.5, 12.5, 9.8)),
                                 (WHITE, union(segment(9, 9, 16, 16, 2.4), segment(16, 9, 9, 16, 2.4)))])

render("NewPost_Panel", 3, 54, [(vertical((226, 231, 238, 255), (204, 212, 222, 255), 2, 54), everywhere),
                                ((170, 180, 194, 255), lambda x, y: y < 1),
                                ((240, 243, 247, 255), lambda x, y: 1 <= y < 2)], n=1)
