#!/usr/bin/env python3
"""Writes the room kit, content/templates/room/*.json (see content/STYLE.md).

Run from the repository root: python3 tests/tools/make_room_kit.py
Every piece has its origin on the floor (y 0) at the centre of its footprint.
Visuals are children made of soft shapes (the engine's ShapeMesh) coloured
from the style's palette; colliders sit on the piece's own object, plain
boxes, so restyling never touches physics.
"""
import json
import os

OUT = os.path.join("content", "templates", "room")

# The palette of content/STYLE.md.
CREAM = [0.96, 0.90, 0.84, 1]
SAGE = [0.72, 0.80, 0.72, 1]
TRIM = [1.00, 0.97, 0.93, 1]
HONEY = [0.85, 0.65, 0.42, 1]
HONEY_LIGHT = [0.89, 0.71, 0.48, 1]
WALNUT = [0.66, 0.45, 0.25, 1]
ROSE = [0.85, 0.64, 0.63, 1]
MINT = [0.81, 0.90, 0.87, 1]
GROUT = [0.93, 0.95, 0.93, 1]
TERRACOTTA = [0.88, 0.54, 0.42, 1]
MUSTARD = [0.94, 0.75, 0.35, 1]
SHEET = [0.98, 0.96, 0.93, 1]
BLANKET = [0.95, 0.55, 0.45, 1]
PILLOW = [1.00, 0.99, 0.97, 1]
SKY = [0.70, 0.85, 0.96, 1]
INK = [0.18, 0.16, 0.23, 1]
BOOKS = [[0.55, 0.70, 0.95, 1], [0.94, 0.75, 0.35, 1], [0.88, 0.54, 0.42, 1], [0.49, 0.75, 0.62, 1]]


def r3(v):
    return [round(x, 4) for x in v]


def shape(name, kind, size, colour, position, radius=0.02, euler=None, segments=3, profile=None):
    mesh = {"type": "ShapeMesh", "shape": kind, "size": r3(size), "radius": radius, "segments": segments}
    if profile:
        mesh["profile"] = [r3(p) for p in profile]
    node = {"name": name, "position": r3(position),
            "components": [{"type": "MeshRenderer", "color": colour}, mesh]}
    if euler:
        node["euler"] = list(euler)
    return node


def box(name, size, colour, position, radius=0.02, euler=None, segments=3):
    return shape(name, "RoundedBox", size, colour, position, radius, euler, segments)


def collider(size, centre):
    return {"type": "BoxCollider", "size": r3(size), "center": r3(centre)}


def piece(name, children, colliders=(), tag=None, layer=None, comment=None):
    node = {"name": name}
    if tag:
        node["tag"] = tag
    if layer is not None:
        node["layer"] = layer
    if colliders:
        node["components"] = list(colliders)
    node["children"] = children
    return node


# The floors: a slab, tagged "Ground", 24 x 20 so no edge shows in landscape.
SLAB = [24, 0.2, 20]


def floor_wood():
    # Planks only across the room (its side walls stand at x +-4.6); the
    # slab beneath fills the rest. Each plank is a draw, so they are wide.
    planks = []
    width = 0.6
    for i in range(15):
        x = -4.2 + i * width
        colour = HONEY if i % 2 == 0 else HONEY_LIGHT
        planks.append(box("Plank", [width - 0.012, 0.04, 20], colour, [x, -0.02, 0], radius=0.012, segments=2))
    # Beyond the planks the side walls hide the floor: nothing is drawn there.
    return piece("Floor", planks, [collider(SLAB, [0, -0.1, 0])], tag="Ground")


def floor_carpet():
    carpet = box("Carpet", [24, 0.2, 20], ROSE, [0, -0.1, 0], radius=0.0, segments=1)
    return piece("Floor", [carpet], [collider(SLAB, [0, -0.1, 0])], tag="Ground")


