#!/usr/bin/env python3
"""Plays a level in the real game window under an X server with xdotool: the
mouse presses where a body part is drawn, drags to where a world point is
drawn, and lets go, as a finger would. Not a blind play: the plans below were
written by someone who had read the levels. Prints one line per try (won or
not) and exits 0 when a try won.

  DISPLAY=:57 tests/tools/playtest_xdotool.py STEM [BUILD_DIR]

The window is the game's default 540x960; where things are drawn comes from
the main camera as content/main.json places it (fixed for every level)."""
import json, math, os, subprocess, sys, tempfile, time

W, H = 540, 960
CAM = (0.0, 8.23, -5.75)
PITCH, FOV = math.radians(60.0), math.radians(40.0)

R = "Level/Character/Hips/Spine/UpperArm.R/LowerArm.R/Hand"
L = "Level/Character/Hips/Spine/UpperArm.L/LowerArm.L/Hand"
HIPS, HEAD = "Level/Character/Hips", "Level/Character/Hips/Spine/Head"
FOOT_L = "Level/Character/Hips/UpperLeg.L/LowerLeg.L/Foot.L"

# Each plan: drags of (body part, world point the finger goes to, seconds held there).
PLANS = {
    "road": [(HIPS, (0.0, 0.6, -1.9), 0.8)],
    "flashlight": [(HIPS, (-0.62, 0.6, -0.75), 0.8)],
    "shade": [(HEAD, (-0.5, 0.6, 0.95), 0.8)],
    "futon": [(HIPS, (0.35, 0.7, 0.75), 1.5)],
    "flood": [(HEAD, (0.1, 0.6, 1.0), 1.5)],
    "train": [(HIPS, (-0.7, 0.6, 0.65), 0.8)],
    "wife": [(HIPS, (1.05, 0.6, -1.3), 1.0)],
    "toytrack": [(HEAD, (0.0, 0.7, 1.9), 1.0)],
    "elevator": [(HIPS, (0.0, 0.6, -1.0), 0.8)],
    "tv": [(R, (-0.6, 0.03, -0.6), 0.8), (R, (-0.3, 0.9, 0.5), 2.0)],
    "knife": [(R, (-0.75, 0.02, -0.75), 0.8), (R, (0.7, 0.6, 0.3), 1.5)],
    "glass": [(R, (-0.7, 0.05, -0.8), 0.4), (R, (0.0, 0.45, 0.0), 0.8)],
    "vacuum": [(L, (1.12, 0.12, -0.35), 1.5)],
    "stretch": [(R, (-1.2, 0.6, 1.4), 1.5)],
    "chairs": [(HIPS, (0.4, 0.7, 0.8), 2.0)],
    "dog": [(L, (0.6, 0.25, 0.8), 0.3), (HEAD, (0.4, 0.31, 0.9), 0.3), (R, (0.6, 0.25, 0.8), 0.3)],
    # The finger on the prop's drawing itself, not over its top.
    "alarm": [(R, (-0.75, 0.13, -0.55), 1.0)],
    "lamp": [(R, (-0.6, 0.1, -0.45), 1.0)],
    "doll": [(R, (-1.2, 0.02, -0.75), 0.8), (R, (0.55, 0.1, -0.3), 2.0)],
    "laundry": [(R, (-0.6, 0.5, -1.62), 0.6), (R, (-0.35, 0.2, -0.05), 0.8),
                (L, (0.6, 0.5, -1.62), 0.6), (L, (-0.35, 0.2, -0.05), 0.8)],
}


def to_screen(p):
    x, y, z = p[0] - CAM[0], p[1] - CAM[1], p[2] - CAM[2]
    # Into the camera's frame: pitched PITCH down about x, looking along +z.
    c, s = math.cos(PITCH), math.sin(PITCH)
    ly = c * y + s * z
    lz = -s * y + c * z
    t = math.tan(FOV / 2)
    nx = x / (lz * t * (W / H))
    ny = ly / (lz * t)
    return int(round((nx + 1) / 2 * W)), int(round((1 - ny) / 2 * H))


