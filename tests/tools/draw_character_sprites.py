#!/usr/bin/env python3
"""Draws the character's bubble faces and the tutorial hand as small PNGs.

Run from the repository root: python3 tests/tools/draw_character_sprites.py
Writes content/sprites/{face_sad,face_sleep,tutorial_hand}.png: each face sits
in a white speech bubble, so the bubble's icon needs no background image of
its own (the bubble finds its icon as the first image below it). The art
is made of signed-distance shapes, 4x4 supersampled, so edges stay soft at
any size the bubble is drawn at. Only the standard library is used.
"""
import math
import os

from png import write_png

SIZE = 128
SAMPLES = 4


# --- shapes: each returns a signed distance in pixels (negative inside) ---

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * min(rx, ry)


def segment(ax, ay, bx, by, width):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - width / 2
    return d


def arc(cx, cy, r, start_deg, end_deg, width):
    """An arc stroke; angles in degrees, 0 = +x, 90 = down (image y grows down)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)

    def d(x, y):
        ang = math.atan2(y - cy, x - cx)
        # Normalise into [a0, a0 + 2pi).
        while ang < a0:
            ang += 2 * math.pi
        while ang >= a0 + 2 * math.pi:
            ang -= 2 * math.pi
        if ang <= a1:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2
    return d


def rounded_box(cx, cy, hw, hh, radius):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + radius, abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def render(layers, size=SIZE):
    """layers: list of (shape, (r, g, b, a)) painted back to front."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    c = [0.0, 0.0, 0.0, 0.0]
                    for shape, (r, g, b, a) in layers:
                        if shape(x, y) <= 0:
                            alpha = a / 255.0
                            c = [r / 255.0 * alpha + c[0] * (1 - alpha), g / 255.0 * alpha + c[1] * (1 - alpha),
                                 b / 255.0 * alpha + c[2] * (1 - alpha), alpha + c[3] * (1 - alpha)]
                    for i in range(4):
                        acc[i] += c[i]
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if a > 0:
                row += [round(acc[0] / n / a * 255), round(acc[1] / n / a * 255), round(acc[2] / n / a * 255),
                        round(a * 255)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


OUTLINE = (70, 52, 40, 255)
FACE = (255, 214, 120, 255)
CHEEK = (255, 150, 130, 150)
TEAR = (110, 180, 255, 255)
ZZZ = (90, 120, 220, 255)
WHITE = (255, 255, 255, 255)


def face_base():
    return [(circle(64, 66, 50), OUTLINE), (circle(64, 66, 46), FACE)]


def sad_face():
    # Woken up ("Woke up!"): eyes wide open, as the sleeper's own face opens
    # them on a failure, brows slanting up toward the middle, a frown and a tear.
    return face_base() + [
        (segment(34, 40, 54, 34, 5), OUTLINE),
        (segment(74, 34, 94, 40, 5), OUTLINE),
        (ellipse(46, 58, 11, 12), OUTLINE),
        (ellipse(82, 58, 11, 12), OUTLINE),
        (ellipse(46, 58, 8, 9), WHITE),
        (ellipse(82, 58, 8, 9), WHITE),
        (circle(47, 60, 4.5), OUTLINE),
        (circle(81, 60, 4.5), OUTLINE),
        # Frown: the top half of a circle below the eyes.
        (arc(64, 102, 18, 200, 340, 5), OUTLINE),
        (ellipse(34, 78, 4, 8), TEAR),
        (circle(34, 86, 4), TEAR),
    ]


def z_letter(x, y, s, width):
    return union(segment(x, y, x + s, y, width), segment(x + s, y, x, y + s, width), segment(x, y + s, x + s, y + s, width))


def sleep_face():
    return face_base() + [
        # Closed eyes: downward curves.
        (arc(46, 56, 9, 20, 160, 5), OUTLINE),
        (arc(82, 56, 9, 20, 160, 5), OUTLINE),
        (ellipse(38, 72, 7, 4), CHEEK),
        (ellipse(90, 72, 7, 4), CHEEK),
        (ellipse(64, 88, 6, 7), OUTLINE),
        (z_letter(92, 10, 16, 4), ZZZ),
        (z_letter(104, 34, 10, 3), ZZZ),
    ]


def bubble():
    # A round speech bubble with a tail at the bottom: white with a soft grey rim.
    rim = union(rounded_box(64, 56, 56, 46, 30), segment(56, 96, 62, 122, 14))
    fill = union(rounded_box(64, 56, 52, 42, 27), segment(56, 96, 61, 118, 7))
    return [(rim, (170, 170, 185, 255)), (fill, WHITE)]


def tutorial_hand():
    # A pointing hand, index finger up-left, in a warm white with a dark rim.
    skin = (255, 250, 240, 255)
    palm = rounded_box(72, 86, 26, 24, 12)
    finger = segment(58, 70, 44, 20, 16)
    thumb = segment(48, 88, 36, 76, 14)
    knuckles = union(segment(70, 66, 70, 62, 16), segment(86, 68, 86, 64, 16))
    shape = union(palm, finger, thumb, knuckles)
    rim = lambda x, y: shape(x, y) - 4
    return [(rim, OUTLINE), (shape, skin)]


def placed(layers, scale, dx, dy):
    """The same layers drawn `scale` times as large, shifted by (dx, dy) pixels."""
    def move(shape):
        return lambda x, y: shape((x - dx) / scale, (y - dy) / scale) * scale
    return [(move(shape), colour) for shape, colour in layers]


def in_bubble(face_layers):
    return bubble() + placed(face_layers, 0.62, 24, 12)


def main():
    out = os.path.join("content", "sprites")
    os.makedirs(out, exist_ok=True)
    for name, layers in (("face_sad", in_bubble(sad_face())), ("face_sleep", in_bubble(sleep_face())),
                         ("tutorial_hand", tutorial_hand())):
        write_png(os.path.join(out, name + ".png"), SIZE, SIZE, render(layers))
        print("wrote", os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