def floor_tiles():
    children = [box("Tiles", [24, 0.2, 20], MINT, [0, -0.1, 0], radius=0.0, segments=1)]
    step = 0.6
    for i in range(-7, 8):
        children.append(box("Grout", [0.02, 0.004, 12], GROUT, [i * step, 0.001, -2], radius=0.0, segments=1))
    for j in range(-10, 6):
        children.append(box("Grout", [9, 0.004, 0.02], GROUT, [0, 0.001, j * step + 0.3], radius=0.0, segments=1))
    return piece("Floor", children, [collider(SLAB, [0, -0.1, 0])], tag="Ground")


# Walls: the back wall behind the play area and side walls for landscape; the
# invisible walls just outside the play area keep a dragged body on screen.
# All on layer 2, so the drag ray passes through them.
BACK_Z = 2.7
WALL_H = 3.2


def walls():
    children = [
        box("Back Wall", [9.4, WALL_H, 0.2], CREAM, [0, WALL_H / 2, BACK_Z + 0.1], radius=0.0, segments=1),
        box("Wainscot", [9.2, 0.9, 0.03], SAGE, [0, 0.45, BACK_Z - 0.015], radius=0.01, segments=2),
        box("Rail", [9.2, 0.05, 0.05], TRIM, [0, 0.92, BACK_Z - 0.03], radius=0.015, segments=2),
        box("Skirting", [9.2, 0.12, 0.05], TRIM, [0, 0.06, BACK_Z - 0.055], radius=0.015, segments=2),
        box("Left Wall", [0.2, WALL_H, 14], CREAM, [-4.6, WALL_H / 2, BACK_Z - 7], radius=0.0, segments=1),
        box("Right Wall", [0.2, WALL_H, 14], CREAM, [4.6, WALL_H / 2, BACK_Z - 7], radius=0.0, segments=1),
        box("Left Skirting", [0.05, 0.12, 14], TRIM, [-4.475, 0.06, BACK_Z - 7], radius=0.015, segments=2),
        box("Right Skirting", [0.05, 0.12, 14], TRIM, [4.475, 0.06, BACK_Z - 7], radius=0.015, segments=2),
    ]
    return piece("Walls", children, play_area_bounds() + [play_area()], layer=2)


def play_area_bounds():
    return [
        collider([24, 4, 0.2], [0, 2, BACK_Z + 0.1]),  # the back wall
        collider([0.2, 4, 7], [-1.95, 2, -0.5]),  # left edge of the play area
        collider([0.2, 4, 7], [1.95, 2, -0.5]),  # right edge
        collider([4.1, 4, 0.2], [0, 2, -3.15]),  # front edge
    ]


# The box the level's vehicles stay inside (game/props/PlayArea): across to the
# room's side walls, and high enough that a lift carries the sleeper out of
# sight before it stops.
def play_area():
    return {"type": "PlayArea", "center": [0, 2.5, -0.175], "size": [8.8, 7, 5.75]}


# The same invisible walls alone, for a level that draws its own room: a body
# knocked or flung off the play area stops at its edge instead of rolling off
# the floor's end and falling for ever.
def edges():
    return piece("Edges", [], play_area_bounds() + [play_area()], layer=2)


def skirting():
    return piece("Skirting", [box("Board", [2, 0.12, 0.05], TRIM, [0, 0.06, 0], radius=0.015, segments=2)])


