#!/usr/bin/env python3
"""Draws the player screen's artwork as RGBA PNG files.

Play, pause, previous and next; shuffle and repeat (plain, active, and repeat-once); add and
remove a track; the broadcast horn (plain and lit); the time slider's knob and the ring around
it while it is held; and the cover shown
while a track has none. Shapes are given in points and rasterised with 4x4 supersampling at
scale 1 and scale 2 ("@2x"), as make_list_marks.py does. Run again after changing a look and
commit the files.
"""
import math
import os

from make_list_marks import circle, rasterise, rounded_rect

WHITE = (255, 255, 255)
ACTIVE = (110, 160, 230)
COVER = (70, 70, 76)


def triangle_right(x0, y0, x1, y1):
    """A triangle pointing right inside the box."""
    mid = (y0 + y1) / 2
    half = (y1 - y0) / 2

    def inside(x, y):
        if not (x0 <= x <= x1):
            return False
        return abs(y - mid) <= half * (x1 - x) / (x1 - x0)
    return inside


def mirrored(shape, width):
    return lambda x, y: shape(width - x, y)


def play(x, y):
    return triangle_right(10, 5, 26, 25)(x, y)


def pause(x, y):
    return (9 <= x <= 14 or 18 <= x <= 23) and 6 <= y <= 24


def next_track(x, y):
    return triangle_right(4, 8, 15, 22)(x, y) or triangle_right(15, 8, 26, 22)(x, y) or (26 <= x <= 28.5 and 8 <= y <= 22)


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2
    return inside


def shuffle(x, y):
    lines = segment(3, 4, 17, 12, 2)(x, y) or segment(3, 12, 17, 4, 2)(x, y)
    heads = triangle_right(17, 1, 22, 7)(x, y) or triangle_right(17, 9, 22, 15)(x, y)
    return lines or heads


def loop(x, y):
    outer = rounded_rect(3, 3, 21, 14, 4)(x, y)
    inner = rounded_rect(5, 5, 19, 12, 2.5)(x, y)
    gap = 12 <= x <= 15 and y <= 6
    return (outer and not inner and not gap) or triangle_right(11, 1, 16, 7)(x, y)


def loop_once(x, y):
    return loop(x, y) or (11 <= x <= 13 and 7 <= y <= 11)


def plus(x, y):
    return (9 <= x <= 11 and 4 <= y <= 16) or (4 <= x <= 16 and 9 <= y <= 11)


def minus(x, y):
    return 4 <= x <= 16 and 9 <= y <= 11


def horn(x, y):
    body = 3 <= x <= 8 and 8 <= y <= 14
    cone = 8 <= x <= 15 and abs(y - 11) <= 3 + (x - 8) * 5 / 7
    waves = any(abs(math.hypot(x - 15, y - 11) - r) <= 0.8 and x > 16 for r in (4, 7))
    return body or cone or waves


def knob(x, y):
    return circle(8, 8, 7)(x, y)


def knob_highlight(x, y):
    """The glow ring shown around the time slider's knob while it is held."""
    d = math.hypot(x - 22, y - 22)
    return 10 <= d <= 16


def cover(x, y):
    note_head = circle(140, 200, 22)(x, y) or circle(200, 185, 22)(x, y)
    stems = (158 <= x <= 164 and 110 <= y <= 200) or (218 <= x <= 224 and 95 <= y <= 185)
    beam = 158 <= x <= 224 and abs(y - (110 - (x - 158) * 15 / 66)) <= 9
    return note_head or stems or beam


IMAGES = {
    "AudioPlayer_Play": (36, 30, play, WHITE),
    "AudioPlayer_Pause": (32, 30, pause, WHITE),
    "AudioPlayer_Next": (32, 30, next_track, WHITE),
    "AudioPlayer_Prev": (32, 30, mirrored(next_track, 32), WHITE),
    "AudioPlayer_Shuffle": (24, 16, shuffle, WHITE),
    "AudioPlayer_Shuffle_active": (24, 16, shuffle, ACTIVE),
    "AudioPlayer_Replay": (24, 16, loop, WHITE),
    "AudioPlayer_Replay_active": (24, 16, loop, ACTIVE),
    "AudioPlayer_Replay_once_active": (24, 16, loop_once, ACTIVE),
    "AudioPlayer_Add": (20, 20, plus, WHITE),
    "AudioPlayer_Remove": (20, 20, minus, WHITE),
    "audioplayer_horn": (26, 22, horn, WHITE),
    "audioplayer_horn_hl": (26, 22, horn, ACTIVE),
    "AudioPlayer_TimeControl": (16, 16, knob, WHITE),
    "knob": (44, 44, knob_highlight, ACTIVE),
    "music_preview": (320, 320, cover, COVER),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (width, height, inside, colour) in IMAGES.items():
        for scale, suffix in ((1, ""), (2, "@2x")):
            with open(os.path.join(here, name + suffix + ".png"), "wb") as f:
                f.write(rasterise(width, height, scale, inside, colour))


if __name__ == "__main__":
    main()
