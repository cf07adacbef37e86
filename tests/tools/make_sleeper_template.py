#!/usr/bin/env python3
"""Writes content/templates/sleeper.json and sleeper_bar.json, the character.

Both are the same ragdoll with its reaction bubble (templates/bubble.json, or
bubble_bar.json with the bar standing in for the face until the outcome).

Run from the repository root: python3 tests/tools/make_sleeper_template.py
The ragdoll is described here in a standing frame (metres; X to the
character's right, Y up, Z forward) and laid on its back by the Hips' rotation
(Euler [270, 180, 0]: face up, head toward +Z, the top of the screen under the
game's camera, which looks straight down with +Z up). Every bone's origin is its centre
of mass, so each joint's anchor sits at the bone end it shares with its parent.
Each bone's depth offset puts its back on the floor, so the lying template
starts at rest. tests/game/character/FeelTests.cpp checks the tuning: after
any change here, rerun the script and that suite.
"""
import json
import os

# Pyjamas and skin.
TOP = [0.55, 0.70, 0.95, 1]
PANTS = [0.36, 0.50, 0.86, 1]
SKIN = [1.00, 0.82, 0.68, 1]
HAIR = [0.42, 0.27, 0.16, 1]
CAP = [0.85, 0.25, 0.30, 1]
WHITE = [0.97, 0.97, 0.95, 1]
DARK = [0.20, 0.14, 0.12, 1]

# Lying, the hips' back rests this high above the character's root.
BACK = 0.005
HIPS_HALF_DEPTH = 0.10


def depth(back):
    """Standing-frame z of a bone whose back is `back` behind its centre, so it rests on the floor."""
    return round(back - HIPS_HALF_DEPTH, 4)


def limb(radius, height):
    """A limb's collider: a square-section box as thick as the capsule drawn.

    Lying capsules roll about their length, and a ragdoll whose limbs keep
    rolling a little never falls asleep; a box settles on a face.
    """
    return {"type": "BoxCollider", "size": [2 * radius, height - radius, 2 * radius]}


def box(size):
    return {"type": "BoxCollider", "size": size}


def sphere(radius):
    return {"type": "SphereCollider", "radius": radius}


def mesh(kind, scale, colour, position=(0, 0, 0), euler=None, name="Mesh"):
    node = {"name": name, "position": list(position), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "mesh": kind, "color": colour}]}
    if euler:
        node["euler"] = list(euler)
    return node


def soft(size, colour, radius, position=(0, 0, 0), name="Mesh"):
    """A rounded box drawn at its real size (the engine's ShapeMesh): softer than a Box."""
    return {"name": name, "position": list(position),
            "components": [{"type": "MeshRenderer", "color": colour},
                           {"type": "ShapeMesh", "shape": "RoundedBox", "size": list(size), "radius": radius,
                            "segments": 3}]}


def group(name, position, children, active=True):
    node = {"name": name, "position": list(position), "children": children}
    if not active:
        node["active"] = False
    return node


def pompom():
    """The nightcap's tip stands out past the head's sphere: a collider of its own
    (part of the head's body) keeps it from sinking into the floor when he lies on his crown.

    Much smaller than drawn (9 mm against 3 cm): lying on his back the pompom's centre is
    just that high, so the head still rests on its own sphere and not on the pompom.
    """
    node = mesh("Sphere", (0.06, 0.06, 0.06), WHITE, (0, 0.17, -0.1), name="Pompom")
    node["components"].append(sphere(0.15))  # at the node's scale: 0.15 * 0.06 = 9 mm
    return node


# The face (SleeperFace switches it): asleep, two closed lids and a small
# round mouth; woken ("Woke up!"), white eyes with pupils that open from a
# slit, and a frown, as on the bubble's sad face. Head-local: +Y toward the
# crown, +Z out of the face.
FACE_CLOSED_EYES = group("EyesClosed", (0, 0.015, 0), [
    mesh("Box", (0.05, 0.008, 0.01), DARK, (-0.04, 0, 0.105), name="Eye"),
    mesh("Box", (0.05, 0.008, 0.01), DARK, (0.04, 0, 0.105), name="Eye")])
