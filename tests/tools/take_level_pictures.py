#!/usr/bin/env python3
"""Draws every catalogue level's picture for the map: the level on its play
card, drawn by the game's own screenshot tool (ragnap --headless
--screenshot under xvfb-run), cropped to the room and halved, written to
content/pictures/<level>.png and named in content/catalogue.json as the
level's "referanceImage". pngquant (scripts/deps.sh) keeps the files small.

Run from the repository root after a build:
    python3 tests/tools/take_level_pictures.py [build/debug]
Standard-library Python only (the drawing scripts' PNG module, png.py).
"""
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png import read_png, write_png  # noqa: E402

WINDOW = (540, 960)
# The room as the camera frames it in portrait, between the HUD's bands and above the play card.
CROP = (40, 180, 500, 680)  # left, top, right, bottom: the play rectangle under the HUD's top band


def crop_half(w, h, bpp, rows):
    left, top, right, bottom = CROP
    out = []
    for y in range(top, bottom, 2):
        line = bytearray()
        for x in range(left, right, 2):
            for k in range(3):
                s = 0
                for dy in (0, 1):
                    for dx in (0, 1):
                        s += rows[y + dy][(x + dx) * bpp + k]
                line.append(s // 4)
            line.append(255)
        out.append(bytes(line))
    return (right - left) // 2, (bottom - top) // 2, out


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "debug")
    catalogue_path = os.path.join("content", "catalogue.json")
    with open(catalogue_path, encoding="utf-8") as f:
        catalogue = json.load(f)
    os.makedirs(os.path.join("content", "pictures"), exist_ok=True)
    levels = [level for s in catalogue["sets"] for level in s["Levels"]]
    with tempfile.TemporaryDirectory() as work:
        def draw(level):
            prefab = level["levelPrefab"]
            stem = os.path.splitext(os.path.basename(prefab))[0]
            script = os.path.join(work, stem + ".json")
            with open(script, "w") as f:
                json.dump({"level": prefab, "steps": [{"wait": 1.0}]}, f)
            shot = os.path.join(work, stem + ".png")
            command = ["xvfb-run", "-a", os.path.join(build, "app", "ragnap"), "--content", "content", "--headless",
                       "--script", script, "--window", "%dx%d" % WINDOW, "--screenshot", shot, "--frames", "60"]
            # xvfb-run -a can hand two servers started at once the same display
            # number; the loser fails at once and is simply started again.
            for attempt in range(3):
                done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                if done.returncode == 0:
                    break
            done.check_returncode()
            w, h, rows = crop_half(*read_png(shot))
            picture = "pictures/" + stem + ".png"
            out = os.path.join("content", picture)
            write_png(out, w, h, rows)
            subprocess.run(["pngquant", "--force", "--quality", "60-90", "--speed", "3", "--output", out, out],
                           check=False)
            return picture
        # A few at a time: each is a program drawing in its own X server.
        with ThreadPoolExecutor(max_workers=4) as pool:
            for level, picture in zip(levels, pool.map(draw, levels)):
                level["referanceImage"] = picture
    with open(catalogue_path, "w", encoding="utf-8") as f:
        json.dump(catalogue, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
