#!/usr/bin/env python3
"""Draws the call screen's artwork as RGBA PNG files.

- bottombarbkgnd, 79 x 96 pt (caps 39, 48): the dark panel along the foot of the screen that
  the answer and hang-up buttons sit on, lighter at its top edge. The incoming call lays two of
  them side by side, so its sides carry no edge.
- bottombarred and bottombargreen with their _pressed forms, 29 x 47 pt (caps 14, 23): the
  hang-up and answer buttons, rounded, glossy in their upper half, dark enough for white bold
  text; pressed forms are darker and lose the gloss.
- bg_left, bg_middle1, bg_middle2, bg_right with their _pressed forms, 76 x 70 pt, drawn at
  the size of a phone's call button (the tablet's wider buttons stretch the middle column and
  row only, caps 38 and 35): the row of
  in-call switches (mute, speaker, camera, camera side). The row's ends are rounded on their
  outer side only. The plain form is a dark grey-blue; the _pressed form, shown while the switch
  is on, is a lit blue.
Written at scale 1 and scale 2 ("@2x"). Run again after changing a look and commit the files.
"""
from paint_rgba import box, both, rounded_rect, vertical, write

WHITE_GLOSS = (255, 255, 255, 34)
WHITE_EDGE = (255, 255, 255, 70)


def glossy(width, height, radius, fill, border, gloss=True, round_left=True, round_right=True):
    """A button face: a one-point border, a vertical gradient, a light top edge and, when asked,
    a gloss over the upper half."""
    top, bottom = fill
    outer = rounded_rect(0, 0, width, height, radius, round_left, round_right)
    inner = rounded_rect(1, 1, width - 1, height - 1, max(0.0, radius - 1), round_left, round_right)
    layers = [(outer, border + (255,)), (inner, vertical(top, bottom, 1, height - 1))]
    if gloss:
        layers.append((both(inner, box(0, 0, width, height / 2)), WHITE_GLOSS))
    layers.append((both(inner, box(0, 1, width, 2)), WHITE_EDGE))
    return layers


def bar():
    width, height = 79, 96
    return [
        (box(0, 0, width, height), vertical((60, 64, 74), (22, 24, 28), 0, height)),
        (box(0, 0, width, 1), (112, 118, 130, 255)),
        (box(0, 1, width, 2), (10, 11, 14, 255)),
    ]


BUTTONS = {
    "bottombarred": (((216, 78, 70), (160, 28, 22)), (104, 18, 14), True),
    "bottombarred_pressed": (((160, 40, 34), (112, 18, 14)), (80, 12, 10), False),
    "bottombargreen": (((72, 170, 88), (26, 112, 42)), (16, 74, 28), True),
    "bottombargreen_pressed": (((40, 124, 56), (18, 84, 30)), (12, 56, 20), False),
}

SWITCHES = {"bg_left": (True, False), "bg_middle1": (False, False), "bg_middle2": (False, False),
            "bg_right": (False, True)}
SWITCH_OFF = (((84, 90, 104), (44, 48, 58)), (20, 22, 28), True)
SWITCH_ON = (((118, 152, 206), (62, 98, 160)), (34, 56, 98), True)


def main():
    write("bottombarbkgnd", 79, 96, bar())
    for name, (fill, border, gloss) in BUTTONS.items():
        write(name, 29, 47, glossy(29, 47, 8, fill, border, gloss))
    for name, (round_left, round_right) in SWITCHES.items():
        for suffix, (fill, border, gloss) in (("", SWITCH_OFF), ("_pressed", SWITCH_ON)):
            write(name + suffix, 76, 70, glossy(76, 70, 8, fill, border, gloss, round_left, round_right))


if __name__ == "__main__":
    main()
