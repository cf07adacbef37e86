#!/usr/bin/env python3
"""Draws ragnap's application icon: a sleeper's head on a pillow under a moon.

Run from the repository root: python3 packaging/draw_icons.py
Writes packaging/icons/ragnap-256.png and ragnap-512.png (installed as the
hicolor 256x256 and 512x512 "ragnap" icon). Signed-distance shapes, 3x3
supersampled, drawn in a 1.0-unit square so both sizes are the same picture.
Only the standard library is used.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "tools"))
from png import write_png  # noqa: E402  the drawing scripts' one PNG writer


# --- shapes in unit coordinates: signed distance, negative inside ---

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_box(cx, cy, hw, hh, r):
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


def segment(ax, ay, bx, by, w):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - w
    return d


def arc(cx, cy, r, w, below=True):
    # The lower half of a ring: a closed, smiling eyelid.
    def d(x, y):
        if (y >= cy) == below:
            return abs(math.hypot(x - cx, y - cy) - r) - w
        ends = [(cx - r, cy), (cx + r, cy)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - w
    return d


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def letter_z(cx, cy, s, w):
    return union(segment(cx - s, cy - s, cx + s, cy - s, w), segment(cx + s, cy - s, cx - s, cy + s, w),
                 segment(cx - s, cy + s, cx + s, cy + s, w))


def hexcolor(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


NIGHT_TOP, NIGHT_BOTTOM = hexcolor("#3d4a8a"), hexcolor("#7a86c8")
LAYERS = [
    # (shape, colour); the background is a vertical dusk gradient inside the tile.
    (rounded_box(0.5, 0.5, 0.46, 0.46, 0.12), None),
    (subtract(circle(0.76, 0.24, 0.11), circle(0.81, 0.20, 0.10)), hexcolor("#ffe9a8")),
    (letter_z(0.50, 0.20, 0.035, 0.012), hexcolor("#f4f1ff")),
    (letter_z(0.60, 0.12, 0.025, 0.010), hexcolor("#f4f1ff")),
    (rounded_box(0.5, 0.72, 0.36, 0.13, 0.10), hexcolor("#fbf4ea")),
    (segment(0.22, 0.75, 0.78, 0.75, 0.004), hexcolor("#e8dccb")),
    (circle(0.5, 0.55, 0.22), hexcolor("#f6c7a1")),
    (circle(0.40, 0.63, 0.04), hexcolor("#f2a48f")),
    (circle(0.60, 0.63, 0.04), hexcolor("#f2a48f")),
    (arc(0.415, 0.54, 0.045, 0.011), hexcolor("#6b4a3a")),
    (arc(0.585, 0.54, 0.045, 0.011), hexcolor("#6b4a3a")),
    (arc(0.5, 0.64, 0.025, 0.009), hexcolor("#b86a5a")),
]
SAMPLES = 3


def draw(size):
    rows = []
    px = 1.0 / size
    for j in range(size):
        row = bytearray()
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    x = (i + (si + 0.5) / SAMPLES) * px
                    y = (j + (sj + 0.5) / SAMPLES) * px
                    colour, alpha = (0.0, 0.0, 0.0), 0.0
                    for shape, c in LAYERS:
                        if shape(x, y) > 0.0:
                            continue
                        if c is None:
                            t = min(1.0, max(0.0, (y - 0.04) / 0.92))
                            c = tuple(NIGHT_TOP[k] + (NIGHT_BOTTOM[k] - NIGHT_TOP[k]) * t for k in range(3))
                        colour, alpha = c, 1.0
                    for k in range(3):
                        acc[k] += colour[k] * alpha
                    acc[3] += alpha
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if a > 0.0:
                row += bytes(int(round(acc[k] / acc[3])) for k in range(3)) + bytes([int(round(a * 255))])
            else:
                row += b"\x00\x00\x00\x00"
        rows.append(row)
    return rows


def main():
    out = os.path.join("packaging", "icons")
    os.makedirs(out, exist_ok=True)
    for size in (256, 512):
        write_png(os.path.join(out, "ragnap-%d.png" % size), size, size, draw(size))


if __name__ == "__main__":
    main()
