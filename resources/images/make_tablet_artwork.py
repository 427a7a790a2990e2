#!/usr/bin/env python3
"""Draws the tablet root's artwork as small RGBA PNG files: the nine menu icons (grey glyphs,
white when the row is chosen, "_active"), the chosen row's background, the red counter badge
and the soft shadows either side of a pane. Written at scale 1 and scale 2 ("@2x"). Run again
after changing a look and commit the files.
"""
from make_shell_artwork import bubble, news, note, person, wall, write


def glyph(shape, level):
    def make(w, h, s):
        def pixel(x, y):
            inside = 0
            for sy in range(3):
                for sx in range(3):
                    inside += shape((x + (sx + 0.5) / 3) / s, (y + (sy + 0.5) / 3) / s)
            return (level, level, level, 255 * inside / 9)
        return pixel
    return make


def comments(x, y):  # a bubble with two lines of text cut out
    lines = 9 <= x <= 21 and any(a <= y <= a + 1 for a in (10, 14))
    return 0 if lines else bubble(x, y)


def photo(x, y):  # a framed mountain with the sun
    frame = 3 <= x <= 27 and 6 <= y <= 24 and not (5 <= x <= 25 and 8 <= y <= 22)
    mountain = 5 <= x <= 25 and 13 <= y <= 22 and abs(x - 13) <= (y - 13) * 1.2
    sun = (x - 20) ** 2 + (y - 12) ** 2 <= 5
    return 1 if frame or mountain or sun else 0


def friends(x, y):  # two people
    return 1 if person(x * 1.15 + 2, y * 1.15 - 1) or person(x * 1.15 - 9, y * 1.15 - 1) else 0


def groups(x, y):  # three people, the middle one in front
    side = person(x * 1.4 + 4, y * 1.4 - 6) or person(x * 1.4 - 17, y * 1.4 - 6)
    return 1 if side or person(x, y) else 0


def video(x, y):  # a film frame with its perforations
    body = 3 <= x <= 27 and 7 <= y <= 23
    holes = (4 <= y <= 5 or 25 <= y <= 26) and 3 <= x <= 27 and (x // 3) % 2 == 0
    play = 12 <= x <= 19 and abs(y - 15) <= (19 - x) * 0.6
    return 1 if (body and not play) or holes else 0


def selected(w, h, s):
    def pixel(x, y):
        t = y / max(1, h - 1)
        edge = y < s or y >= h - s
        level = 30 if edge else 62 - 20 * t
        return (level * 0.8, level * 0.85, level + 14, 255)
    return pixel


def badge(w, h, s):
    r = h / 2

    def pixel(x, y):
        cx = min(max(x + 0.5, r), w - r)
        d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - r) ** 2) ** 0.5
        if d > r:
            return (0, 0, 0, 0)
        if d > r - 2 * s:
            return (255, 255, 255, 255)
        return (214 - 40 * y / h, 40, 40, 255)
    return pixel


def shadow(towards_right):
    def make(w, h, s):
        def pixel(x, y):
            t = (x + 0.5) / w
            depth = t if towards_right else 1 - t
            return (0, 0, 0, 110 * depth * depth)
        return pixel
    return make


def main():
    shapes = (("MainMenu_news", news), ("MainMenu_profile", wall), ("MainMenu_comments", comments),
              ("MainMenu_messages", bubble), ("MainMenu_photos", photo), ("MainMenu_friends", friends),
              ("MainMenu_groups", groups), ("MainMenu_music", note), ("MainMenu_video", video))
    for name, shape in shapes:
        write(name, 30, 30, glyph(shape, 170))
        write(name + "_active", 30, 30, glyph(shape, 255))
    write("MainMenu_selected_item_background", 27, 45, selected)
    write("NotifyRequest", 20, 20, badge)
    write("ViewShadow", 10, 8, shadow(True))
    write("ViewShadow2", 10, 8, shadow(False))


if __name__ == "__main__":
    main()
