#!/usr/bin/env python3
"""Draws the shell's artwork as small RGBA PNG files: the header-bar backgrounds of the phone
root and of tablet screens (a dark denim-like gradient with a stitched seam, or a translucent
black for the full-screen viewers), a fully transparent "blank", and the five tab icons
(white glyphs; the tab bar tints them). Written at scale 1 and scale 2 ("@2x"). Run again
after changing a look and commit the files.
"""
import os
import struct
import zlib

OUT = os.path.dirname(os.path.abspath(__file__))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, pixel):
    rows = []
    for y in range(height):
        row = bytearray(b"\x00")
        for x in range(width):
            row += bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y))
        rows.append(bytes(row))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def write(name, width, height, make):
    for scale, suffix in ((1, ""), (2, "@2x")):
        w, h = width * scale, height * scale
        with open(os.path.join(OUT, name + suffix + ".png"), "wb") as f:
            f.write(png(w, h, make(w, h, scale)))


def denim(w, h, s):
    def pixel(x, y):
        t = y / max(1, h - 1)
        base = 58 - 30 * t
        # a fine diagonal twill
        twill = 6 if ((x + y) // s) % 4 == 0 else 0
        r, g, b = base * 0.55 + twill, base * 0.62 + twill, base + 10 + twill
        # the stitched seam 4 pt above the lower edge
        if y // s == h // s - 4 and (x // (3 * s)) % 2 == 0:
            r, g, b = 196, 160, 96
        if y >= h - s:
            r, g, b = 10, 12, 20
        return (r, g, b, 255)
    return pixel


def translucent(w, h, s):
    def pixel(x, y):
        t = y / max(1, h - 1)
        return (0, 0, 0, 170 - 40 * t)
    return pixel


def blank(w, h, s):
    return lambda x, y: (0, 0, 0, 0)


def icon(shape):
    def make(w, h, s):
        def pixel(x, y):
            inside = 0
            for sy in range(3):
                for sx in range(3):
                    px = (x + (sx + 0.5) / 3) / s
                    py = (y + (sy + 0.5) / 3) / s
                    inside += shape(px, py)
            return (255, 255, 255, 255 * inside / 9)
        return pixel
    return make


def news(x, y):  # lines of a page
    return 1 if 5 <= x <= 25 and any(a <= y <= a + 2 for a in (6, 12, 18, 24)) else 0


def person(x, y):  # head and shoulders
    head = (x - 15) ** 2 + (y - 10) ** 2 <= 25
    body = y >= 18 and (x - 15) ** 2 / 100 + (y - 28) ** 2 / 64 <= 1 and y <= 27
    return 1 if head or body else 0


def wall(x, y):  # a framed portrait
    frame = 4 <= x <= 26 and 4 <= y <= 26 and not (6 <= x <= 24 and 6 <= y <= 24)
    return 1 if frame or person((x - 15) * 1.3 + 15, (y - 15) * 1.3 + 15) and 6 <= x <= 24 and 6 <= y <= 24 else 0


def bubble(x, y):  # a speech bubble
    body = (x - 15) ** 2 / 144 + (y - 13) ** 2 / 81 <= 1
    tail = 7 <= x <= 12 and 19 <= y <= 27 and x - 7 >= (y - 19) * 0.6
    return 1 if body or tail else 0


def note(x, y):  # a musical note
    head = (x - 11) ** 2 / 20 + (y - 22) ** 2 / 12 <= 1
    stem = 14 <= x <= 16 and 5 <= y <= 22
    flag = 16 <= x <= 23 and 5 <= y <= 9 - (x - 16) * 0.2
    return 1 if head or stem or flag else 0


def main():
    write("JeansHeader_Black", 320, 44, denim)
    write("JeansHeader_Black_Land", 480, 44, denim)
    write("JeansHeader_Black_Land-568h", 568, 44, denim)
    write("iPadJeansHeaderBar_Black_Land", 1024, 44, denim)
    write("Header_Trans", 320, 44, translucent)
    write("Header_Trans_Land", 480, 44, translucent)
    write("blank", 1, 1, blank)
    for name, shape in (("DockNews", news), ("DockWall", wall), ("DockMessages", bubble),
                        ("DockContacts", person), ("DockMedia", note)):
        write(name, 30, 30, icon(shape))


if __name__ == "__main__":
    main()
