#!/usr/bin/env python3
"""Draws the artwork of the media lists as RGBA PNG files, at scale 1 and scale 2 ("@2x"),
with layered_art.py.

- attach_doc: a document's icon in the documents list while it has no preview, 40 x 41: a
  light tile holding a sheet with a folded corner.
- arrow_2 and arrow_white: the albums list's row arrow, 9 x 14, grey and (for a chosen row)
  white. photo_shadow: the soft shadow under an album's cover, 64 x 50, the cover lying at
  (3, 0, 58, 46) within it.
- NoThumbNail: a video without a preview, 100 x 80: a dark frame with film perforations along
  its edges, its middle left clear for the play mark drawn over it.
- DockMediaPlay: the media tab's icon while a track plays, 30 x 30, a white glyph as the other
  tab icons (a note beside a play mark).
- The audio list's marks, 16 x 16: AudioList_Cached (a track kept on the device: a disc with an
  arrow into a tray), AudioList_Playing and AudioList_Paused (the current track), each of the
  last two also white for a chosen row ("_highlighted").
Run again after changing a look and commit the files.
"""
from layered_art import circle, everywhere, minus, render, round_rect, segment, triangle, union

GREY = (150, 150, 150, 255)
WHITE = (255, 255, 255, 255)
MARK = (120, 134, 152, 255)
PLAYING = (70, 120, 175, 255)
TILE = (228, 233, 240, 255)
TILE_EDGE = (200, 208, 218, 255)
SHEET_EDGE = (98, 118, 138, 255)

# The document icon.
sheet = minus(round_rect(11, 7, 29, 34, 1.5), triangle((23, 6), (30, 6), (30, 13)))
render("attach_doc", 40, 41, [
    (TILE_EDGE, round_rect(0, 0, 40, 41, 4)),
    (TILE, round_rect(1, 1, 39, 40, 3)),
    (SHEET_EDGE, sheet),
    (WHITE, minus(round_rect(12.2, 8.2, 27.8, 32.8, 1), triangle((22.5, 7), (29, 7), (29, 13.5)))),
    (SHEET_EDGE, triangle((23, 7.5), (23, 13), (28.5, 13))),
    (SHEET_EDGE, lambda x, y: 15 <= x <= (21 if y > 27 else 25) and any(abs(y - t) <= 0.5 for t in (17, 21, 25, 29))),
])

# The albums list.
chevron = lambda x, y: 0.5 <= y <= 13.5 and abs(x - 1.8 - (6.5 - abs(y - 7)) * 0.8) <= 1.2  # noqa: E731
render("arrow_2", 9, 14, [(GREY, chevron)])
render("arrow_white", 9, 14, [(WHITE, chevron)])


def soft_shadow(x, y):
    # distance outside the cover, dropped 1.5 pt; the shadow fades over 3 pt
    dx = max(3 - x, 0, x - 61)
    dy = max(1.5 - y, 0, y - 47.5)
    d = (dx * dx + dy * dy) ** 0.5
    return (20, 28, 40, 70 * max(0.0, 1 - d / 3) ** 2)


render("photo_shadow", 64, 50, [(soft_shadow, everywhere)], n=1)

# A video without a preview.
holes = lambda x, y: ((2.5 <= y <= 7.5 or 72.5 <= y <= 77.5) and  # noqa: E731
                      round_rect(0, 0, 6, 5, 1.2)((x - 3) % 10, (y - 2.5) % 70))
render("NoThumbNail", 100, 80, [((58, 64, 74, 255), everywhere), ((84, 92, 104, 255), holes),
                                ((72, 79, 90, 255), lambda x, y: 10 <= y <= 70 and (y < 11 or y > 69))])


# The media tab's icon while playing: the tab icons' note, moved left, and a play mark.
def note(x, y):
    head = (x - 9) ** 2 / 20 + (y - 22) ** 2 / 12 <= 1
    stem = 12 <= x <= 14 and 5 <= y <= 22
    flag = 14 <= x <= 21 and 5 <= y <= 9 - (x - 14) * 0.2
    return head or stem or flag


render("DockMediaPlay", 30, 30, [(WHITE, union(note, triangle((19.5, 13.5), (19.5, 26.5), (28.5, 20))))])

# The audio list's marks.
tray = union(segment(4.5, 11.5, 11.5, 11.5, 1.6), segment(8, 3.8, 8, 9, 1.8), triangle((4.8, 7), (11.2, 7), (8, 10.4)))
render("AudioList_Cached", 16, 16, [(MARK, circle(8, 8, 7.5)), (WHITE, tray)])
play = triangle((4.5, 2.5), (4.5, 13.5), (13.5, 8))
pause = union(round_rect(3.5, 3, 6.8, 13, 0.8), round_rect(9.2, 3, 12.5, 13, 0.8))
render("AudioList_Playing", 16, 16, [(PLAYING, play)])
render("AudioList_Playing_highlighted", 16, 16, [(WHITE, play)])
render("AudioList_Paused", 16, 16, [(PLAYING, pause)])
render("AudioList_Paused_highlighted", 16, 16, [(WHITE, pause)])