FACE_OPEN_EYES = group("EyesOpen", (0, 0.015, 0), [
    mesh("Sphere", (0.045, 0.05, 0.03), WHITE, (-0.04, 0, 0.097), name="EyeWhite"),
    mesh("Sphere", (0.045, 0.05, 0.03), WHITE, (0.04, 0, 0.097), name="EyeWhite"),
    mesh("Sphere", (0.022, 0.026, 0.012), DARK, (-0.04, -0.004, 0.11), name="Pupil"),
    mesh("Sphere", (0.022, 0.026, 0.012), DARK, (0.04, -0.004, 0.11), name="Pupil")], active=False)
FACE_FROWN = group("Frown", (0, -0.05, 0.1), [
    mesh("Box", (0.028, 0.007, 0.012), DARK, (-0.012, 0, 0), (0, 0, 22), name="Stroke"),
    mesh("Box", (0.028, 0.007, 0.012), DARK, (0.012, 0, 0), (0, 0, -22), name="Stroke")], active=False)


# name, parent, centre (standing frame), collider, mass, pivot (standing frame, shared with the
# parent), joint limits (axis, swingAxis, lowTwist, highTwist, swing1, swing2), visuals.
# Twist is the child's turn about `axis` relative to its parent, in degrees. Mostly the bend
# axis X: negative bends forward (forearms and thighs up when lying), positive backward
# (knees). Shoulders twist about Z instead, so the arm can be dragged out past 90 degrees
# sideways (positive raises it away from the body); their forward swing is then swing1.
# Swing1 (about `swingAxis`) is Bullet's middle Euler axis and stays below 90 degrees;
# swing2 turns the bone about its own length. Masses are light (5 kg in all) so the drag
# spring (50 N/m) lifts a hand well and tows the whole body; hands and feet are not much
# lighter than the forearms and shins so the chain does not stretch under a pull.
BONES = [
    ("Hips", None, (0, 0.95, 0), box([0.30, 0.18, 0.20]), 0.7, None, None,
     [soft((0.30, 0.18, 0.20), PANTS, 0.06)]),
    ("Spine", "Hips", (0, 1.20, 0), box([0.34, 0.32, 0.20]), 0.7, (0, 1.04, 0),
     ((1, 0, 0), (0, 0, 1), -25, 20, 12, 15),
     [soft((0.34, 0.32, 0.20), TOP, 0.07),
      mesh("Sphere", (0.045, 0.045, 0.015), WHITE, (0, 0.06, 0.1), name="Button"),
      mesh("Sphere", (0.045, 0.045, 0.015), WHITE, (0, -0.06, 0.1), name="Button")]),
    ("Head", "Spine", (0, 1.50, depth(0.11)), sphere(0.11), 0.4, (0, 1.37, 0),
     ((1, 0, 0), (0, 0, 1), -35, 35, 25, 45),
     [mesh("Sphere", (0.22, 0.22, 0.22), SKIN),
      mesh("Sphere", (0.23, 0.20, 0.21), HAIR, (0, 0.03, -0.02), name="Hair"),
      mesh("Capsule", (0.18, 0.08, 0.18), CAP, (0, 0.1, -0.03), (-25, 0, 0), name="Nightcap"),
      pompom(),
      FACE_CLOSED_EYES, FACE_OPEN_EYES,
      mesh("Sphere", (0.03, 0.02, 0.02), [0.75, 0.35, 0.35, 1], (0, -0.045, 0.1), name="Mouth"),
      FACE_FROWN]),
]

