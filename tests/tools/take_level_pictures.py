#!/usr/bin/env python3
"""Draws every catalogue level's picture for the map: the level on its play
card, drawn by the game's own screenshot tool (ragnap --headless
--screenshot under xvfb-run), cropped to the room and halved, written to
content/pictures/<level>.png and named in content/catalogue.json as the
level's "referanceImage". pngquant (scripts/deps.sh) keeps the files small.

Run from the repository root after a build:
    python3 tests/tools/take_level_pictures.py [build/debug]
Standard-library Python only (its own PNG reading and writing).
"""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

WINDOW = (540, 960)
# The room as the camera frames it in portrait, between the HUD's bands and above the play card.
CROP = (40, 180, 500, 680)  # left, top, right, bottom: the play rectangle under the HUD's top band


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    i, idat = 8, b""
    while i < len(data):
        n = struct.unpack(">I", data[i:i + 4])[0]
        kind = data[i + 4:i + 8]
        body = data[i + 8:i + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "8-bit RGB or RGBA only"
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        i += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(h):
        f = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, bpp, rows


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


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
            subprocess.run(["xvfb-run", "-a", os.path.join(build, "app", "ragnap"), "--content", "content",
                            "--headless", "--script", script, "--window", "%dx%d" % WINDOW, "--screenshot", shot,
                            "--frames", "60"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
