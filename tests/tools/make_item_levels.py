#!/usr/bin/env python3
"""Writes the levels of the hand-held and carried items (and their shared prop
templates): content/levels/{fire,glass,glasses,handcuff,knife,pizza,
tape,collar,jail,pot,safe}.json and content/templates/props/*.json.

The levels share one room, one sleeper placement and one way of holding
things, so they are written from here: change the numbers and rerun.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")
HEADER = "// Written by tests/tools/make_item_levels.py: change the numbers there and rerun.\n"

R_HAND = "Character/Hips/Spine/UpperArm.R/LowerArm.R/Hand"
L_HAND = "Character/Hips/Spine/UpperArm.L/LowerArm.L/Hand"
HEAD = "Character/Hips/Spine/Head"
EMOJI = {"ref": "Character", "component": "Emoji"}
IGNORE_RAYCAST = 2

# Warm, soft palette.
CREAM = [0.97, 0.9, 0.8, 1]
RUG = [0.82, 0.9, 0.98, 1]
WOOD = [0.72, 0.52, 0.36, 1]
DARK_WOOD = [0.5, 0.36, 0.26, 1]
METAL = [0.7, 0.72, 0.76, 1]
STEEL_BLUE = [0.45, 0.62, 0.85, 1]
WATER = [0.35, 0.65, 1.0, 1]
RED = [0.9, 0.35, 0.3, 1]
ORANGE = [1.0, 0.6, 0.2, 1]
YELLOW = [1.0, 0.85, 0.35, 1]
GREEN = [0.45, 0.8, 0.5, 1]
BRICK = [0.78, 0.45, 0.36, 1]
GREY = [0.6, 0.6, 0.62, 1]
WHITE = [1, 1, 1, 1]
PINK = [1.0, 0.6, 0.7, 1]
BROWN = [0.6, 0.42, 0.28, 1]


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def mesh(name, shape, color, position=(0, 0, 0), scale=(1, 1, 1), euler=None, **extra):
    node = {"name": name, "position": list(position), "scale": list(scale) if isinstance(scale, (list, tuple)) else scale,
            "components": [{"type": "MeshRenderer", "mesh": shape, "color": color}]}
    if euler:
        node["euler"] = list(euler)
    node.update(extra)
    return node


def trigger_box(size, center=(0, 0, 0)):
    c = {"type": "BoxCollider", "isTrigger": True, "size": list(size)}
    if any(center):
        c["center"] = list(center)
    return c


# Rotations, in the engine's convention: degrees applied Z, then X, then Y
# about fixed axes (R = Ry * Rx * Rz).
def rot(euler):
    x, y, z = (math.radians(a) for a in euler)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return mul(mul(ry, rx), rz)


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def transpose(a):
    return [[a[j][i] for j in range(3)] for i in range(3)]


def euler_of(r):
    x = math.degrees(math.asin(max(-1.0, min(1.0, -r[1][2]))))
    y = math.degrees(math.atan2(r[0][2], r[2][2]))
    z = math.degrees(math.atan2(r[1][0], r[1][1]))
    return [round(a % 360.0, 3) for a in (x, y, z)]


# The sleeper's hands and head at rest (lying on his back, head toward +Z).
HAND_REST = rot([270, 180, 0])
HEAD_REST = rot([270, 268, 272])
# An item held upright in the hand: its world rotation at rest is none.
UPRIGHT_IN_HAND = euler_of(transpose(HAND_REST))
# Past the fingertips and a little above the palm, in the hand's frame.
HELD_AT = [0.0, -0.13, 0.07]


def marker(name, bone, position=HELD_AT, euler=UPRIGHT_IN_HAND):
    """A pose marker riding on a bone (its pose is relative to the bone)."""
    return {"name": name, "position": list(position), "euler": list(euler),
            "components": [{"type": "BoneMarker", "bone": ref(bone)}]}


def room(floor_color=CREAM, rug_color=RUG, floor_body=(8, 0.2, 14)):
    return [
        {"name": "Floor", "tag": "Ground", "position": [0, -0.1, 0],
         "components": [{"type": "BoxCollider", "size": list(floor_body)}],
         # The drawn floor reaches past the frame's edges on any screen shape; the body stays the room's.
         "children": [mesh("Mesh", "Box", floor_color, scale=(30, 0.2, 24))]},
        {"name": "Rug", "position": [0, 0.005, -0.3], "children": [mesh("Mesh", "Box", rug_color, scale=(2.4, 0.01, 3.0))]},
    ]


def sleeper(position=(0, 0, -0.6), overrides=None):
    node = {"template": "templates/sleeper.json", "name": "Character", "position": list(position)}
    if overrides:
        node["overrides"] = overrides
    return node


def level(name, children, hint):
    # Last, so that adding the play area's invisible edges left every other
    # object where it was in the level's order.
    edges = {"template": "templates/room/edges.json", "name": "Edges"}
    return {"name": name, "children": children + [edges], "components": [{"type": "GoalHint", "text": hint}]}


def world_bar(name, position, value, maximum, width=200):
    return {"template": "templates/props/world_bar.json", "name": name, "position": list(position),
            "components": [{"type": "Slider", "minValue": 0, "maxValue": maximum, "value": value}]}


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(HEADER)
        json.dump(data, f, indent=1)
        f.write("\n")


# ----------------------------------------------------------------- templates

def templates():
    # A drop is a short fall of water particles, not a body: two dozen of them
    # cost next to nothing once they have played, and they never roll about.
    write("templates/props/water_drop.json", {
        "name": "Water Drop", "euler": [90, 0, 0],
        "components": [{"type": "ParticleEffect", "count": 3, "lifetime": 0.6, "speed": 0.6, "size": 0.045,
                        "color": WATER, "gravityModifier": 1.0, "spread": 20}]})
    write("templates/props/world_bar.json", {
        "name": "Bar",
        "components": [
            {"type": "Canvas", "renderMode": "WorldSpace", "pixelsPerUnit": 200},
            {"type": "UiRect", "sizeDelta": [160, 28]},
            {"type": "Image", "color": [0.25, 0.25, 0.32, 0.85], "raycastTarget": False},
            {"type": "LookAtConstraint", "useUpVector": True},
            {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1, "fillRect": ref("Fill", "UiRect")},
            # An emptied bar means nothing under the result card.
            {"type": "LeavesOnOutcome"}],
        "children": [{"name": "Fill", "components": [
            {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-6, -6]},
            {"type": "Image", "color": [1.0, 0.55, 0.45, 1], "raycastTarget": False}]}]})
    write("templates/props/burst.json", {
        "name": "Burst", "euler": [270, 0, 0],
        "components": [{"type": "ParticleEffect", "count": 24, "lifetime": 0.7, "speed": 2.0, "size": 0.07,
                        "color": [1.0, 0.55, 0.65, 1], "gravityModifier": 0.3, "spread": 180}]})
    write("templates/props/dust.json", {
        "name": "Dust", "euler": [270, 0, 0],
        "components": [{"type": "ParticleEffect", "count": 14, "lifetime": 0.8, "speed": 0.8, "size": 0.09,
                        "color": [0.85, 0.8, 0.72, 0.9], "gravityModifier": 0.1, "spread": 80}]})
    write("templates/props/meal.json", {
        "name": "Portion", "tag": "Meal",
        "components": [{"type": "RigidBody", "mass": 0.05, "drag": 0.3, "angularDrag": 4.0},
                       {"type": "BoxCollider", "size": [0.07, 0.04, 0.07]}],
        "children": [mesh("Mesh", "Sphere", YELLOW, scale=(0.07, 0.05, 0.07))]})


# -------------------------------------------------------------------- levels

def hand_markers(prefix="Grip", position=HELD_AT, euler=UPRIGHT_IN_HAND):
    return [marker(prefix + " R", R_HAND, position, euler), marker(prefix + " L", L_HAND, position, euler)]


def two_hands(prefix="Grip"):
    return {"rHand": ref(R_HAND), "rHandReferancePoint": ref(prefix + " R"),
            "lHand": ref(L_HAND), "lHandReferancePoint": ref(prefix + " L")}


def item(name, position, size, component, visuals, center_y=None, scale=None, euler=None, look_scale=None):
    """A hand-held item: its trigger (left out of the finger's raycast), which the
    game grows into a column up to the lifted hand (PickUpColumn), and its look
    (`look_scale` enlarges a small item's look, not its trigger)."""
    if look_scale:
        visuals = [{"name": "Look", "scale": look_scale, "children": visuals}]
    node = {"name": name, "layer": IGNORE_RAYCAST, "position": list(position),
            "components": [trigger_box(size, (0, center_y if center_y is not None else size[1] / 2 - 0.05, 0)), component,
                           {"type": "PickUpColumn"}],
            "children": visuals}
    if scale:
        node["scale"] = scale
    if euler:
        node["euler"] = list(euler)
    return node


def fire_level():
    bucket = item("Bucket", (-0.75, 0, -0.95), (0.34, 0.9, 0.34), dict(
        {"type": "Bucket"}, **two_hands(),
        waterParticle=ref("Water Drop"), maxMarticleCount=24, waterSpawnPoint=ref("Bucket/Spout"), spread=0.12,
        emoji=EMOJI, flame=ref("Fireplace/Flame"), smoke=ref("Fireplace/Smoke")), [
        mesh("Pail", "Cylinder", RED, (0, 0.13, 0), (0.3, 0.26, 0.3)),
        mesh("Rim", "Cylinder", [0.95, 0.95, 0.95, 1], (0, 0.265, 0), (0.32, 0.02, 0.32)),
        mesh("Water", "Cylinder", [0.45, 0.78, 1.0, 1], (0, 0.27, 0), (0.26, 0.02, 0.26)),
        mesh("Handle", "Box", [0.95, 0.95, 0.95, 1], (0, 0.36, 0), (0.3, 0.02, 0.02)),
        mesh("Handle L", "Box", [0.95, 0.95, 0.95, 1], (-0.15, 0.31, 0), (0.02, 0.1, 0.02)),
        mesh("Handle R", "Box", [0.95, 0.95, 0.95, 1], (0.15, 0.31, 0), (0.02, 0.1, 0.02)),
        {"name": "Spout", "position": [0, 0.32, 0]}])
    fireplace = {"name": "Fireplace", "tag": "Fire", "layer": IGNORE_RAYCAST, "position": [0.75, 0, 0.5],
                 "components": [trigger_box((0.6, 1.2, 0.6), (0, 0.5, 0))],
                 "children": [
                     mesh("Hearth", "Box", GREY, (0, 0.02, 0), (0.7, 0.04, 0.7)),
                     mesh("Log", "Cylinder", DARK_WOOD, (0, 0.07, 0), (0.08, 0.45, 0.08), euler=(90, 30, 0)),
                     mesh("Log", "Cylinder", BROWN, (0, 0.09, 0), (0.08, 0.45, 0.08), euler=(90, -30, 0)),
                     {"name": "Flame", "position": [0, 0.1, 0], "children": [
                         mesh("Outer", "Sphere", ORANGE, (0, 0.1, 0), (0.26, 0.32, 0.26)),
                         mesh("Inner", "Sphere", YELLOW, (0, 0.1, 0), (0.14, 0.2, 0.14)),
                         {"name": "Sparks", "euler": [270, 0, 0], "components": [
                             {"type": "ParticleEffect", "count": 10, "lifetime": 0.7, "speed": 0.6, "size": 0.06,
                              "color": [1.0, 0.7, 0.25, 1], "gravityModifier": -0.2, "spread": 25, "loop": True}]},
                         {"name": "Glow", "position": [0, 0.4, 0], "components": [
                             {"type": "Light", "lightType": "Point", "intensity": 2.5, "range": 3.0,
                              "color": [1.0, 0.7, 0.4, 1]}]}]},
                     {"name": "Smoke", "active": False, "position": [0, 0.15, 0], "euler": [270, 0, 0], "components": [
                         {"type": "ParticleEffect", "count": 14, "lifetime": 1.5, "speed": 0.5, "size": 0.14,
                          "color": [0.75, 0.75, 0.78, 0.8], "gravityModifier": -0.05, "spread": 20, "loop": True}]}]}
    moon = {"name": "Moonlight", "position": [-0.5, 2.5, -0.5], "components": [
        {"type": "Light", "lightType": "Point", "intensity": 0.8, "range": 6.0, "color": [0.6, 0.7, 1.0, 1]}]}
    drop = {"template": "templates/props/water_drop.json", "name": "Water Drop", "active": False}
    return level("Fire", room() + [sleeper(), fireplace, bucket, drop, moon] + hand_markers(),
                 "Pour the bucket on the fire")


def glass_level():
    s = 1.5  # the world-pose snap sets the item's scale to 1.5: authored at it, it does not jump
    glass = item("Glass", (-0.7, 0, -0.8), (0.3 / s, 0.8 / s, 0.3 / s), {
        "type": "Glass", "hand": ref(R_HAND), "referancePoint": ref("Grip R"),
        "waterParticle": ref("Water Drop"), "maxMarticleCount": 14, "waterSpawnPoint": ref("Glass/Rim"),
        "spread": 0.06, "emoji": EMOJI}, [
        mesh("Cup", "Cylinder", [0.85, 0.93, 1.0, 1], (0, 0.07, 0), (0.09, 0.14, 0.09)),
        mesh("Water", "Cylinder", WATER, (0, 0.06, 0), (0.075, 0.1, 0.075)),
        {"name": "Rim", "position": [0, 0.18, 0]}], scale=s)
    table = {"name": "Side Table", "position": [-0.7, 0, -0.8], "children": [
        mesh("Top", "Cylinder", WOOD, (0, -0.005, 0), (0.36, 0.01, 0.36))]}
    drop = {"template": "templates/props/water_drop.json", "name": "Water Drop", "active": False}
    # Held by the rim, tipped a little toward the fingers, so it pours where the hand is.
    grips = [marker("Grip R", R_HAND, (0, -0.1, -0.12), UPRIGHT_IN_HAND)]
    sun = {"name": "Sun Patch", "position": [0.2, 0.006, 0.5], "children": [
        mesh("Mesh", "Box", [1.0, 0.92, 0.6, 1], scale=(1.0, 0.01, 0.8))]}
    return level("Glass", room() + [sun, sleeper(), table, glass, drop] + grips, "Pour the water on his head")


def glasses_level():
    s = 1.5
    frame = [0.25, 0.2, 0.3, 1]
    lens = [0.7, 0.85, 1.0, 1]
    glasses = item("Glasses", (-0.75, 0.02, -0.7), (0.25 / s, 0.6 / s, 0.25 / s), {
        "type": "Glasses", "hand": ref(R_HAND), "head": ref(HEAD), "handReferancePoint": ref("Grip R"),
        "headReferancePoint": ref("Nose"), "emoji": EMOJI}, [
        mesh("Rim L", "Cylinder", frame, (-0.035, 0.0, 0), (0.062, 0.004, 0.062)),
        mesh("Rim R", "Cylinder", frame, (0.035, 0.0, 0), (0.062, 0.004, 0.062)),
        mesh("Lens L", "Cylinder", lens, (-0.035, 0.002, 0), (0.052, 0.004, 0.052)),
        mesh("Lens R", "Cylinder", lens, (0.035, 0.002, 0), (0.052, 0.004, 0.052)),
        mesh("Bridge", "Box", frame, (0, 0.0, 0.01), (0.02, 0.006, 0.006)),
        mesh("Arm L", "Box", frame, (-0.066, 0.0, -0.045), (0.006, 0.006, 0.09)),
        mesh("Arm R", "Box", frame, (0.066, 0.0, -0.045), (0.006, 0.006, 0.09))], center_y=0.15, scale=s)
    nightstand = {"name": "Nightstand", "position": [-0.75, 0, -0.7], "components": [],
                  "children": [mesh("Top", "Box", WOOD, (0, 0.005, 0), (0.36, 0.01, 0.3))]}
    # On the face: in front of the eyes, lenses facing the way the face does.
    # Lenses face the way the face does (the head's +Z); in the hand they face up.
    nose = marker("Nose", HEAD, (0, 0.015, 0.115), (90, 0, 0))
    grip = marker("Grip R", R_HAND, HELD_AT, (90, 0, 0))
    book = {"name": "Book", "position": [0.7, 0.02, 0.2], "euler": [0, 20, 0], "children": [
        mesh("Cover", "Box", [0.55, 0.7, 0.9, 1], scale=(0.3, 0.04, 0.4)),
        mesh("Pages", "Box", WHITE, (0.01, 0.0, 0), (0.28, 0.042, 0.38))]}
    return level("Glasses", room() + [sleeper(), nightstand, glasses, book, nose, grip], "Put his glasses on")


def handcuff_level():
    key = item("Key", (-0.75, 0, -0.7), (0.3, 0.8, 0.3), {
        "type": "Key", "hand": ref(R_HAND), "emoji": EMOJI, "referancePoint": ref("Key Grip"),
        "fixedJoint": ref("Chain", "FixedJoint")}, [
        mesh("Bow", "Cylinder", YELLOW, (0, 0.02, 0.05), (0.07, 0.015, 0.07)),
        mesh("Shaft", "Box", YELLOW, (0, 0.02, -0.03), (0.02, 0.015, 0.12)),
        mesh("Bit", "Box", YELLOW, (0.02, 0.02, -0.08), (0.03, 0.015, 0.02))], look_scale=2.0)
    # Around the left hand, chained to the bed post beside it. Its trigger
    # covers the ring and the wrist in it with a fair margin and no higher:
    # the carried key's reach brings what is drawn over it down to the floor.
    cuff = {"name": "Handcuff", "layer": IGNORE_RAYCAST, "position": [0.235, 0.05, -0.86],
            "components": [trigger_box((0.24, 0.24, 0.26), (0, 0.1, 0.04)),
                           {"type": "Handcuff", "joint": ref("Chain"), "hand": ref(L_HAND, "RigidBody")}],
            "children": [mesh("Ring", "Cylinder", [0.45, 0.47, 0.52, 1], (0, 0.06, 0.06), (0.16, 0.04, 0.16)),
                         mesh("Hole", "Cylinder", [0.82, 0.9, 0.98, 1], (0, 0.065, 0.06), (0.1, 0.04, 0.1))]}
    chain = {"name": "Chain", "active": False, "position": [0.235, 0.05, -0.86],
             "components": [{"type": "RigidBody", "isKinematic": True},
                            {"type": "FixedJoint", "connectedBody": ref(L_HAND, "RigidBody")}],
             "children": [mesh("Link", "Cylinder", GREY, (0.08 + 0.07 * i, 0.02, 0), (0.05, 0.015, 0.05))
                          for i in range(5)]}
    post = {"name": "Bed Post", "position": [0.7, 0, -0.86], "components": [{"type": "BoxCollider", "size": [0.12, 0.6, 0.12], "center": [0, 0.3, 0]}],
            "children": [mesh("Mesh", "Box", DARK_WOOD, (0, 0.3, 0), (0.12, 0.6, 0.12)),
                         mesh("Knob", "Sphere", WOOD, (0, 0.62, 0), (0.16, 0.16, 0.16))]}
    grips = [marker("Key Grip", R_HAND, HELD_AT, UPRIGHT_IN_HAND)]
    return level("Handcuff", room() + [sleeper(), post, cuff, chain, key] + grips, "Bring the key to the handcuff")


def snoring_dog(position, zzz=True):
    return {"name": "Dog", "position": list(position), "euler": [0, 200, 0], "children": [
        mesh("Body", "Capsule", [0.85, 0.7, 0.5, 1], (0, 0.12, 0), (0.22, 0.2, 0.4), euler=(90, 0, 0)),
        mesh("Head", "Sphere", [0.85, 0.7, 0.5, 1], (0, 0.15, 0.24), (0.18, 0.16, 0.18)),
        mesh("Snout", "Sphere", [0.55, 0.42, 0.3, 1], (0, 0.13, 0.32), (0.08, 0.07, 0.08)),
        mesh("Ear L", "Sphere", [0.55, 0.42, 0.3, 1], (-0.08, 0.2, 0.22), (0.06, 0.03, 0.1)),
        mesh("Ear R", "Sphere", [0.55, 0.42, 0.3, 1], (0.08, 0.2, 0.22), (0.06, 0.03, 0.1))]}


def zzz_label(name, position, text="Zzz", color=(0.16, 0.2, 0.5, 1), active=True):
    return {"name": name, "active": active, "position": list(position), "components": [
        {"type": "Canvas", "renderMode": "WorldSpace", "pixelsPerUnit": 200},
        {"type": "UiRect", "sizeDelta": [160, 80]},
        {"type": "LookAtConstraint", "useUpVector": True}],
        "children": [{"name": "Text", "components": [
            {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "TextLabel", "text": text, "fontSize": 60, "color": list(color), "alignment": "Center"}]}]}


def balloon_level():
    knife = item("Knife", (-0.75, 0, -0.75), (0.3, 0.8, 0.3), {
        "type": "Knife", "hand": ref(R_HAND), "referancePoint": ref("Knife Grip"),
        "snoringText": ref("Zzz"), "emoji": ref("Startled"), "popParticle": ref("Burst"),
        "emji": EMOJI, "keepObject": False}, [
        mesh("Handle", "Box", DARK_WOOD, (0, 0.02, 0.06), (0.03, 0.03, 0.1)),
        mesh("Blade", "Box", METAL, (0, 0.02, -0.06), (0.02, 0.008, 0.14))], look_scale=2.0)
    balloon = {"name": "Baloon", "layer": IGNORE_RAYCAST, "position": [0.7, 0.45, 0.3],
               "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.22}],
               "children": [mesh("Skin", "Sphere", RED, scale=(0.3, 0.36, 0.3)),
                            mesh("Knot", "Sphere", RED, (0, -0.19, 0), (0.04, 0.04, 0.04)),
                            mesh("String", "Cylinder", GREY, (0, -0.4, 0), (0.008, 0.4, 0.008))]}
    burst = {"template": "templates/props/burst.json", "name": "Burst", "active": False}
    dog = snoring_dog((0.7, 0, 0.9))
    return level("Balloon", room() + [sleeper(), dog, balloon, knife, burst,
                                      zzz_label("Zzz", (0.7, 0.5, 1.2)),
                                      zzz_label("Startled", (0.7, 0.5, 1.2), "!", (0.45, 0.06, 0.05, 1), active=False),
                                      marker("Knife Grip", R_HAND, HELD_AT, UPRIGHT_IN_HAND)],
                 "Pop the balloon with the knife")


def pizza_level():
    s = 1.5
    pizza = item("Pizza", (-0.7, 0.02, -0.75), (0.3 / s, 0.7 / s, 0.3 / s), dict(
        {"type": "Pizza", "head": ref(HEAD)}, **{
            "rHand": ref(R_HAND), "rHandReferancePoint": ref("Grip R"),
            "lHand": ref(L_HAND), "lHandReferancePoint": ref("Grip L"), "emoji": EMOJI}), [
        mesh("Slice", "Box", YELLOW, (0, 0.005, 0), (0.12, 0.01, 0.16), euler=(0, 0, 0)),
        mesh("Crust", "Box", [0.85, 0.6, 0.35, 1], (0, 0.01, 0.08), (0.13, 0.02, 0.025)),
        mesh("Pepperoni", "Cylinder", RED, (0.02, 0.012, 0.02), (0.035, 0.004, 0.035)),
        mesh("Pepperoni", "Cylinder", RED, (-0.025, 0.012, -0.03), (0.035, 0.004, 0.035))], center_y=0.15, scale=s)
    plate = {"name": "Plate", "position": [-0.7, 0, -0.75], "children": [
        mesh("Mesh", "Cylinder", WHITE, (0, 0.008, 0), (0.3, 0.016, 0.3))]}
    box = {"name": "Pizza Box", "position": [0.75, 0, 0.1], "euler": [0, 15, 0], "children": [
        mesh("Mesh", "Box", [0.9, 0.78, 0.6, 1], (0, 0.03, 0), (0.45, 0.06, 0.45)),
        mesh("Label", "Box", RED, (0, 0.062, 0), (0.2, 0.004, 0.1))]}
    return level("Pizza", room() + [sleeper(), plate, pizza, box] + hand_markers("Grip", HELD_AT, (0, 0, 0)),
                 "Feed him the pizza")


def tape_level():
    tape = item("Tape", (-0.75, 0, -0.8), (0.3, 0.8, 0.3), dict(
        {"type": "Tape"}, **two_hands(), particle=ref("Floorboards/Draught"), emoji=EMOJI, crossTape=ref("Floorboards/Cross Tape")), [
        mesh("Roll", "Cylinder", [0.8, 0.75, 0.6, 1], (0, 0.03, 0), (0.12, 0.05, 0.12)),
        mesh("Core", "Cylinder", [0.55, 0.45, 0.35, 1], (0, 0.031, 0), (0.06, 0.052, 0.06))], look_scale=1.5)
    # A hole in the floorboards, seen from above; the cold comes up through it.
    wall = {"name": "Floorboards", "position": [0.55, 0, 0.9], "children": [
        mesh("Boards", "Box", WOOD, (0, 0.006, 0), (0.9, 0.012, 0.7)),
        {"name": "Hole", "layer": IGNORE_RAYCAST, "position": [0, 0.0, 0],
         "components": [trigger_box((0.4, 0.8, 0.4), (0, 0.35, 0))],
         "children": [mesh("Dark", "Cylinder", [0.15, 0.12, 0.14, 1], (0, 0.013, 0), (0.26, 0.004, 0.2))]},
        {"name": "Draught", "position": [0, 0.02, 0], "euler": [270, 0, 0], "components": [
            {"type": "ParticleEffect", "count": 12, "lifetime": 0.9, "speed": 0.5, "size": 0.05,
             "color": [0.85, 0.93, 1.0, 0.9], "spread": 25, "loop": True}]},
        {"name": "Cross Tape", "active": False, "position": [0, 0.018, 0], "children": [
            mesh("Strip", "Box", [0.85, 0.8, 0.62, 1], scale=(0.36, 0.004, 0.07), euler=(0, 40, 0)),
            mesh("Strip", "Box", [0.85, 0.8, 0.62, 1], scale=(0.36, 0.004, 0.07), euler=(0, -40, 0))]}]}
    return level("Tape", room() + [sleeper(), wall, tape] + hand_markers(), "Tape over the cold hole")


def collar_level():
    key = item("Collar Key", (-0.75, 0, -0.8), (0.3, 0.8, 0.3), dict(
        {"type": "Collar"}, **two_hands(), emoji=EMOJI, animator=ref("Dog", "Animator")), [
        mesh("Bow", "Cylinder", YELLOW, (0, 0.02, 0.05), (0.07, 0.015, 0.07)),
        mesh("Shaft", "Box", YELLOW, (0, 0.02, -0.03), (0.02, 0.015, 0.12))], look_scale=2.0)
    # Facing the bottom of the screen: let go, it trots off that way.
    dog = snoring_dog((0.75, 0, 0.6))
    dog["euler"] = [0, 180, 0]
    dog["components"] = [{"type": "Animator", "controller": "animations/dog_release.json"}]
    collar = {"name": "Dog Collar", "tag": "Collar", "position": [0.75, 0.16, 0.38],
              "components": [{"type": "RigidBody", "isKinematic": True, "useGravity": False, "mass": 0.1},
                             {"type": "BoxCollider", "size": [0.22, 0.08, 0.08]}],
              "children": [mesh("Band", "Box", RED, scale=(0.22, 0.06, 0.06)),
                           mesh("Tag", "Cylinder", YELLOW, (0, -0.05, -0.03), (0.05, 0.01, 0.05), euler=(90, 0, 0))]}
    leash = {"name": "Leash Post", "position": [0.75, 0, 1.3], "children": [
        mesh("Post", "Cylinder", DARK_WOOD, (0, 0.25, 0), (0.08, 0.5, 0.08)),
        mesh("Leash", "Box", RED, (0, 0.15, -0.45), (0.02, 0.02, 0.85))]}
    return level("Collar", room() + [sleeper(), leash, dog, collar, key] + hand_markers(),
                 "Unlock the dog's collar")


def jail_level():
    hammer = item("Hammer", (-0.75, 0, -0.8), (0.25, 0.8, 0.25), dict(
        {"type": "Hammer"}, **two_hands("Hammer Grip"), dustReferancePoint=ref("Hammer/Head")), [
        mesh("Shaft", "Box", WOOD, (0, 0.02, 0.0), (0.03, 0.03, 0.26)),
        {"name": "Head", "position": [0, 0.03, -0.14], "children": [
            mesh("Iron", "Box", GREY, scale=(0.12, 0.05, 0.05))]}])
    bars = [mesh("Bar", "Cylinder", GREY, (-0.5 + 0.125 * i, 0.35, 0), (0.03, 0.7, 0.03)) for i in range(9)]
    jail = {"name": "Jail", "layer": IGNORE_RAYCAST, "position": [0.2, 0, 0.75],
            "components": [trigger_box((1.2, 0.9, 0.3), (0, 0.4, 0)),
                           {"type": "Jail", "amount": 3, "shatteredWall": ref("Broken Wall"), "hammer": ref("Hammer"),
                            "slider": ref("Jail Bar", "Slider"), "dust": ref("Dust")}],
            "children": [mesh("Wall", "Box", BRICK, (0, 0.35, 0.05), (1.2, 0.7, 0.08))] + bars}
    broken = {"name": "Broken Wall", "active": False, "position": [0.2, 0, 0.75], "children": [
        mesh("Chunk", "Box", BRICK, (-0.45 + 0.3 * i, 0.05, 0.05 + 0.08 * (i % 2)), (0.2, 0.1, 0.12), euler=(0, 25 * i, 0))
        for i in range(4)]}
    dust = {"template": "templates/props/dust.json", "name": "Dust", "active": False}
    return level("Jail", room() + [sleeper(), jail, broken, world_bar("Jail Bar", (0.2, 0.9, 0.75), 3, 3), hammer, dust]
                 + hand_markers("Hammer Grip"), "Hammer the wall down")


def pot_level():
    box = item("Meal Box", (-0.75, 0, -0.8), (0.3, 0.8, 0.3), dict(
        {"type": "MealBox"}, **two_hands(), pot=ref("Pot", "Pot"), referancePoint=ref("Meal Box/Spout"),
        mealPrefab=ref("Portion")), [
        mesh("Box", "Box", [0.95, 0.55, 0.35, 1], (0, 0.1, 0), (0.16, 0.2, 0.08)),
        mesh("Label", "Box", YELLOW, (0, 0.12, 0.041), (0.1, 0.08, 0.002)),
        {"name": "Spout", "position": [0, -0.06, 0]}])
    wall = 0.03
    pot = {"name": "Pot", "position": [0.7, 0, 0.5],
           "components": [
               {"type": "BoxCollider", "size": [0.44, 0.04, 0.44], "center": [0, 0.02, 0]},
               {"type": "BoxCollider", "size": [0.44, 0.24, wall], "center": [0, 0.12, 0.22]},
               {"type": "BoxCollider", "size": [0.44, 0.24, wall], "center": [0, 0.12, -0.22]},
               {"type": "BoxCollider", "size": [wall, 0.24, 0.44], "center": [0.22, 0.12, 0]},
               {"type": "BoxCollider", "size": [wall, 0.24, 0.44], "center": [-0.22, 0.12, 0]},
               {"type": "Pot", "amount": 6, "mealBox": ref("Meal Box", "MealBox"), "emoji": EMOJI}],
           "children": [mesh("Bottom", "Cylinder", [0.35, 0.35, 0.4, 1], (0, 0.02, 0), (0.46, 0.04, 0.46)),
                        mesh("Side", "Cylinder", [0.5, 0.5, 0.58, 1], (0, 0.12, 0), (0.48, 0.24, 0.48)),
                        mesh("Inside", "Cylinder", [0.25, 0.22, 0.2, 1], (0, 0.235, 0), (0.42, 0.012, 0.42))]}
    zone = {"name": "Over The Pot", "tag": "DropZone", "layer": IGNORE_RAYCAST, "position": [0.7, 0.55, 0.5],
            "components": [trigger_box((0.3, 0.7, 0.3))]}
    portion = {"template": "templates/props/meal.json", "name": "Portion", "active": False}
    # A meal portion flung over the play area's edges lands on the drawn
    # floor, as wide as the room kit's slab, instead of falling for ever.
    return level("Pot", room(floor_body=(24, 0.2, 20)) + [sleeper(), pot, zone, box, portion] + hand_markers(), "Fill the pot with meals")


def safe_level():
    bills = []
    for i in range(3):
        bills.append({"name": "Bill %d" % (i + 1), "tag": "Money", "layer": IGNORE_RAYCAST,
                      "position": [-0.8, 0.02 + 0.012 * i, -0.95 + 0.22 * i], "euler": [0, 10 * i, 0],
                      "components": [trigger_box((0.2, 0.9, 0.14), (0, 0.4, 0)), {"type": "MoneyInfo"}],
                      "children": [mesh("Paper", "Box", GREEN, scale=(0.16, 0.01, 0.08)),
                                   mesh("Mark", "Cylinder", [0.3, 0.6, 0.35, 1], (0, 0.006, 0), (0.04, 0.002, 0.04))]})
    holders = []
    for side, bone in (("R", R_HAND), ("L", L_HAND)):
        holders.append({"name": "Bill Holder " + side, "layer": IGNORE_RAYCAST, "position": HELD_AT, "euler": UPRIGHT_IN_HAND,
                        "components": [{"type": "BoneMarker", "bone": ref(bone)},
                                       {"type": "BoxCollider", "isTrigger": True, "size": [0.14, 0.14, 0.14]},
                                       {"type": "Money", "referancePoint": ref("Bill Slot")}]})
    safe = {"name": "Safe", "layer": IGNORE_RAYCAST, "position": [0.7, 0, 0.6],
            "components": [trigger_box((0.6, 1.0, 0.6), (0, 0.4, 0)),
                           {"type": "Safe", "moneyPositions": [ref("Safe/Slot %d" % (i + 1)) for i in range(3)],
                            "index": 0, "emoji": EMOJI, "slider": ref("Safe Bar", "Slider"), "door": ref("Safe/Door"),
                            "closeSpeed": 5}],
            "children": [mesh("Body", "Box", [0.45, 0.5, 0.6, 1], (0, 0.22, 0.05), (0.44, 0.44, 0.36)),
                         mesh("Inside", "Box", [0.2, 0.2, 0.25, 1], (0, 0.44, 0.05), (0.36, 0.005, 0.28))]
            + [{"name": "Slot %d" % (i + 1), "position": [0, 0.45 + 0.012 * i, 0.05], "euler": [0, 15 * i, 0]} for i in range(3)]
            + [{"name": "Door", "position": [-0.22, 0.22, -0.13], "euler": [0, 110, 0], "children": [
                mesh("Panel", "Box", [0.55, 0.6, 0.7, 1], (0.22, 0, 0), (0.44, 0.44, 0.04)),
                mesh("Dial", "Cylinder", YELLOW, (0.22, 0, -0.03), (0.1, 0.02, 0.1), euler=(90, 0, 0))]}]}
    # Where a held bill sits in the holder (its pose relative to the holder).
    slot = {"name": "Bill Slot", "position": [0, 0, 0], "euler": [0, 0, 0]}
    return level("Safe", room() + [sleeper(), safe, world_bar("Safe Bar", (0.7, 0.9, 0.6), 0, 3), slot] + bills + holders,
                 "Put the money in the safe")


LEVELS = {
    "fire": fire_level, "glass": glass_level, "glasses": glasses_level, "handcuff": handcuff_level,
    "knife": balloon_level, "pizza": pizza_level, "tape": tape_level,
    "collar": collar_level, "jail": jail_level, "pot": pot_level, "safe": safe_level,
}


def main():
    templates()
    with open(os.path.join(ROOT, "animations", "dog_release.json"), "w") as f:
        json.dump({"defaultState": "Sit", "states": [
            {"name": "Sit", "clip": {"length": 1.0, "loop": True, "tracks": []}},
            {"name": "Trot", "clip": {"length": 0.3, "loop": True, "tracks": [
                {"property": "position", "path": "Body", "keys": [
                    {"time": 0, "value": [0, 0.12, 0]}, {"time": 0.15, "value": [0, 0.17, 0]},
                    {"time": 0.3, "value": [0, 0.12, 0]}]}]}}],
            "transitions": [{"from": "Any", "to": "Trot", "trigger": "Release"}]}, f, indent=1)
        f.write("\n")
    for stem, make in LEVELS.items():
        write("levels/%s.json" % stem, make())


if __name__ == "__main__":
    main()