for side, x in (("R", 0.235), ("L", -0.235)):
    BONES += [
        ("UpperArm." + side, "Spine", (x, 1.18, depth(0.05)), limb(0.05, 0.32), 0.3, (x, 1.33, depth(0.05)),
         ((0, 0, 1 if side == "R" else -1), (1, 0, 0), -15, 110, 85, 35),
         [mesh("Capsule", (0.10, 0.16, 0.10), TOP)]),
        ("LowerArm." + side, "UpperArm." + side, (x, 0.89, depth(0.045)), limb(0.045, 0.30), 0.25,
         (x, 1.03, depth(0.045)),
         ((1, 0, 0), (0, 0, 1), -130, 8, 8, 35),
         [mesh("Capsule", (0.09, 0.15, 0.09), TOP),
          mesh("Capsule", (0.085, 0.04, 0.085), SKIN, (0, -0.12, 0), name="Wrist")]),
        ("Hand", "LowerArm." + side, (x, 0.69, depth(0.05)), box([0.09, 0.11, 0.10]), 0.2, (x, 0.75, depth(0.03)),
         ((1, 0, 0), (0, 0, 1), -70, 70, 35, 70),
         [mesh("Sphere", (0.09, 0.12, 0.08), SKIN),
          mesh("Capsule", (0.03, 0.03, 0.03), SKIN, (-0.055 if side == "R" else 0.055, 0.02, 0.01), (0, 0, 30),
               name="Thumb")]),
    ]
for side, x in (("R", 0.09), ("L", -0.09)):
    BONES += [
        ("UpperLeg." + side, "Hips", (x, 0.65, depth(0.07)), limb(0.07, 0.44), 0.45, (x, 0.86, depth(0.07)),
         ((1, 0, 0), (0, 0, 1), -80, 20, 35, 20),
         [mesh("Capsule", (0.14, 0.22, 0.14), PANTS)]),
        ("LowerLeg." + side, "UpperLeg." + side, (x, 0.26, depth(0.055)), limb(0.055, 0.42), 0.35,
         (x, 0.45, depth(0.055)),
         ((1, 0, 0), (0, 0, 1), -8, 130, 8, 10),
         [mesh("Capsule", (0.11, 0.21, 0.11), PANTS)]),
        ("Foot." + side, "LowerLeg." + side, (x, 0.04, depth(0.11)), box([0.09, 0.07, 0.22]), 0.2,
         (x, 0.08, depth(0.055)),
         ((1, 0, 0), (0, 0, 1), -40, 50, 25, 15),
         [soft((0.09, 0.07, 0.22), WHITE, 0.03)]),
    ]


def sub(a, b):
    return [round(a[i] - b[i], 4) for i in range(3)]


EMOJI = {
    "type": "Emoji",
    "sad": {"asset": "sprites/face_sad.png"},
    "sleep": {"asset": "sprites/face_sleep.png"},
    "sleepController": {"asset": "animations/face_sleep.json"},
    "sadController": {"asset": "animations/face_sad.json"},
    "canvasGroup": {"ref": "Bubble", "component": "FadeGroup"},
}
# Over the sleeper's head, toward the camera: the bubble turns to face it. It
# rides along with the head (a position constraint) at this world offset: up
# and toward the top of the screen, so it never covers the face.
BUBBLE_POSITION = [-0.3, 0.75, 0.85]
BUBBLE_OFFSET = [-0.3, 0.64, 0.3]


CONFETTI = {"name": "Confetti", "euler": [-90, 0, 0],  # its cone opens upwards
            "components": [{"type": "ParticleEffect", "count": 40, "lifetime": 1.2, "speed": 2.4, "size": 0.06,
                            "color": [1.0, 0.79, 0.29, 1], "gravityModifier": 0.45, "spread": 50,
                            "playOnAwake": False, "seed": 7}]}


# A soft puff where a dragged bone lands hard (GrabFeedback moves it there).
DUST = {"name": "LandingDust", "euler": [-90, 0, 0],
        "components": [{"type": "ParticleEffect", "count": 14, "lifetime": 0.6, "speed": 0.7, "size": 0.14,
                        "color": [0.93, 0.88, 0.8, 0.75], "gravityModifier": 0.15, "spread": 85,
                        "playOnAwake": False, "seed": 11}]}


