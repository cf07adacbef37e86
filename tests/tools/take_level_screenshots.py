#!/usr/bin/env python3
"""Screenshots of every catalogue level, as the player sees it.

Run from the repository root after a build:
  python3 tests/tools/take_level_screenshots.py [OUT_DIR] [BUILD_DIR] [STEM...]
(no STEM: every catalogue level; SIZE=half draws at half size, for a quick look)

For each level it plays the level's own winning script (tests/levels/
<stem>_win.json) with screenshot steps put in: the play card before the first
tap ("start"), the first drag while the finger is still down ("drag") and the
completed card once it has faded in ("won"); and, where the level can be lost,
its losing script to the failed card ("lost"). Every level is drawn in the
two reference shapes, 1080x1920 and 1920x1080; pillow, fire and road also at
1080x2340 (19.5:9), 2520x1080 (21:9) and 2048x1536 (a 4:3 tablet). The
pictures are drawn at those full sizes and kept small by quantising them to
a palette of at most COLOURS colours (64 unless set) with pngquant
(scripts/deps.sh): the scenes are flat-shaded, so that costs little, and the
files stay ordinary PNGs the contrast tool reads. SIZE=half draws at half
the size instead (the HUD scales with min(width / 1080, height / 1920) and
the camera frames by shape, so the layout is the same). Files are
<stem>_<shot>_<shape>.png (shape as named above). Needs xvfb-run.
"""
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

REFERENCE_SIZES = ["1080x1920", "1920x1080"]
OTHER_SIZES = ["1080x2340", "2520x1080", "2048x1536"]
OTHER_LEVELS = ["pillow", "fire", "road"]


def catalogue_stems():
    with open("content/catalogue.json") as f:
        catalogue = json.load(f)
    stems = []
    for s in catalogue["sets"]:
        for level in s["Levels"]:
            prefab = level["levelPrefab"]
            stems.append(os.path.splitext(os.path.basename(prefab))[0])
    return stems


def with_shots(script, shots, out, stem, size, final):
    """The script's steps with a screenshot step after each chosen one."""
    steps = []
    pressed = False
    took = set()
    for i, step in enumerate(script["steps"]):
        if "start" in shots and "start" not in took and "tap" in step:
            steps.append({"screenshot": os.path.join(out, f"{stem}_start_{size}.png")})
            took.add("start")
        steps.append(step)
        if "press" in step:
            pressed = True
        if "drag" in shots and "drag" not in took and pressed and "moveTo" in step:
            steps.append({"screenshot": os.path.join(out, f"{stem}_drag_{size}.png")})
            took.add("drag")
    steps.append({"wait": 1.2})
    steps.append({"screenshot": os.path.join(out, f"{stem}_{final}_{size}.png")})
    result = dict(script)
    result["steps"] = steps
    return result


def drawn(size):
    """The shape's size, or half of it with SIZE=half."""
    if os.environ.get("SIZE") != "half":
        return size
    w, h = (int(v) for v in size.split("x"))
    return f"{w // 2}x{h // 2}"


def run(build, script, size, scratch):
    with tempfile.NamedTemporaryFile("w", suffix=".json", dir=scratch, delete=False) as f:
        json.dump(script, f)
        path = f.name
    last = os.path.join(scratch, os.path.basename(path) + ".png")
    command = ["xvfb-run", "-a", "-s", "-screen 0 2600x2600x24", os.path.join(build, "app", "ragnap"), "--content",
               "content", "--headless", "--script", path, "--window", drawn(size), "--screenshot", last, "--shots-only"]
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        return f"{path} at {size}: {done.stderr.strip().splitlines()[-1:]}"
    return None


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "docs/screenshots/levels"
    build = sys.argv[2] if len(sys.argv) > 2 else "build/debug"
    os.makedirs(out, exist_ok=True)
    stems = sys.argv[3:] or catalogue_stems()
    jobs = []
    for stem in stems:
        sizes = REFERENCE_SIZES + (OTHER_SIZES if stem in OTHER_LEVELS else [])
        with open(f"tests/levels/{stem}_win.json") as f:
            win = json.load(f)
        lose = None
        if os.path.exists(f"tests/levels/{stem}_fail.json"):
            with open(f"tests/levels/{stem}_fail.json") as f:
                lose = json.load(f)
        for size in sizes:
            shots = {"start", "drag"} if size in REFERENCE_SIZES else {"start"}
            jobs.append((with_shots(win, shots, out, stem, size, "won"), size))
            if lose is not None and size in REFERENCE_SIZES:
                jobs.append((with_shots(lose, set(), out, stem, size, "lost"), size))
    failures = []
    with tempfile.TemporaryDirectory() as scratch, ThreadPoolExecutor(max_workers=int(os.environ.get("SHOT_JOBS", "10"))) as pool:
        for problem in pool.map(lambda job: run(build, job[0], job[1], scratch), jobs):
            if problem:
                failures.append(problem)
    colours = os.environ.get("COLOURS", "64")
    # Only the pictures this run drew: others in OUT_DIR are left as they are.
    shots = sorted({os.path.basename(step["screenshot"]) for script, _ in jobs for step in script["steps"]
                    if "screenshot" in step})
    for name in shots:
        path = os.path.join(out, name)
        subprocess.run(["pngquant", "--force", "--speed", "1", "--strip", colours, "--output", path, path],
                       stderr=subprocess.DEVNULL)
    for problem in failures:
        print("failed:", problem, file=sys.stderr)
    print(f"{len(shots)} screenshots in {out}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
