#!/usr/bin/env python3
"""WCAG 2 contrast of every UI label against what it is drawn on.

Run from the repository root: python3 tests/tools/check_contrast.py
Reads content/main.json, every level and template under content/ that holds a
TextLabel, lays out each canvas at the reference size (1080 x 1920, the
engine's UiRect rules), and for each label finds the images drawn before it
whose rectangle holds the label's centre: the last opaque one, with the
translucent ones above it blended in, is the label's background. A label with
no image under it lies over the room: it is checked against every wall and
floor colour of the room kit (content/STYLE.md) and the worst one counts. Sprites are tinted by the image colour; the
sprite's mean opaque colour is used. Prints one line per label and exits 1 if
any is below 4.5:1 (WCAG AA for normal text).

  python3 tests/tools/check_contrast.py --screenshots SHOT.png...
measures the level title ("Level N") on real screenshots instead: it finds
the title's rectangle where the HUD layout (main.json's HudLayout) puts it
for the picture's size and orientation, and compares the title's colour with
every pixel of a ring just inside that rectangle, around the glyphs: what the
text is read against, plate or scene. The lowest ratio of the ring counts.
One line per picture; exits 1 if any is below 4.5:1.
"""
import json
import os
import re
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png import read_png  # noqa: E402

REFERENCE = (1080.0, 1920.0)
MINIMUM = 4.5
# What the room shows behind a label that has no card: the walls (cream,
# sage) and the floors (honey wood, dusty-rose carpet, mint tiles).
ROOM = {"cream wall": (0.96, 0.90, 0.84), "sage wall": (0.72, 0.80, 0.72), "wood floor": (0.85, 0.65, 0.42),
        "carpet": (0.85, 0.64, 0.63), "tiles": (0.81, 0.90, 0.87)}


def load_json(path):
    text = open(path).read()
    # Content JSON may start with // comment lines.
    text = "\n".join(line for line in text.split("\n") if not line.lstrip().startswith("//"))
    return json.loads(text)


def read_png_mean(path):
    """Mean colour (0..1) of the sprite's pixels, weighted by alpha; None if unreadable."""
    png = read_png(path)
    if png is None:
        return None
    width, _, channels, rows = png
    total = [0.0, 0.0, 0.0]
    weight = 0.0
    for line in rows:
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            w = px[3] / 255.0 if channels == 4 else 1.0
            for k in range(3):
                total[k] += px[k] / 255.0 * w
            weight += w
    return tuple(t / weight for t in total) if weight else None


def component(node, kind):
    for c in node.get("components", []):
        if c.get("type") == kind:
            return c
    return None


def layout(rect, parent):
    """UiRect rules: (x, y, w, h) in canvas pixels, y down."""
    px, py, pw, ph = parent
    amin = rect.get("anchorMin", [0.5, 0.5])
    amax = rect.get("anchorMax", [0.5, 0.5])
    pivot = rect.get("pivot", [0.5, 0.5])
    pos = rect.get("anchoredPosition", [0, 0])
    delta = rect.get("sizeDelta", [100, 100])
    w = (amax[0] - amin[0]) * pw + delta[0]
    h = (amax[1] - amin[1]) * ph + delta[1]
    rx = px + (amin[0] + (amax[0] - amin[0]) * pivot[0]) * pw + pos[0]
    ry = py + (amin[1] + (amax[1] - amin[1]) * pivot[1]) * ph + pos[1]
    return (rx - pivot[0] * w, ry - pivot[1] * h, w, h)


def luminance(rgb):
    def channel(c):
        c = max(0.0, min(1.0, c))
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def blend(under, over, alpha):
    return tuple(u * (1 - alpha) + o * alpha for u, o in zip(under, over))


def walk(node, path, rect, active, drawn, labels, content, depth=0):
    name = node.get("name", "")
    here = f"{path}/{name}" if path else name
    if depth == 1:
        # Each top-level panel of a canvas shows on its own (the advert, the
        # result cards, the HUD): a label is read against its own panel only.
        drawn = []
    active = active and node.get("active", True)
    ui = component(node, "UiRect")
    if ui is not None:
        rect = layout(ui, rect)
    image = component(node, "Image")
    if image is not None:
        colour = image.get("color", [1, 1, 1, 1])
        rgb = tuple(colour[:3])
        sprite = image.get("sprite", {}).get("asset") if isinstance(image.get("sprite"), dict) else None
        if sprite:
            mean = read_png_mean(os.path.join(content, sprite))
            if mean:
                rgb = tuple(c * m for c, m in zip(rgb, mean))
        if colour[3] > 0:
            drawn.append((here, rect, rgb, colour[3]))
    label = component(node, "TextLabel")
    # Labels filled in at run time (the goal hint) are checked all the same.
    if label is not None:
        labels.append((here, rect, tuple(label.get("color", [1, 1, 1, 1])[:3]), list(drawn), label.get("text", "")))
    for child in node.get("children", []):
        walk(child, here, rect, active, drawn, labels, content, depth + 1)


def background(label_rect, drawn, text_rgb):
    cx, cy = label_rect[0] + label_rect[2] / 2, label_rect[1] + label_rect[3] / 2
    under = [d for d in drawn if d[1][0] <= cx <= d[1][0] + d[1][2] and d[1][1] <= cy <= d[1][1] + d[1][3]]
    # The room counts as its worst colour for this text.
    room_name = min(ROOM, key=lambda k: ratio(text_rgb, ROOM[k]))
    colour, source = ROOM[room_name], room_name
    start = 0
    for i, d in enumerate(under):
        if d[3] >= 0.999:
            start = i
    for d in under[start:]:
        if d[3] >= 0.999:
            colour, source = d[2], d[0]
        else:
            colour = blend(colour, d[2], d[3])
            source = d[0] + " over " + source
    return colour, source


