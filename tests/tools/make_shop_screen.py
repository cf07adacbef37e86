#!/usr/bin/env python3
"""Writes content/templates/shop_screen.json, the shop's screen: a card with
the coins, a preview of the selected item (picture, name, what it is, and
the button that buys, wears or takes it off) and a grid of cells, one per
item of content/shop.json (see tests/tools/draw_shop_icons.py).

Run from the repository root: python3 tests/tools/make_shop_screen.py
Everything is laid out in the 1080 x 1920 reference rectangle around its
centre, so the screen fits a portrait and a landscape window alike.
"""
import json
import os

COLUMNS = 4
CELLS = 16  # room for the 13 items and three more
INK = [0.18, 0.16, 0.23, 1]
CARD = [1.0, 0.973, 0.933, 0.98]
PANEL = [0.96, 0.92, 0.86, 1]
GREEN = [0.16, 0.45, 0.33, 1]
GOLD = [1.0, 0.79, 0.29, 1]
WHITE = [1, 1, 1, 1]


def rect(position, size, anchor=(0.5, 0.5)):
    return {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
            "anchoredPosition": list(position), "sizeDelta": list(size)}


def fill():
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def image(colour, sprite=None, raycast=False):
    c = {"type": "Image", "color": colour, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = {"asset": sprite}
    return c


def text(value, size, colour=INK):
    return {"type": "TextLabel", "text": value, "fontSize": size, "color": colour, "alignment": "Center"}


def button(target, method, component="ShopScreen"):
    return {"type": "Button", "target": {"ref": target}, "component": component, "method": method}


def cell(i):
    col, row = i % COLUMNS, i // COLUMNS
    x = (col - (COLUMNS - 1) / 2) * 232
    y = -130 + row * 236
    path = "Card/Grid/Cell%d" % i
    return {"name": "Cell%d" % i,
            "components": [rect((x, y), (214, 222)), image(WHITE, raycast=True), button(path, "Press", "ShopCell"),
                           {"type": "ShopCell", "index": i}],
            "children": [
                {"name": "Icon", "components": [rect((0, -22), (150, 150)), image(WHITE)]},
                {"name": "Label", "components": [rect((0, 80), (200, 52)), text("", 38)]},
                {"name": "Selected", "active": False,
                 "components": [rect((0, 108), (170, 10)), image(GREEN)]}]}


def main():
    cells = [cell(i) for i in range(CELLS)]
    screen = {
        "name": "Screen",
        "active": False,
        "components": [
            fill(), image([0.18, 0.16, 0.23, 0.45], raycast=True), button("", "Close"),
            {"type": "ShopUI"},
            {"type": "ShopScreen",
             "cells": [{"ref": "Card/Grid/Cell%d" % i} for i in range(CELLS)],
             "previewIcon": {"ref": "Card/Preview/Icon", "component": "Image"},
             "previewName": {"ref": "Card/Preview/Name", "component": "TextLabel"},
             "previewState": {"ref": "Card/Preview/State", "component": "TextLabel"},
             "actionLabel": {"ref": "Card/Preview/Action/Label", "component": "TextLabel"},
             "coinsText": {"ref": "Card/Coins/Text", "component": "TextLabel"}}],
        "children": [
            {"name": "Card",
             # The card itself takes the taps that miss a cell, so only a tap
             # outside it closes the shop.
             "components": [rect((0, 0), (1000, 1660)), image(CARD, raycast=True),
                            button("", "Open")],
             "children": [
                 {"name": "Title", "components": [rect((-150, -740), (500, 120)), text("Shop", 84)]},
                 {"name": "Coins", "components": [rect((300, -740), (300, 100))],
                  "children": [
                      {"name": "Icon", "components": [rect((-90, 0), (70, 70)), image(GOLD, "sprites/icon_circle.png")]},
                      {"name": "Text", "components": [rect((40, 0), (180, 90)), text("0", 56)]}]},
                 {"name": "Preview", "components": [rect((0, -480), (920, 360)), image(PANEL)],
                  "children": [
                      {"name": "Icon", "components": [rect((-290, 0), (300, 300)), image(WHITE)]},
                      {"name": "Name", "components": [rect((150, -110), (580, 80)), text("", 56)]},
                      {"name": "State", "components": [rect((150, -40), (580, 60)), text("", 38)]},
                      {"name": "Action", "components": [rect((150, 90), (460, 120)), image(GREEN, raycast=True),
                                                        button("", "Act")],
                       "children": [{"name": "Label", "components": [fill(), text("", 56, WHITE)]}]}]},
                 {"name": "Grid", "components": [rect((0, 0), (1000, 1660))], "children": cells},
                 {"name": "Close", "components": [rect((0, 745), (420, 110)), image(INK, raycast=True),
                                                  button("", "Close")],
                  "children": [{"name": "Label", "components": [fill(), text("Close", 60, WHITE)]}]}]}]}
    # The buttons above that name "" act on the screen's own ShopScreen; the
    # card's "Open" keeps the shop open when a tap lands between the cells.
    with open(os.path.join("content", "templates", "shop_screen.json"), "w", encoding="utf-8") as f:
        f.write("// Written by tests/tools/make_shop_screen.py: change it there and rerun.\n")
        json.dump(screen, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