def build(bar):
    nodes = {}
    centres = {}
    roots = []
    for name, parent, centre, collider, mass, pivot, limits, visuals in BONES:
        centres[name] = centre
        components = [
            {"type": "RigidBody", "mass": mass, "drag": 0.5, "angularDrag": 3.0},
            collider,
        ]
        if parent:
            axis, swing_axis, low, high, swing1, swing2 = limits
            components.append({
                "type": "RagdollJoint",
                "connectedBody": {"ref": path_of(parent), "component": "RigidBody"},
                "anchor": sub(pivot, centre),
                "axis": list(axis), "swingAxis": list(swing_axis),
                "lowTwistLimit": low, "highTwistLimit": high,
                "swing1Limit": swing1, "swing2Limit": swing2,
            })
        node = {"name": name, "tag": "Bone"}
        if parent:
            node["position"] = sub(centre, centres[parent])
        else:
            # Lying on its back: the hips' centre rests half their depth above the floor.
            node["position"] = [0, HIPS_HALF_DEPTH + BACK, 0]
            node["euler"] = [270, 180, 0]
        node["components"] = components
        node["children"] = list(visuals)
        nodes[name] = node
        if parent:
            nodes[parent]["children"].append(node)
        else:
            roots.append(node)
    emoji = dict(EMOJI)
    if bar:
        emoji["slider"] = {"ref": "Bubble/Bar"}
    bubble = {"template": "templates/bubble_bar.json" if bar else "templates/bubble.json", "name": "Bubble",
              "position": BUBBLE_POSITION,
              "components": [{"type": "PositionConstraint", "target": {"ref": path_of("Head")},
                              "offset": BUBBLE_OFFSET}]}
    return {
        "name": "Character",
        "components": [
            {"type": "PoseHandler"},
            {"type": "Assist"},
            emoji,
            {"type": "PoseDataCreator", "character": {"ref": ""}, "poseChecker": {"ref": "", "component": "PoseHandler"}},
            # Confetti over his head when his level is completed.
            {"type": "WinBurst", "burst": {"ref": "Confetti", "component": "ParticleEffect"},
             "anchor": {"ref": path_of("Head")}},
            # Eyes open and a frown when his level is failed.
            {"type": "SleeperFace", "closedEyes": {"ref": path_of("Head") + "/EyesClosed"},
             "openEyes": {"ref": path_of("Head") + "/EyesOpen"}, "calmMouth": {"ref": path_of("Head") + "/Mouth"},
             "sadMouth": {"ref": path_of("Head") + "/Frown"}},
            # The bubble agrees with the outcome when no prop chose its face.
            {"type": "OutcomeBubble"},
            # The held bone glows; a hard landing while dragged puffs dust.
            {"type": "GrabFeedback", "puff": {"ref": "LandingDust", "component": "ParticleEffect"}},
            # Arms dropped upright lie down instead of resting propped on the elbow.
            {"type": "RestPose", "bones": [{"ref": path_of(b), "component": "RigidBody"} for b in RELAXING]},
        ],
        "children": roots + [bubble, CONFETTI, DUST],
    }


PARENTS = {name: parent for name, parent, *_ in BONES}
RELAXING = ["UpperArm.R", "LowerArm.R", "UpperArm.L", "LowerArm.L"]


def path_of(name):
    parts = []
    while name:
        parts.append(name)
        name = PARENTS[name]
    return "/".join(reversed(parts))


def clean(value):
    if isinstance(value, float):
        r = round(value, 4)
        return int(r) if r == int(r) else r
    if isinstance(value, list):
        return [clean(v) for v in value]
    if isinstance(value, dict):
        return {k: clean(v) for k, v in value.items()}
    return value


def dump(value, indent=0):
    """JSON with anything short on one line, so a bone reads as a few lines."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= 110 or not isinstance(value, (list, dict)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        return "[\n" + ",\n".join(pad + dump(v, indent + 2) for v in value) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dump(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def main():
    for name, bar in (("sleeper", False), ("sleeper_bar", True)):
        out = os.path.join("content", "templates", name + ".json")
        with open(out, "w") as f:
            f.write("// Written by tests/tools/make_sleeper_template.py: change the numbers there and rerun.\n")
            f.write(dump(clean(build(bar))) + "\n")
        print("wrote", out)


if __name__ == "__main__":
    main()
