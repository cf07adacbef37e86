#!/usr/bin/env python3
"""Writes content/hints/<stem>.json for every level: the drag of its winning
script (tests/levels/<stem>_win.json, which CI plays to a win), which the
ghost finger of the hint plays back. The winning script stays the one source
of truth: rerun this after changing one (ctest's hints.MatchTheWinningScripts runs
it with --check).

Run from the repository root: python3 tests/tools/make_hint_paths.py

A hint is { "strokes": [ { "press": TARGET, "moves": [ MOVE, ... ] } ] }:
a TARGET is { "object": path inside the level } or { "world": [x, y, z] } or
{ "screen": [x, y] } (1080 x 1920 reference points); a MOVE is a TARGET with
"over" seconds, or { "wait": seconds } with the finger held still.
Standard-library Python only.
"""
import json
import os
import sys


def target(t):
    if isinstance(t, list):
        return {"screen": t}
    if "object" in t:
        path = t["object"]
        if not path.startswith("Level/"):
            return None
        return {"object": path[len("Level/"):]}
    if "world" in t:
        return {"world": t["world"]}
    return None


def hint_of(steps):
    strokes = []
    stroke = None
    started = False
    for s in steps:
        if "waitFor" in s and s["waitFor"] == "ready":
            started = True  # the drags come after the stage starts
            continue
        if not started:
            continue
        if "press" in s:
            t = target(s["press"])
            if t is None:
                return None
            stroke = {"press": t, "moves": []}
            strokes.append(stroke)
        elif "moveTo" in s and stroke is not None:
            t = target(s["moveTo"])
            if t is None:
                return None
            t["over"] = s.get("over", 0.0)
            stroke["moves"].append(t)
        elif "wait" in s and stroke is not None:
            stroke["moves"].append({"wait": s["wait"]})
        elif "release" in s:
            stroke = None
        elif "waitFor" in s and s["waitFor"] in ("completed", "outcome"):
            break
    # A wait after the last move shows nothing: the ghost lifts off there.
    for st in strokes:
        while st["moves"] and "wait" in st["moves"][-1]:
            st["moves"].pop()
    return {"strokes": strokes} if strokes else None


def catalogue_stems(root):
    with open(os.path.join(root, "content", "catalogue.json"), encoding="utf-8") as f:
        catalogue = json.load(f)
    return [os.path.splitext(os.path.basename(l["levelPrefab"]))[0] for s in catalogue["sets"] for l in s["Levels"]]


def render(stem, root):
    with open(os.path.join(root, "tests", "levels", stem + "_win.json"), encoding="utf-8") as f:
        hint = hint_of(json.load(f)["steps"])
    if hint is None:
        return None
    return ("// Written by tests/tools/make_hint_paths.py from tests/levels/%s_win.json: rerun it, never edit.\n" % stem
            + json.dumps(hint, indent=1) + "\n")


def main():
    # --check: write nothing, fail naming each hint that its script no longer gives.
    check = "--check" in sys.argv[1:]
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    out = os.path.join(root, "content", "hints")
    os.makedirs(out, exist_ok=True)
    missing = []
    stale = []
    for stem in catalogue_stems(root):
        text = render(stem, root)
        if text is None:
            missing.append(stem)
            continue
        path = os.path.join(out, stem + ".json")
        if check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old != text:
                stale.append(stem)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    if missing:
        print("no drag to show in the winning script of: " + ", ".join(missing), file=sys.stderr)
    if stale:
        print("content/hints out of date with the winning scripts (rerun tests/tools/make_hint_paths.py): " +
              ", ".join(stale), file=sys.stderr)
    return 1 if (missing or stale) else 0


if __name__ == "__main__":
    sys.exit(main())