def window():
    # Origin at the middle of the sill, against the wall (the wall is at +Z).
    w, h = 1.2, 1.1
    children = [
        box("Glass", [w, h, 0.02], SKY, [0, h / 2 + 0.05, 0.02], radius=0.0, segments=1),
        box("Frame Top", [w + 0.12, 0.08, 0.08], TRIM, [0, h + 0.09, -0.01], radius=0.025),
        box("Frame Left", [0.08, h + 0.1, 0.08], TRIM, [-w / 2 - 0.02, h / 2 + 0.05, -0.01], radius=0.025),
        box("Frame Right", [0.08, h + 0.1, 0.08], TRIM, [w / 2 + 0.02, h / 2 + 0.05, -0.01], radius=0.025),
        box("Mullion", [0.04, h, 0.05], TRIM, [0, h / 2 + 0.05, 0.0], radius=0.015),
        box("Sill", [w + 0.3, 0.06, 0.16], TRIM, [0, 0.02, -0.06], radius=0.025),
        box("Curtain Left", [0.32, h + 0.35, 0.06], BLANKET, [-w / 2 - 0.2, h / 2 + 0.05, -0.09], radius=0.03),
        box("Curtain Right", [0.32, h + 0.35, 0.06], BLANKET, [w / 2 + 0.2, h / 2 + 0.05, -0.09], radius=0.03),
        shape("Rod", "RoundedCylinder", [0.04, w + 1.0, 0.04], WALNUT, [0, h + 0.28, -0.1], radius=0.015,
              euler=[0, 0, 90]),
    ]
    return piece("Window", children)


def rug():
    return piece("Rug", [
        box("Border", [1.6, 0.012, 1.1], TERRACOTTA, [0, 0.006, 0], radius=0.005, segments=2),
        box("Field", [1.3, 0.014, 0.8], MUSTARD, [0, 0.007, 0], radius=0.005, segments=2),
        box("Stripe", [1.3, 0.016, 0.08], TERRACOTTA, [0, 0.008, 0], radius=0.005, segments=2),
    ])


def pillow_shape(position, name="Pillow"):
    return box(name, [0.8, 0.16, 0.5], PILLOW, position, radius=0.07, segments=4)


def bed():
    # Head toward +Z; mattress top at 0.45.
    children = [
        box("Frame", [1.15, 0.22, 2.15], WALNUT, [0, 0.17, 0], radius=0.04),
        box("Mattress", [1.05, 0.2, 2.05], SHEET, [0, 0.35, 0], radius=0.07, segments=4),
        box("Blanket", [1.09, 0.05, 1.3], BLANKET, [0, 0.44, -0.37], radius=0.025, segments=3),
        box("Fold", [1.09, 0.06, 0.14], SHEET, [0, 0.455, 0.26], radius=0.03, segments=3),
        pillow_shape([0, 0.52, 0.72]),
        box("Headboard", [1.25, 0.9, 0.1], WALNUT, [0, 0.45, 1.12], radius=0.05, segments=4),
    ]
    for x in (-0.5, 0.5):
        for z in (-0.98, 0.98):
            children.append(shape("Leg", "RoundedCylinder", [0.09, 0.08, 0.09], WALNUT, [x, 0.04, z], radius=0.02))
    colliders = [collider([1.1, 0.45, 2.1], [0, 0.225, 0]), collider([1.25, 0.9, 0.1], [0, 0.45, 1.12])]
    return piece("Bed", children, colliders)


def futon():
    # A low futon, head toward +Z; mattress top at 0.06.
    children = [
        box("Mattress", [1.3, 0.06, 2.1], SHEET, [0, 0.03, 0], radius=0.025, segments=4),
        box("Blanket", [1.34, 0.03, 1.35], BLANKET, [0, 0.055, -0.35], radius=0.014, segments=3),
        box("Fold", [1.34, 0.04, 0.12], SHEET, [0, 0.065, 0.28], radius=0.018, segments=3),
        box("Pillow", [0.7, 0.08, 0.36], PILLOW, [0, 0.09, 0.78], radius=0.035, segments=4),
    ]
    return piece("Futon", children, [collider([1.3, 0.06, 2.1], [0, 0.03, 0])])


def pillow():
    return piece("Pillow", [pillow_shape([0, 0.08, 0], name="Mesh"),
                            box("Stripe", [0.8, 0.012, 0.12], SKY, [0, 0.157, 0], radius=0.005, segments=2)],
                 [collider([0.8, 0.16, 0.5], [0, 0.08, 0])])


