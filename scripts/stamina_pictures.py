#!/usr/bin/env python3
"""Draws the pictures of the stamina panels in the game's colours (standard library only):
content/pictures/HouseAdTako.png, Tako on a cube for our house advertisement card, and
content/pictures/StaminaIcon.png, Tako's head beside the stamina points.

    python3 scripts/stamina_pictures.py
"""
import math
import struct
import sys
import zlib

W, H = 360, 240
SKY_TOP, SKY_BOTTOM = (0x8E, 0xC9, 0xE8), (0xF4, 0xEF, 0xE6)
CUBE_TOP, CUBE_LEFT, CUBE_RIGHT = (0xF2, 0xD4, 0x9B), (0xD9, 0xA8, 0x62), (0xB9, 0x86, 0x4A)
TAKO, TAKO_SHADE, EYE, EYE_LIGHT = (0xE2, 0x87, 0x4C), (0xC4, 0x69, 0x36), (0x3A, 0x34, 0x50), (0xFF, 0xFF, 0xFF)


def inside_polygon(x, y, points):
    hit = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def colour_at(x, y):
    t = y / H
    colour = tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM))
    cx, top = 180, 120  # the cube: an isometric block
    a, h = 110, 64
    top_face = [(cx, top), (cx + a, top + a / 2), (cx, top + a), (cx - a, top + a / 2)]
    left_face = [(cx - a, top + a / 2), (cx, top + a), (cx, top + a + h), (cx - a, top + a / 2 + h)]
    right_face = [(cx, top + a), (cx + a, top + a / 2), (cx + a, top + a / 2 + h), (cx, top + a + h)]
    for face, shade in ((top_face, CUBE_TOP), (left_face, CUBE_LEFT), (right_face, CUBE_RIGHT)):
        if inside_polygon(x, y, face):
            colour = shade
    # Tako: a round head and four short legs, standing on the cube's top face.
    hx, hy, r = 180, 118, 44
    for i in range(4):
        lx = hx - 33 + i * 22
        if (x - lx) ** 2 / 9 ** 2 + (y - (hy + 44)) ** 2 / 20 ** 2 <= 1:
            colour = TAKO_SHADE
    if (x - hx) ** 2 + (y - hy) ** 2 <= r * r:
        colour = TAKO if (x - hx + 12) ** 2 + (y - hy + 14) ** 2 <= (r + 6) ** 2 else TAKO_SHADE
    for ex in (hx - 15, hx + 15):
        if (x - ex) ** 2 + (y - (hy + 2)) ** 2 <= 8 ** 2:
            colour = EYE
        if (x - ex + 3) ** 2 + (y - (hy - 1)) ** 2 <= 3 ** 2:
            colour = EYE_LIGHT
    if abs(math.hypot(x - hx, y - (hy + 12)) - 10) <= 1.5 and y > hy + 16:
        colour = EYE  # the smile
    return colour


def icon_at(x, y):
    """Tako's head, 96 x 96 with a clear background (RGBA)."""
    hx, hy, r = 48, 46, 38
    colour = None
    if (x - hx) ** 2 + (y - hy) ** 2 <= r * r:
        colour = TAKO if (x - hx + 10) ** 2 + (y - hy + 12) ** 2 <= (r + 5) ** 2 else TAKO_SHADE
    for ex in (hx - 13, hx + 13):
        if (x - ex) ** 2 + (y - (hy + 2)) ** 2 <= 7 ** 2:
            colour = EYE
        if (x - ex + 2.5) ** 2 + (y - (hy - 1)) ** 2 <= 2.5 ** 2:
            colour = EYE_LIGHT
    return colour + (255,) if colour else (0, 0, 0, 0)


def write_png(path, width, height, pixel, channels):
    rows = b"".join(
        b"\0" + bytes(c for x in range(width) for c in pixel(x + 0.5, y + 0.5)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    colour_type = 6 if channels == 4 else 2
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "content/pictures"
    write_png(folder + "/HouseAdTako.png", W, H, colour_at, 3)
    write_png(folder + "/StaminaIcon.png", 96, 96, icon_at, 4)


if __name__ == "__main__":
    main()