def main():
    content = "content"
    files = ["main.json"]
    for root, _, names in os.walk(content):
        for n in sorted(names):
            full = os.path.join(root, n)
            rel = os.path.relpath(full, content)
            if n.endswith(".json") and rel != "main.json" and '"TextLabel"' in open(full).read():
                files.append(rel)
    worst = None
    failures = 0
    for rel in files:
        tree = load_json(os.path.join(content, rel))
        labels = []
        roots = tree.get("children", []) if rel == "main.json" else [tree]
        for node in roots:
            walk(node, "", (0.0, 0.0) + REFERENCE, True, [], labels, content)
        for path, rect, rgb, drawn, text in labels:
            bg, source = background(rect, drawn, rgb)
            r = ratio(rgb, bg)
            ok = r >= MINIMUM
            failures += not ok
            worst = r if worst is None else min(worst, r)
            text = re.sub(r"\s+", " ", text)[:24]
            print(f"{'ok  ' if ok else 'FAIL'} {r:5.2f}:1  {rel}: {path} ({text!r}) "
                  f"rgb {tuple(round(c, 2) for c in rgb)} on {source} {tuple(round(c, 2) for c in bg)}")
    print(f"{failures} label(s) below {MINIMUM}:1; lowest {worst:.2f}:1")
    return 1 if failures else 0


def read_png_rows(path, last_row):
    """(width, height, rows) of an 8-bit RGB, RGBA or palette PNG: the first
    last_row + 1 rows as lists of (r, g, b) in 0..1 (only those are unfiltered)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, palette = 8, [], None
    width = height = kind = 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or kind not in (2, 3, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB, RGBA or palette PNGs, not interlaced")
        elif tag == b"PLTE":
            palette = [tuple(c / 255.0 for c in body[i:i + 3]) for i in range(0, len(body), 3)]
        elif tag == b"IDAT":
            idat.append(body)
        pos += 12 + length
    channels = {2: 3, 3: 1, 6: 4}[kind]
    stride = width * channels
    rows_wanted = min(height, last_row + 1)
    inflate = zlib.decompressobj()
    raw = b""
    need = rows_wanted * (stride + 1)
    for chunk in idat:
        raw += inflate.decompress(chunk)
        if len(raw) >= need:
            break
    prev = bytearray(stride)
    rows = []
    for y in range(rows_wanted):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif f == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif f == 3:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + (a + prev[i]) // 2) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                pp = a + b - c
                pa, pb, pc = abs(pp - a), abs(pp - b), abs(pp - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if kind == 3:
            rows.append([palette[v] for v in line])
        else:
            rows.append([(line[x * channels] / 255.0, line[x * channels + 1] / 255.0, line[x * channels + 2] / 255.0)
                         for x in range(width)])
        prev = line
    return width, height, rows


def title_layout(content):
    """The title label's colour and its per-orientation placement from main.json."""
    main = load_json(os.path.join(content, "main.json"))
    colour, placement = None, None
    for node in main.get("children", []):
        for c in node.get("components", []):
            if c.get("type") == "HudLayout":
                for item in c.get("items", []):
                    if item.get("item", {}).get("ref") == "Canvas/LevelText":
                        placement = item
        if node.get("name") == "Canvas":
            for child in node.get("children", []):
                if child.get("name") == "LevelText":
                    label = component(child, "TextLabel")
                    colour = tuple(label.get("color", [0.2, 0.2, 0.2, 1])[:3])
    if colour is None or placement is None:
        raise ValueError("main.json: no Canvas/LevelText placed by a HudLayout")
    return colour, placement


def title_rect(placement, width, height):
    """The title's rectangle in the picture's pixels (x, y, w, h)."""
    scale = min(width / REFERENCE[0], height / REFERENCE[1])
    canvas = (width / scale, height / scale)
    side = "landscape" if width > height else "portrait"
    anchor = placement.get(side + "Anchor", [0.5, 0.0])
    pivot = placement.get(side + "Pivot", [0.5, 0.5])
    pos = placement.get(side + "Position", [0.0, 0.0])
    size = placement.get(side + "Size", [0.0, 0.0])
    x = anchor[0] * canvas[0] + pos[0] - pivot[0] * size[0]
    y = anchor[1] * canvas[1] + pos[1] - pivot[1] * size[1]
    return x * scale, y * scale, size[0] * scale, size[1] * scale


def screenshots(paths):
    content = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    colour, placement = title_layout(content)
    failures = 0
    for path in paths:
        with open(path, "rb") as f:
            head = f.read(24)
        width, height = struct.unpack(">II", head[16:24])
        x, y, w, h = title_rect(placement, width, height)
        # A ring 6% of the height in from the rectangle's edges, where no glyph reaches.
        inset = max(2, int(h * 0.06))
        x0, y0 = int(x) + inset, int(y) + inset
        x1, y1 = int(x + w) - inset - 1, int(y + h) - inset - 1
        _, _, rows = read_png_rows(path, y1)
        ring = []
        for yy in range(y0, y1 + 1):
            if yy < y0 + 3 or yy > y1 - 3:
                ring.extend(rows[yy][x0:x1 + 1])
            else:
                ring.extend(rows[yy][x0:x0 + 3] + rows[yy][x1 - 2:x1 + 1])
        worst = min(ratio(colour, px) for px in ring)
        ok = worst >= MINIMUM
        failures += not ok
        print(f"{'ok  ' if ok else 'FAIL'} {worst:5.2f}:1  {os.path.basename(path)} ({width}x{height}): the title")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--screenshots":
        sys.exit(screenshots(sys.argv[2:]))
    sys.exit(main())