def table():
    top_y = 0.7
    children = [box("Top", [1.2, 0.06, 0.7], HONEY, [0, top_y - 0.03, 0], radius=0.025, segments=3)]
    colliders = [collider([1.2, 0.06, 0.7], [0, top_y - 0.03, 0])]
    for x in (-0.52, 0.52):
        for z in (-0.27, 0.27):
            children.append(shape("Leg", "RoundedCylinder", [0.07, top_y - 0.06, 0.07], WALNUT,
                                  [x, (top_y - 0.06) / 2, z], radius=0.02))
            colliders.append(collider([0.07, top_y - 0.06, 0.07], [x, (top_y - 0.06) / 2, z]))
    return piece("Table", children, colliders)


def shelf():
    w, h, d = 1.0, 1.4, 0.35
    children = [
        box("Back", [w, h, 0.03], HONEY_LIGHT, [0, h / 2, d / 2 - 0.015], radius=0.01),
        box("Side Left", [0.04, h, d], WALNUT, [-w / 2 + 0.02, h / 2, 0], radius=0.015),
        box("Side Right", [0.04, h, d], WALNUT, [w / 2 - 0.02, h / 2, 0], radius=0.015),
    ]
    for k, y in enumerate((0.04, 0.48, 0.92, 1.38)):
        children.append(box("Board", [w, 0.04, d], WALNUT, [0, y, 0], radius=0.015))
        if k < 3:
            x = -w / 2 + 0.1
            for n in range(5 + k):
                height = 0.26 + 0.05 * ((n * 7 + k * 3) % 3)
                colour = BOOKS[(n + k) % len(BOOKS)]
                children.append(box("Book", [0.07, height, 0.24], colour, [x, y + 0.02 + height / 2, 0.0],
                                    radius=0.012, segments=2))
                x += 0.085
    return piece("Shelf", children, [collider([w, h, d], [0, h / 2, 0])])


def door():
    # Origin on the threshold, against the wall (the wall is at +Z).
    w, h = 0.9, 2.0
    children = [
        box("Panel", [w, h, 0.05], HONEY, [0, h / 2, 0.0], radius=0.02),
        box("Inset Top", [w - 0.24, h * 0.38, 0.02], HONEY_LIGHT, [0, h * 0.7, -0.03], radius=0.01),
        box("Inset Bottom", [w - 0.24, h * 0.38, 0.02], HONEY_LIGHT, [0, h * 0.27, -0.03], radius=0.01),
        box("Frame Top", [w + 0.16, 0.08, 0.08], TRIM, [0, h + 0.04, -0.01], radius=0.025),
        box("Frame Left", [0.08, h + 0.08, 0.08], TRIM, [-w / 2 - 0.04, (h + 0.08) / 2, -0.01], radius=0.025),
        box("Frame Right", [0.08, h + 0.08, 0.08], TRIM, [w / 2 + 0.04, (h + 0.08) / 2, -0.01], radius=0.025),
        shape("Knob", "RoundedCylinder", [0.07, 0.05, 0.07], MUSTARD, [w / 2 - 0.1, 0.95, -0.05], radius=0.02,
              euler=[90, 0, 0]),
    ]
    return piece("Door", children)


PIECES = {
    "floor_wood": floor_wood, "floor_carpet": floor_carpet, "floor_tiles": floor_tiles, "walls": walls, "edges": edges,
    "skirting": skirting, "window": window, "rug": rug, "bed": bed, "futon": futon, "pillow": pillow,
    "table": table, "shelf": shelf, "door": door,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, build in PIECES.items():
        path = os.path.join(OUT, name + ".json")
        with open(path, "w") as f:
            f.write("// Written by tests/tools/make_room_kit.py: change it there and rerun.\n")
            f.write(json.dumps(build(), indent=1) + "\n")
        print("wrote", path)


if __name__ == "__main__":
    main()
