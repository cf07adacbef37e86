#!/usr/bin/env python3
"""Draws the snow material's default trail map: one transparent black texel,
so a snow surface that no painter has given a paint map reads as untouched
(an unbound sampler would read white, trail colour everywhere).

Run from the repository root: python3 tests/tools/draw_clean_trail_map.py
Writes content/sprites/trail_clean.png. Only the standard library is used.
"""
import struct
import zlib


def write_png(path, width, height, rgba_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    write_png("content/sprites/trail_clean.png", 1, 1, [[0, 0, 0, 0]])


if __name__ == "__main__":
    main()
