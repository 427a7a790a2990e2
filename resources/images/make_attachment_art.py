#!/usr/bin/env python3
"""Draws the artwork of the attachment views as small RGBA PNG files, at scale 1 and 2 ("@2x").

Shapes are described in points by a coverage function and supersampled 4 x 4 per pixel, so
both scales come from one description. Run again after changing a look and commit the files.
"""
import os

from png_rgba import png

OUT = os.path.dirname(os.path.abspath(__file__))


def in_round_rect(x, y, w, h, r):
    if x < 0 or y < 0 or x > w or y > h:
        return False
    cx = min(max(x, r), w - r)
    cy = min(max(y, r), h - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def render(name, w, h, layers):
    """layers: list of (colour (r, g, b, a), inside(x, y) in points), painted in order."""
    for scale, suffix in ((1, ""), (2, "@2x")):
        pw, ph = int(w * scale), int(h * scale)
        rows = []
        for py in range(ph):
            row = []
            for px in range(pw):
                r = g = b = a = 0.0
                for colour, inside in layers:
                    cover = 0
                    for sy in range(4):
                        for sx in range(4):
                            if inside((px + (sx + 0.5) / 4) / scale, (py + (sy + 0.5) / 4) / scale):
                                cover += 1
                    if not cover:
                        continue
                    ca = colour[3] / 255 * cover / 16
                    # "over" compositing, straight alpha
                    na = ca + a * (1 - ca)
                    if na > 0:
                        r = (colour[0] * ca + r * a * (1 - ca)) / na
                        g = (colour[1] * ca + g * a * (1 - ca)) / na
                        b = (colour[2] * ca + b * a * (1 - ca)) / na
                    a = na
                row += [round(r), round(g), round(b), round(a * 255)]
            rows.append(row)
        with open(os.path.join(OUT, name + suffix + ".png"), "wb") as f:
            f.write(png(pw, ph, rows))


def play_button(name, size, disc, mark, pause):
    c = size / 2
    layers = [(disc, lambda x, y: in_circle(x, y, c, c, size * 0.36))]
    if pause:
        layers.append((mark, lambda x, y: (c - 5.5 <= x <= c - 1.5 or c + 1.5 <= x <= c + 5.5) and c - 6 <= y <= c + 6))
    else:
        layers.append((mark, lambda x, y: in_triangle(x, y, (c - 4, c - 7), (c - 4, c + 7), (c + 7, c))))
    render(name, size, size, layers)


JEANS = (46, 92, 140, 255)
JEANS_DARK = (28, 60, 96, 255)
WHITE = (255, 255, 255, 255)

play_button("button_play_jeans", 43, JEANS, WHITE, False)
play_button("button_play_jeans_pressed", 43, JEANS_DARK, WHITE, False)
play_button("button_pause_jeans", 43, JEANS, WHITE, True)
play_button("button_pause_jeans_pressed", 43, JEANS_DARK, WHITE, True)
# The video's play mark sits over the preview: a translucent disc with a white triangle.
render("button_play", 40, 40, [((0, 0, 0, 110), lambda x, y: in_circle(x, y, 20, 20, 16)),
                               (WHITE, lambda x, y: in_triangle(x, y, (15, 11), (15, 29), (29, 20)))])

# Slider: the track, the played part (both 7 x 5, stretched between caps 3 and 2) and the knob.
render("AudioSlider2", 7, 5, [((196, 204, 214, 255), lambda x, y: in_round_rect(x, y, 7, 5, 2.5))])
render("AudioSlider1", 7, 5, [((70, 120, 175, 255), lambda x, y: in_round_rect(x, y, 7, 5, 2.5))])
render("AudioSliderKnob", 24, 24, [((120, 130, 145, 255), lambda x, y: in_circle(x, y, 12, 12, 8)),
                                   ((250, 250, 252, 255), lambda x, y: in_circle(x, y, 12, 12, 7))])

# "Add to my audio": a plus, in the link colour and in white for a selected row.
def plus(name, colour):
    render(name, 31, 31, [(colour, lambda x, y: (14 <= x <= 17 and 9 <= y <= 22) or (9 <= x <= 22 and 14 <= y <= 17))])


plus("plus", JEANS)
plus("plus_white", WHITE)

# Document icon: a sheet with a folded corner.
def doc_icon(name, paper, edge):
    render(name, 16, 16, [
        (edge, lambda x, y: 2 <= x <= 14 and 0 <= y <= 16 and not (x > 10 and y < x - 10)),
        (paper, lambda x, y: 3 <= x <= 13 and 1 <= y <= 15 and not (x > 9.5 and y < x - 8.5)),
        (edge, lambda x, y: 5 <= x <= 11 and any(abs(y - t) <= 0.5 for t in (6, 9, 12))),
    ])


doc_icon("DocIcon", (236, 240, 245, 255), (98, 118, 138, 255))
doc_icon("DocIcon_Pressed", (220, 232, 246, 255), (63, 129, 191, 255))

# The backdrop under a document's name on its preview (caps 7 and 7).
render("DocumentLabelBg", 15, 15, [((0, 0, 0, 140), lambda x, y: in_round_rect(x, y, 15, 15, 3))])
# The bar beside a forwarded message (caps 12 and 6): a thin rule at the left.
render("AttachedMessageBackground", 13, 13, [((120, 150, 190, 255), lambda x, y: 1 <= x <= 3)])
# The avatar shown while a sender loads (radius 4, like the loaded avatars).
render("AvatarLoading_4", 32, 32, [((205, 211, 219, 255), lambda x, y: in_round_rect(x, y, 32, 32, 4)),
                                   ((236, 239, 243, 255), lambda x, y: in_circle(x, y, 16, 13, 6)
                                    or (in_circle(x, y, 16, 33, 12) and y < 32))])
