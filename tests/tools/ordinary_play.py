#!/usr/bin/env python3
"""Writes a headless script of ordinary play: the catalogue's levels in order,
each won by its own winning script, with a player's pauses on the panels, two
retries after a loss, one restart and one skip through the rewarded advert,
going round the catalogue until the play has lasted `--minutes` of game time.

The adverts fill (interstitial and rewarded, each with its 5 s countdown) and
no remote configuration is set, so the run plays under the shipped one.

    tests/tools/ordinary_play.py --minutes 30 > /tmp/play.json
    build/debug/app/ragnap --headless --script /tmp/play.json --trace /tmp/play.jsonl
    tests/tools/count_adverts.py /tmp/play.jsonl --max-interstitials 8

Standard-library Python only.
"""
import argparse
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FRAME = 1.0 / 60.0

# Seconds a player spends on a panel before pressing its button.
THINK_COMPLETED = 6.0
THINK_FAILED = 4.0
# Seconds a player looks at a new level before tapping to play: the winning
# scripts play at once and straight to the goal, a player works it out first.
THINK_LEVEL = 20.0


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def catalogue_stems():
    catalogue = load(os.path.join(ROOT, "content", "catalogue.json"))
    stems = []
    for s in catalogue["sets"]:
        for level in s["Levels"]:
            prefab = level["levelPrefab"]
            stems.append(os.path.splitext(os.path.basename(prefab))[0])
    return stems


def steps_of(name):
    path = os.path.join(ROOT, "tests", "levels", name)
    if not os.path.exists(path):
        return None
    return load(path)["steps"]


def seconds_of(steps):
    """Game time the steps take at least (waits, drags, a share of each waitFor)."""
    total = 0.0
    for s in steps:
        if "wait" in s:
            total += s["wait"]
        elif "frames" in s:
            total += s["frames"] * FRAME
        elif "over" in s:
            total += s["over"]
        elif "waitFor" in s:
            total += 1.0
    return total


def let_go(steps):
    """A winning script may end with the finger still down; a player lets go."""
    holding = False
    for s in steps:
        if "press" in s:
            holding = True
        elif "release" in s:
            holding = False
    return list(steps) + ([{"release": True}] if holding else [])


def leave_advert():
    # The click opens any interstitial a frame later; the next level's own
    # script starts only once the player has closed it.
    return [{"frames": 3}, {"waitFor": "noAdvert", "timeout": 30}]


def build(minutes, retries_at, restart_at, skip_at):
    stems = catalogue_stems()
    steps = []
    elapsed = 0.0
    played = 0
    retries_left = dict(retries_at)
    # The estimate leaves out the fades and the time each waitFor really takes,
    # so it is given a margin; count_adverts.py measures what was played.
    while elapsed < minutes * 60.0 + 120.0:
        stem = stems[played % len(stems)]
        number = played + 1
        win = steps_of(stem + "_win.json")
        win = let_go(win) if win is not None else None
        if win is None:
            sys.exit("no winning script for " + stem)
        level = []
        if number == skip_at:
            level += [{"wait": 2.5}, {"click": "Canvas/Skip"}, {"waitFor": "level", "timeout": 30}]
            level += leave_advert()
            steps += level
            elapsed += seconds_of(level) + 6.0
            played += 1
            continue
        if retries_left.get(number, 0) > 0:
            fail = steps_of(stem + "_fail.json")
            fail = let_go(fail) if fail is not None else None
            if fail is None:
                sys.exit("a retry at level %d needs %s_fail.json" % (number, stem))
            while retries_left[number] > 0:
                level += fail + [{"wait": THINK_FAILED}, {"click": "Canvas/StageFailed/Retry"}]
                level += leave_advert()
                retries_left[number] -= 1
        if number == restart_at:
            # Starts the stage, thinks better of it and starts over.
            level += [{"wait": 0.5}, {"tap": [540, 1700]}, {"waitFor": "ready", "timeout": 3}, {"wait": 3.0},
                      {"click": "Canvas/Restart"}]
            level += leave_advert()
        level += [{"wait": THINK_LEVEL}] + win
        level += [{"wait": THINK_COMPLETED}, {"click": "Canvas/StageCompleted/Next"}]
        level += leave_advert()
        steps += level
        elapsed += seconds_of(level)
        played += 1
    return {
        "frameTime": FRAME,
        "settings": {"Level": 0},
        "adverts": {"banner": True, "interstitial": True, "rewarded": True, "rewardedResult": "Finished",
                    "countdownSeconds": 5},
        "steps": steps,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--minutes", type=float, default=30.0)
    parser.add_argument("--out", help="file to write (default: stdout)")
    args = parser.parse_args()
    # Two retries on the first level that can be lost, a restart and a skip.
    script = build(args.minutes, retries_at={2: 2}, restart_at=5, skip_at=8)
    text = json.dumps(script, indent=None)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text + "\n")
    else:
        print(text)


if __name__ == "__main__":
    main()
