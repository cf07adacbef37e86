#!/usr/bin/env python3
"""Writes the shop: content/shop.json (the cosmetics for sale, in shop order)
and each item's picture, content/sprites/shop/<id>.png, from the one table
below, so the colours the sleeper wears are the colours the shop shows.

Run from the repository root: python3 tests/tools/draw_shop_icons.py
The pictures are drawn like the HUD's (tests/tools/draw_hud_sprites.py):
signed-distance shapes, 4x4 supersampled, soft rounded forms with a darker
rim, on transparency. Standard-library Python only; rerunning writes the same
bytes. An item's place in the list is what the settings store keeps ("ShopOwned"
bit, "Wear..." index): add new items at the end, never reorder.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png import write_png  # noqa: E402  the drawing scripts' one PNG writer

SIZE = 128
SAMPLES = 4

# id, name, kind, price, primary, secondary. Pyjamas: top, trousers (stripes
# on the picture use the secondary colour). Nightcap: cap, pompom. Bedding:
# pillow, blanket.
ITEMS = [
    ("pyjamas_mint", "Mint pyjamas", "pyjamas", 300, [0.55, 0.86, 0.72, 1], [0.33, 0.66, 0.55, 1]),
    ("pyjamas_lilac", "Lilac pyjamas", "pyjamas", 300, [0.78, 0.67, 0.93, 1], [0.57, 0.46, 0.80, 1]),
    ("pyjamas_sunny", "Sunny pyjamas", "pyjamas", 400, [1.00, 0.84, 0.45, 1], [0.93, 0.60, 0.30, 1]),
    ("pyjamas_rose", "Rose pyjamas", "pyjamas", 400, [0.97, 0.70, 0.76, 1], [0.84, 0.47, 0.58, 1]),
    ("pyjamas_night", "Midnight pyjamas", "pyjamas", 600, [0.30, 0.34, 0.58, 1], [0.20, 0.22, 0.42, 1]),
    ("cap_green", "Green nightcap", "hat", 200, [0.30, 0.66, 0.43, 1], [0.97, 0.97, 0.95, 1]),
    ("cap_blue", "Blue nightcap", "hat", 200, [0.30, 0.50, 0.90, 1], [1.00, 0.88, 0.40, 1]),
    ("cap_purple", "Purple nightcap", "hat", 250, [0.56, 0.36, 0.76, 1], [0.97, 0.97, 0.95, 1]),
    ("cap_gold", "Golden nightcap", "hat", 500, [0.96, 0.76, 0.26, 1], [0.85, 0.25, 0.30, 1]),
    ("bed_cloud", "Cloud bedding", "bedding", 250, [0.97, 0.97, 1.00, 1], [0.68, 0.79, 0.95, 1]),
    ("bed_peach", "Peach bedding", "bedding", 250, [1.00, 0.87, 0.74, 1], [0.95, 0.60, 0.50, 1]),
    ("bed_forest", "Forest bedding", "bedding", 350, [0.86, 0.95, 0.80, 1], [0.40, 0.62, 0.45, 1]),
    ("bed_starry", "Starry bedding", "bedding", 450, [0.96, 0.92, 0.70, 1], [0.24, 0.28, 0.50, 1]),
]

RIM = 0.035  # width of the darker edge, in picture units


def box(x, y, cx, cy, hw, hh, r=0.0):
    dx, dy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - r


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def triangle(x, y, a, b, c):
    """Signed distance to a triangle (points as (x, y))."""
    def seg(px, py, ax, ay, bx, by):
        ex, ey = bx - ax, by - ay
        wx, wy = px - ax, py - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        return math.hypot(wx - ex * t, wy - ey * t)
    d = min(seg(x, y, *a, *b), seg(x, y, *b, *c), seg(x, y, *c, *a))
    def side(ax, ay, bx, by):
        return (bx - ax) * (y - ay) - (by - ay) * (x - ax)
    s1, s2, s3 = side(*a, *b), side(*b, *c), side(*c, *a)
    inside = (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return -d if inside else d


def darker(c, k=0.7):
    return [c[0] * k, c[1] * k, c[2] * k, 1]


def pyjamas(primary, secondary):
    """A pyjama top with sleeves and stripes, trousers peeking below."""
    def shape(x, y):
        body = box(x, y, 0.5, 0.44, 0.2, 0.22, 0.06)
        sleeves = min(box(x, y, 0.25, 0.36, 0.1, 0.13, 0.05), box(x, y, 0.75, 0.36, 0.1, 0.13, 0.05))
        top = min(body, sleeves)
        legs = min(box(x, y, 0.41, 0.78, 0.085, 0.13, 0.04), box(x, y, 0.59, 0.78, 0.085, 0.13, 0.04))
        layers = []
        layers.append((legs, secondary))
        stripe = abs(((x - 0.5) * 8.0) % 1.0 - 0.5) < 0.16
        layers.append((top, secondary if stripe and abs(y - 0.44) < 0.2 else primary))
        buttons = min(circle(x, y, 0.5, 0.38, 0.025), circle(x, y, 0.5, 0.5, 0.025))
        layers.append((buttons, [0.97, 0.97, 0.95, 1]))
        return layers
    return shape


def nightcap(primary, secondary):
    """A floppy cone of a cap on its band, the pompom at its tip."""
    def shape(x, y):
        cone = triangle(x, y, (0.22, 0.72), (0.78, 0.72), (0.8, 0.2)) - 0.03
        band = box(x, y, 0.5, 0.74, 0.32, 0.07, 0.05)
        pompom = circle(x, y, 0.8, 0.2, 0.11)
        return [(cone, primary), (band, [0.97, 0.97, 0.95, 1]), (pompom, secondary)]
    return shape


def bedding(primary, secondary):
    """A pillow resting on a folded blanket."""
    def shape(x, y):
        blanket = box(x, y, 0.5, 0.66, 0.38, 0.18, 0.06)
        fold = box(x, y, 0.5, 0.54, 0.38, 0.04, 0.03)
        pillow = box(x, y, 0.5, 0.36, 0.3, 0.13, 0.11)
        return [(blanket, secondary), (fold, darker(secondary, 0.85)), (pillow, primary)]
    return shape


SHAPES = {"pyjamas": pyjamas, "hat": nightcap, "bedding": bedding}


def render(shape):
    rows = []
    n = SAMPLES * SAMPLES
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    x = (i + (si + 0.5) / SAMPLES) / SIZE
                    y = (j + (sj + 0.5) / SAMPLES) / SIZE
                    colour = None
                    for d, c in shape(x, y):
                        if d <= 0:
                            # The rim: the last RIM of each shape is drawn darker.
                            colour = darker(c) if d > -RIM else c
                    if colour is not None:
                        for k in range(3):
                            acc[k] += colour[k]
                        acc[3] += 1.0
            a = acc[3] / n
            if acc[3] > 0:
                row += [int(round(acc[k] / acc[3] * 255)) for k in range(3)] + [int(round(a * 255))]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


def main():
    out = os.path.join("content", "sprites", "shop")
    os.makedirs(out, exist_ok=True)
    items = []
    for item_id, name, kind, price, primary, secondary in ITEMS:
        icon = "sprites/shop/" + item_id + ".png"
        write_png(os.path.join("content", icon), SIZE, SIZE, render(SHAPES[kind](primary, secondary)))
        items.append({"id": item_id, "name": name, "kind": kind, "price": price, "primary": primary,
                      "secondary": secondary, "icon": icon})
    with open(os.path.join("content", "shop.json"), "w", encoding="utf-8") as f:
        f.write("// Written by tests/tools/draw_shop_icons.py: change the table there and rerun.\n")
        json.dump({"items": items}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
