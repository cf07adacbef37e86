#!/usr/bin/env python3
"""Draws the snow material's default trail map: one transparent black texel,
so a snow surface that no painter has given a paint map reads as untouched
(an unbound sampler would read white, trail colour everywhere).

Run from the repository root: python3 tests/tools/draw_clean_trail_map.py
Writes content/sprites/trail_clean.png. Only the standard library is used.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png import write_png  # noqa: E402  the drawing scripts' one PNG writer


def main():
    write_png("content/sprites/trail_clean.png", 1, 1, [[0, 0, 0, 0]])


if __name__ == "__main__":
    main()
