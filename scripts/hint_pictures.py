#!/usr/bin/env python3
"""Draws the pictures of the first-time hints (standard library only): content/pictures/HintHand.png, a
pointing hand; HintRing.png, the ring that pulses round a node; HintArrow.png, the arrow that sweeps across the
screen. White with a dark outline, so they read on the pale background and on the cubes alike.

    python3 scripts/hint_pictures.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stamina_pictures import write_png  # noqa: E402

FILL, LINE = (0xFF, 0xFF, 0xFF), (0x3A, 0x34, 0x50)
OUTLINE = 4.0  # pixels of dark edge round every shape
SAMPLES = 3    # per pixel and axis, for smooth edges


def capsule(x, y, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) - r


def rounded_box(x, y, x0, y0, x1, y1, r):
    qx = max(x0 + r - x, 0.0, x - (x1 - r))
    qy = max(y0 + r - y, 0.0, y - (y1 - r))
    inside = min(max(x0 + r - x, x - (x1 - r), y0 + r - y, y - (y1 - r)), 0.0)
    return math.hypot(qx, qy) + inside - r


def triangle(x, y, points):
    # Signed distance to a convex triangle (negative inside).
    d = -1e9
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        nx, ny = y2 - y1, x1 - x2
        length = math.hypot(nx, ny)
        d = max(d, ((x - x1) * nx + (y - y1) * ny) / length)
    return d


# Back to front: each part has its own outline, so the folded fingers read one by one.
HAND = [
    lambda x, y: rounded_box(x, y, 40, 66, 100, 118, 16),   # the palm
    lambda x, y: capsule(x, y, 80, 70, 80, 80, 9),          # the folded fingers
    lambda x, y: capsule(x, y, 92, 74, 92, 84, 8),
    lambda x, y: capsule(x, y, 62, 12, 62, 76, 11),         # the index finger, pointing up
    lambda x, y: capsule(x, y, 46, 96, 28, 78, 9),          # the thumb
]


def ring(x, y):
    return abs(math.hypot(x - 64, y - 64) - 50) - 5


def arrow(x, y):
    return min(rounded_box(x, y, 8, 24, 92, 40, 6), triangle(x, y, [(84, 6), (122, 32), (84, 58)]))


def painter(*layers):
    def pixel(px, py):
        fill = line = 0
        for i in range(SAMPLES):
            for j in range(SAMPLES):
                x, y = px - 0.5 + (i + 0.5) / SAMPLES, py - 0.5 + (j + 0.5) / SAMPLES
                top = None  # what the front-most layer that covers the sample paints there
                for shape in layers:
                    d = shape(x, y)
                    if d <= 0:
                        top = "fill"
                    elif d <= OUTLINE:
                        top = "line"
                if top == "fill":
                    fill += 1
                elif top == "line":
                    line += 1
        n = SAMPLES * SAMPLES
        if fill + line == 0:
            return (0, 0, 0, 0)
        colour = tuple(round((f * fill + l * line) / (fill + line)) for f, l in zip(FILL, LINE))
        return colour + (round(255 * (fill + line) / n),)
    return pixel


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "content/pictures"
    write_png(folder + "/HintHand.png", 128, 128, painter(*HAND), 4)
    write_png(folder + "/HintRing.png", 128, 128, painter(ring), 4)
    write_png(folder + "/HintArrow.png", 128, 64, painter(arrow), 4)


if __name__ == "__main__":
    main()
