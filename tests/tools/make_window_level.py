#!/usr/bin/env python3
"""Writes content/levels/window.json, the "close the window" level.

The pane turns on a vertical hinge (a RagdollJoint whose twist is the swing and
whose swings are locked). Three things make it closable by a drag:
- The drag anchor follows the finger in a plane 0.6 above the grabbed body's
  origin and pulls only past 0.2 of slack, so the finger must push the pane
  well past shut. The pane's origin is on the hinge line at its bottom edge
  (not its centre), which keeps that plane low enough that a point behind the
  shut pane is still on screen.
- The window stands in a wall at the front of the room, not the room kit's
  back wall, which the camera shows only under the top bar.
- A latch stop on the frame meets the pane half a degree before shut: the
  pane rests there, inside the one degree that counts as shut, the contact
  starts the pane's watch, and the hinge's own limit (0.2 degree) keeps a hard
  push from swinging it past shut, where it would read as just under 360.
"""
import json, math, os

OPEN = 60.0                # degrees the pane stands open at the start
W, H, T = 0.8, 0.8, 0.03   # pane width, height, thickness
FX, FY, FZ = 0.6, 0.7, 1.25   # frame centre; the shut pane's back face is at FZ + T/2
WALL_Z = FZ + T / 2 + 0.1       # wall centre (0.2 thick, its front face flush with the shut pane)
STOP_ANGLE = 0.5           # degrees open at which the pane meets the latch stop

trim = [1.0, 0.97, 0.93, 1]
wall = [0.96, 0.90, 0.84, 1]
sage = [0.72, 0.80, 0.72, 1]
goal = [1.0, 0.79, 0.29, 1]
glass = [0.7, 0.85, 0.96, 1]
walnut = [0.66, 0.45, 0.25, 1]


def box(name, pos, size, color, radius=0.01, segments=2):
    return {"name": name, "position": [round(v, 4) for v in pos], "components": [
        {"type": "MeshRenderer", "color": color},
        {"type": "ShapeMesh", "shape": "RoundedBox", "size": [round(v, 4) for v in size],
         "radius": radius, "segments": segments}]}


def r(v):
    return [round(x, 4) for x in v]


# The opening in the wall, a little larger than the frame's outer edge.
ox0, ox1 = FX - W / 2 - 0.09, FX + W / 2 + 0.09
oy0, oy1 = FY - H / 2 - 0.09, FY + H / 2 + 0.09
WALL_X0, WALL_X1, WALL_TOP = -4.6, 4.6, 3.2
pieces = [  # name, x0, x1, y0, y1
    ("Left", WALL_X0, ox0, 0.0, WALL_TOP),
    ("Right", ox1, WALL_X1, 0.0, WALL_TOP),
    ("Below", ox0, ox1, 0.0, oy0),
    ("Above", ox0, ox1, oy1, WALL_TOP),
]
wall_children = []
wall_colliders = []
for name, x0, x1, y0, y1 in pieces:
    wall_children.append(box(name, [(x0 + x1) / 2, (y0 + y1) / 2, 0], [x1 - x0, y1 - y0, 0.2], wall, 0.0, 1))
    # Colliders only across the play area (the room kit's side walls stand at +-1.95).
    cx0, cx1 = max(x0, -1.95), min(x1, 1.95)
    if cx1 > cx0:
        wall_colliders.append({"type": "BoxCollider", "size": r([cx1 - cx0, y1 - y0, 0.2]),
                               "center": r([(cx0 + cx1) / 2, (y0 + y1) / 2, 0])})
wall_children += [
    box("Wainscot", [0, 0.45, -0.115], [9.2, 0.9, 0.03], sage),
    box("Rail", [0, 0.92, -0.13], [9.2, 0.05, 0.05], trim, 0.015),
    box("Skirting", [0, 0.06, -0.125], [9.2, 0.12, 0.05], trim, 0.015),
]
# The wainscot, rail and skirting run under the window too; the opening is cut
# out of them by splitting them at its edges.
split = []
for child in wall_children[-3:]:
    y = child["position"][1]
    h = child["components"][1]["size"][1]
    if y + h / 2 > oy0:  # crosses the opening: two pieces either side of it
        for side, x0, x1 in (("Left", WALL_X0 + 0.2, ox0), ("Right", ox1, WALL_X1 - 0.2)):
            c = json.loads(json.dumps(child))
            c["name"] = child["name"] + " " + side
            c["position"][0] = round((x0 + x1) / 2, 4)
            c["components"][1]["size"][0] = round(x1 - x0, 4)
            split.append(c)
    else:
        split.append(child)
