#!/usr/bin/env python3
"""Writes content/templates/map_screen.json, the map: a card with the set's
name between two arrows and a cell per level of the set (its picture, its
number and "Done" or "Now"), laid out around the centre of the 1080 x 1920
reference rectangle like the shop (tests/tools/make_shop_screen.py).

Run from the repository root: python3 tests/tools/make_map_screen.py
"""
import json
import os

COLUMNS = 3
CELLS = 6  # the longest set
INK = [0.18, 0.16, 0.23, 1]
CARD = [1.0, 0.973, 0.933, 0.98]
WHITE = [1, 1, 1, 1]


def rect(position, size):
    return {"type": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
            "anchoredPosition": list(position), "sizeDelta": list(size)}


def fill():
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def image(colour, raycast=False):
    return {"type": "Image", "color": colour, "raycastTarget": raycast}


def text(value, size, colour=INK):
    return {"type": "TextLabel", "text": value, "fontSize": size, "color": colour, "alignment": "Center"}


def button(method):
    return {"type": "Button", "target": {"ref": ""}, "component": "MapScreen", "method": method}


def cell(i):
    col, row = i % COLUMNS, i // COLUMNS
    x = (col - (COLUMNS - 1) / 2) * 305
    y = -230 + row * 470
    return {"name": "Cell%d" % i, "components": [rect((x, y), (290, 440)), image(WHITE)],
            "children": [
                {"name": "Picture", "components": [rect((0, -30), (250, 304)), image(WHITE)]},
                {"name": "Number", "components": [rect((0, 165), (250, 60)), text("", 48)]},
                {"name": "State", "components": [rect((0, -200), (250, 36)), text("", 32)]}]}


def arrow(name, x, label, method):
    return {"name": name, "components": [rect((x, -560), (120, 110)), image(INK, raycast=True), button(method)],
            "children": [{"name": "Label", "components": [fill(), text(label, 64, WHITE)]}]}


def main():
    screen = {
        "name": "MapScreen",
        "active": False,
        "components": [
            fill(), image([0.18, 0.16, 0.23, 0.45], raycast=True), button("Close"),
            {"type": "MapScreen", "cells": [{"ref": "Card/Cell%d" % i} for i in range(CELLS)],
             "setTitle": {"ref": "Card/SetTitle", "component": "TextLabel"}}],
        "children": [
            {"name": "Card",
             # Taps on the card keep the map open; only one outside it closes.
             "components": [rect((0, 0), (1000, 1560)), image(CARD, raycast=True), button("Open")],
             "children": [
                 {"name": "Title", "components": [rect((0, -690), (500, 110)), text("Map", 84)]},
                 arrow("Previous", -420, "<", "PreviousSet"),
                 {"name": "SetTitle", "components": [rect((0, -560), (680, 90)), text("", 48)]},
                 arrow("Next", 420, ">", "NextSet")]
             + [cell(i) for i in range(CELLS)]
             + [{"name": "Close", "components": [rect((0, 690), (420, 110)), image(INK, raycast=True),
                                                 button("Close")],
                 "children": [{"name": "Label", "components": [fill(), text("Close", 60, WHITE)]}]}]}]}
    with open(os.path.join("content", "templates", "map_screen.json"), "w", encoding="utf-8") as f:
        f.write("// Written by tests/tools/make_map_screen.py: change it there and rerun.\n")
        json.dump(screen, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
