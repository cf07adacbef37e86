#!/usr/bin/env python3
"""Writes the font fuzz target's seeds (tests/fuzz/corpus/fuzz_font/) from the
shipped font: the font itself, cut at a few places, and a few edits of the
tables stb_truetype trusts (see tests/fuzz/fuzz_font.cpp for the format).
Standard-library Python; rerunning it writes the same files."""
import hashlib
import pathlib
import struct

root = pathlib.Path(__file__).resolve().parents[2]
font = (root / "content/fonts/DejaVuSans.ttf").read_bytes()
out = root / "tests/fuzz/corpus/fuzz_font"
out.mkdir(parents=True, exist_ok=True)

tables = {}
for i in range(struct.unpack(">H", font[4:6])[0]):
    entry = 12 + 16 * i
    tag = font[entry:entry + 4].decode("latin-1")
    offset, length = struct.unpack(">II", font[entry + 8:entry + 16])
    tables[tag] = (entry, offset, length)


def edits(keep=0xFFFFFFFF, changes=()):
    data = bytes([1]) + struct.pack(">I", keep)
    for offset, new in changes:
        data += struct.pack(">IB", offset, len(new)) + new
    return data


head = tables["head"][1]
hhea = tables["hhea"][1]
maxp = tables["maxp"][1]
cmap = tables["cmap"][1]
seeds = [
    edits(),
    edits(keep=12 + 16 * 4),
    edits(keep=len(font) // 2),
    edits(keep=len(font) - 1),
    edits(changes=[(tables["cmap"][0] + 8, struct.pack(">I", len(font) + 16))]),
    edits(changes=[(tables["glyf"][0] + 12, struct.pack(">I", 0xFFFFFFF0))]),
    edits(changes=[(head + 50, struct.pack(">H", 7))]),
    edits(changes=[(maxp + 4, struct.pack(">H", 0xFFFF))]),
    edits(changes=[(hhea + 34, struct.pack(">H", 0))]),
    edits(changes=[(cmap + 8, struct.pack(">I", 0x7FFFFFFF))]),
    bytes([0]) + font[1:4096],
]
for seed in seeds:
    (out / hashlib.sha1(seed).hexdigest()).write_bytes(seed)
print(f"{len(seeds)} seeds in {out.relative_to(root)}")
