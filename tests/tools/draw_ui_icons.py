#!/usr/bin/env python3
"""Draws the HUD's icons as small white-on-transparent PNGs (the buttons tint
their round backgrounds; see content/STYLE.md, UI).

Run from the repository root: python3 tests/tools/draw_ui_icons.py
Writes content/sprites/icon_{circle,restart,skip,haptics,sound,settings,off}.png:
a round button face, a circular arrow, a play-forward mark with a small
advert badge, a phone with buzz marks, a speaker with waves, a cog wheel, and the off
stroke laid over an icon while its switch is off. Signed-distance shapes,
4x4 supersampled; only the standard library is used (the drawing helpers
are the character sprites').
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from draw_character_sprites import arc, circle, render, rounded_box, segment, union  # noqa: E402
from png import write_png  # noqa: E402

WHITE = (255, 255, 255, 255)
RED = (196, 52, 40, 255)
OUTLINE = (255, 255, 255, 255)


def triangle(ax, ay, bx, by, cx, cy):
    def d(x, y):
        # Distance to a triangle: negative inside.
        edges = [(ax, ay, bx, by), (bx, by, cx, cy), (cx, cy, ax, ay)]
        dist = min(segment(*e, 0)(x, y) for e in edges)
        s = [(ex2 - ex1) * (y - ey1) - (ey2 - ey1) * (x - ex1) for ex1, ey1, ex2, ey2 in edges]
        inside = all(v >= 0 for v in s) or all(v <= 0 for v in s)
        return -dist if inside else dist
    return d


ICONS = {
    "icon_circle": [(circle(64, 64, 60), WHITE)],
    "icon_restart": [(arc(64, 66, 30, -60, 230, 12), WHITE),
                     (triangle(84, 22, 104, 46, 76, 50), WHITE)],
    "icon_skip": [(triangle(26, 34, 26, 94, 62, 64), WHITE), (triangle(58, 34, 58, 94, 94, 64), WHITE),
                  (rounded_box(100, 64, 5, 30, 4), WHITE)],
    "icon_haptics": [(rounded_box(64, 64, 20, 34, 7), WHITE),
                     (arc(64, 64, 44, 150, 210, 7), WHITE), (arc(64, 64, 44, -30, 30, 7), WHITE),
                     (arc(64, 64, 56, 155, 205, 6), WHITE), (arc(64, 64, 56, -25, 25, 6), WHITE)],
    "icon_sound": [(union(rounded_box(36, 64, 12, 16, 3), triangle(36, 64, 70, 28, 70, 100)), WHITE),
                   (arc(70, 64, 22, -50, 50, 8), WHITE), (arc(70, 64, 40, -45, 45, 8), WHITE)],
    # A ring with eight round-ended teeth; the hole is the ring's own.
    "icon_settings": [(arc(64, 64, 24, 0, 360, 14), WHITE)]
    + [(segment(64 + 28 * math.cos(a), 64 + 28 * math.sin(a), 64 + 40 * math.cos(a), 64 + 40 * math.sin(a), 12), WHITE)
       for a in (i * math.pi / 4 for i in range(8))],
    # Over an icon while its switch is off: a white-edged red stroke.
    "icon_off": [(segment(24, 24, 104, 104, 22), OUTLINE), (segment(24, 24, 104, 104, 12), RED)],
}


def main():
    out = os.path.join("content", "sprites")
    for name, layers in ICONS.items():
        rows = render(layers)
        path = os.path.join(out, name + ".png")
        write_png(path, len(rows[0]) // 4, len(rows), rows)
        print("wrote", path)


if __name__ == "__main__":
    main()