def rest_positions(build, level, paths):
    """Where the parts lie once the stage runs (a headless run of the same start)."""
    steps = [{"wait": 0.5}, {"tap": [540, 1700]}, {"waitFor": "ready", "timeout": 3}, {"wait": 0.5}]
    steps += [{"dump": p} for p in paths]
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump({"level": level, "steps": steps}, f)
    trace = f.name + ".jsonl"
    subprocess.run([build + "/app/ragnap", "--headless", "--script", f.name, "--trace", trace],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    out = {}
    for line in open(trace):
        d = json.loads(line)
        if d["kind"] == "dump":
            out[d["object"]] = d["objects"][0]["position"]
    return out


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def one_try(build, stem, data, plan, rest, attempt):
    log = open(data + "/log.txt", "w")
    game = subprocess.Popen([build + "/app/ragnap", "--data-dir", data], stdout=log, stderr=subprocess.STDOUT)
    try:
        win = None
        for _ in range(50):
            r = subprocess.run(["xdotool", "search", "--pid", str(game.pid)], capture_output=True, text=True)
            if r.stdout.strip():
                win = r.stdout.split()[0]
                break
            time.sleep(0.2)
        if not win:
            return "no window"
        time.sleep(1.5)
        def at(x, y):
            xdo("mousemove", "--window", win, x, y)
        at(270, 880); xdo("click", 1)  # the start card
        time.sleep(1.5)
        where = dict(rest)
        for part, target, hold in plan:
            px, py = to_screen(where[part])
            # Let go, the part drops under the drag anchor: on the finger's
            # ray through the target, the lift (0.6) above where it was grabbed.
            lift = where[part][1] + 0.6
            t = (lift - CAM[1]) / (target[1] - CAM[1]) if target[1] != CAM[1] else 1.0
            where[part] = (CAM[0] + t * (target[0] - CAM[0]), rest[part][1], CAM[2] + t * (target[2] - CAM[2]))
            tx, ty = to_screen(target)
            at(px, py); time.sleep(0.1); xdo("mousedown", 1)
            # A finger's pace: about two seconds over the screen, then a rest
            # there (doubled: a loaded machine draws fewer frames a second).
            for i in range(1, 41):
                at(px + (tx - px) * i // 40, py + (ty - py) * i // 40); time.sleep(0.05)
            time.sleep(2 * hold)
            xdo("mouseup", 1); time.sleep(1.0)
        shot = os.environ.get("PLAYTEST_SHOTS")
        if shot:
            subprocess.run(["import", "-window", win, "%s/%s_%d.png" % (shot, stem, attempt)], check=False)
        for _ in range(120):
            text = open(data + "/log.txt").read()
            if "level completed" in text:
                return "won"
            if "level failed" in text:
                return "lost"
            time.sleep(0.25)
        return "no outcome in 30 s"
    finally:
        game.terminate()
        game.wait(timeout=10)


def main():
    stem = sys.argv[1]
    build = sys.argv[2] if len(sys.argv) > 2 else "build/debug"
    level = "levels/%s.json" % stem
    plan = PLANS[stem]
    rest = rest_positions(build, level, sorted({p for p, _, _ in plan}))
    for attempt in range(1, 4):
        with tempfile.TemporaryDirectory() as data:
            # The saved level index: a headless run naming the level leaves it in the settings.
            with open(data + "/start.json", "w") as f:
                json.dump({"level": level, "steps": [{"frames": 1}]}, f)
            subprocess.run([build + "/app/ragnap", "--headless", "--script", data + "/start.json", "--data-dir", data],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            result = one_try(build, stem, data, plan, rest, attempt)
        print("%s: try %d: %s" % (stem, attempt, result), flush=True)
        if result == "won":
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
