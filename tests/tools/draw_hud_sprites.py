#!/usr/bin/env python3
"""Draws the HUD's small pictures as white-on-transparent PNGs (tinted by the
images that show them): a filled stage dot, a ring for the current stage, a
small faint dot for a stage to come, a chest, the shine rays behind it and a gift box.

Run from the repository root: python3 tests/tools/draw_hud_sprites.py
Writes content/sprites/hud_{stage_done,stage_current,stage_empty,chest,shine,gift}.png.
Signed-distance shapes, 4x4 supersampled; only the standard library is used.
"""
import math
import os

from png import write_png

SIZE = 64
SAMPLES = 4


def box(x, y, cx, cy, hw, hh, r=0.0):
    dx, dy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - r


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def stage_done(x, y):
    return (1.0, circle(x, y, 0.5, 0.5, 0.42))


def stage_current(x, y):
    return (1.0, abs(circle(x, y, 0.5, 0.5, 0.36)) - 0.07)


def stage_empty(x, y):
    return (0.45, circle(x, y, 0.5, 0.5, 0.2))


def chest(x, y):
    body = box(x, y, 0.5, 0.62, 0.4, 0.26, 0.05)
    lid = box(x, y, 0.5, 0.3, 0.4, 0.1, 0.08)
    gap = box(x, y, 0.5, 0.42, 0.42, 0.015)
    lock = box(x, y, 0.5, 0.46, 0.06, 0.08, 0.02)
    d = max(min(body, lid), -gap)
    # The lock is a darker notch: drawn as a hole.
    return (1.0, max(d, -lock))


def shine(x, y):
    a = math.atan2(y - 0.5, x - 0.5)
    r = math.hypot(x - 0.5, y - 0.5)
    ray = abs(math.sin(a * 6)) - 0.35
    fade = max(0.0, 1.0 - r / 0.5)
    return (fade * 0.8, max(ray * 0.15, r - 0.5))


def gift(x, y):
    body = box(x, y, 0.5, 0.62, 0.36, 0.3, 0.04)
    ribbon_v = box(x, y, 0.5, 0.6, 0.06, 0.32)
    ribbon_h = box(x, y, 0.5, 0.5, 0.38, 0.05)
    bow = min(circle(x, y, 0.38, 0.24, 0.1), circle(x, y, 0.62, 0.24, 0.1))
    d = min(body, bow)
    return (1.0, min(d, min(ribbon_v, ribbon_h)))


def render(shape):
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            cover = 0.0
            strength = 0.0
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    x = (i + (si + 0.5) / SAMPLES) / SIZE
                    y = (j + (sj + 0.5) / SAMPLES) / SIZE
                    s, d = shape(x, y)
                    if d <= 0:
                        cover += 1
                        strength += s
            a = strength / (SAMPLES * SAMPLES)
            row += [255, 255, 255, int(round(a * 255))]
        rows.append(row)
    return rows


def main():
    out = os.path.join("content", "sprites")
    for name, shape in [("stage_done", stage_done), ("stage_current", stage_current),
                        ("stage_empty", stage_empty), ("chest", chest),
                        ("shine", shine), ("gift", gift)]:
        write_png(os.path.join(out, "hud_" + name + ".png"), SIZE, SIZE, render(shape))


if __name__ == "__main__":
    main()