wall_children = wall_children[:-3] + split

sin_stop = math.sin(math.radians(STOP_ANGLE))
stop_front = T / 2 - (W - 0.02) * sin_stop   # frame-local z of the stop's front face
pane = {
    # Origin on the hinge line at the pane's bottom edge: the drag plane is
    # set from the grabbed body's origin (see the module comment).
    "name": "Pane", "position": r([-W / 2, -H / 2, T / 2]), "euler": [0, OPEN, 0],
    "components": [
        {"type": "RigidBody", "mass": 0.6, "angularDrag": 2.0},
        {"type": "BoxCollider", "size": [W, H, T], "center": r([W / 2, H / 2, -T / 2])},
        {"type": "RagdollJoint", "anchor": [0, 0, 0], "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
         "lowTwistLimit": -(OPEN - 0.2), "highTwistLimit": 30, "swing1Limit": 0, "swing2Limit": 0},
        {"type": "Window", "emoji": {"ref": "Character", "component": "Emoji"}}],
    "children": [
        box("Glass", [W / 2, H / 2, -T / 2], [W - 0.08, H - 0.08, 0.012], glass, 0.0, 1),
        box("Bar Top", [W / 2, H - 0.025, -T / 2], [W, 0.05, T], goal),
        box("Bar Bottom", [W / 2, 0.025, -T / 2], [W, 0.05, T], goal),
        box("Bar Left", [0.025, H / 2, -T / 2], [0.05, H, T], goal),
        box("Bar Right", [W - 0.025, H / 2, -T / 2], [0.05, H, T], goal),
        box("Bar Middle", [W / 2, H / 2, -T / 2], [0.03, H, T], goal),
        box("Handle", [W - 0.07, H / 2, -T / 2 - 0.03], [0.03, 0.14, 0.03], walnut),
    ]}
frame = {
    "name": "Window",
    "position": [FX, FY, FZ],
    "children": [
        box("Frame Top", [0, H / 2 + 0.04, 0.02], [W + 0.16, 0.08, 0.07], trim),
        box("Frame Bottom", [0, -H / 2 - 0.04, 0.02], [W + 0.16, 0.08, 0.07], trim),
        box("Frame Left", [-W / 2 - 0.04, 0, 0.02], [0.08, H, 0.07], trim),
        box("Frame Right", [W / 2 + 0.04, 0, 0.02], [0.08, H, 0.07], trim),
        box("Sill", [0, -H / 2 - 0.1, -0.04], [W + 0.3, 0.04, 0.14], trim),
        box("Night Sky", [0, 0, 0.1], [W + 0.18, H + 0.18, 0.01], [0.33, 0.38, 0.62, 1], 0.0, 1),
        box("Moon", [0.12, 0.16, 0.09], [0.1, 0.1, 0.01], [1.0, 0.95, 0.75, 1], 0.05, 3),
        {"name": "Latch Stop", "position": r([W / 2 - 0.02, 0, stop_front + 0.02]),
         "components": [{"type": "BoxCollider", "size": [0.04, H - 0.1, 0.04]}]},
        pane,
    ]}
level = {
    "name": "Window",
    "children": [
        {"template": "templates/room/floor_wood.json", "name": "Floor"},
        {"template": "templates/room/walls.json", "name": "Walls"},
        {"name": "Window Wall", "layer": 2, "position": [0, 0, round(WALL_Z, 4)],
         "components": wall_colliders, "children": wall_children},
        {"template": "templates/room/rug.json", "name": "Rug", "position": [-0.5, 0, -0.9]},
        {"template": "templates/room/futon.json", "name": "Futon", "position": [-0.5, 0, -1.0]},
        {"template": "templates/sleeper.json", "name": "Character", "position": [-0.5, 0.06, -1.4]},
        frame,
    ],
    "components": [{"type": "GoalHint", "text": "Close the window"}],
}
here = os.path.dirname(os.path.abspath(__file__))
path = os.path.join(here, "..", "..", "content", "levels", "window.json")
with open(path, "w") as f:
    f.write("// Written by tests/tools/make_window_level.py: change it there and rerun.\n")
    json.dump(level, f, indent=1)
    f.write("\n")
