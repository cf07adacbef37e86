#!/usr/bin/env python3
"""Checks the three traces of scripts/shop-demo.sh and prints what they show:
the chest's reward and the coins, the item bought and worn, still worn after
a restart, and the default look with the coins kept once the purchases
value is damaged. Exits 1 naming the first thing that does not hold.

    tests/tools/check_shop_runs.py content/shop.json run1.jsonl run2.jsonl run3.jsonl

Standard-library Python only.
"""
import json
import sys


def load_catalogue(path):
    with open(path, encoding="utf-8") as f:
        text = "".join(line for line in f if not line.lstrip().startswith("//"))
    return json.loads(text)["items"]


def load_trace(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def logs(trace):
    return [e["text"] for e in trace if e.get("kind") == "log"]


def final(trace):
    return [e for e in trace if e.get("kind") == "final"][-1]


def colour_of(trace, suffix):
    looks = [e for e in trace if e.get("kind") == "look"]
    if not looks:
        return None
    for r in looks[-1]["renderers"]:
        if r["path"].endswith(suffix):
            return r["color"]
    return None


def close(a, b):
    return a is not None and all(abs(x - y) < 1e-4 for x, y in zip(a, b))


def main():
    items = load_catalogue(sys.argv[1])
    first, second, third = (load_trace(p) for p in sys.argv[2:5])
    item = items[0]
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)

    opened = [t for t in logs(first) if t.startswith("Chest opened")]
    check(opened == ["Chest opened: +200 coins"], "run 1: the chest opened once: %s" % opened)
    levels_won = sum(1 for e in first if e.get("kind") == "outcome" and e.get("result") == "completed")
    coins = final(first)["coins"]
    check(levels_won == 3 and coins == 3 * 100 + 200 - item["price"],
          "run 1: %d levels won, coins %d = 3 x 100 + the chest's 200 - %d for %s" %
          (levels_won, coins, item["price"], item["id"]))
    check("Shop: bought %s for %d coins" % (item["id"], item["price"]) in logs(first), "run 1: bought " + item["id"])
    top = "Level/Character/Hips/Spine/Mesh"
    pants = "Level/Character/Hips/Mesh"
    check(close(colour_of(first, top), item["primary"]) and close(colour_of(first, pants), item["secondary"]),
          "run 1: worn at once: top %s, trousers %s" % (colour_of(first, top), colour_of(first, pants)))

    check(close(colour_of(second, top), item["primary"]) and close(colour_of(second, pants), item["secondary"]),
          "run 2 (restarted): still worn: top %s" % colour_of(second, top))
    settings = final(second)["settings"]
    check(settings.get("ShopOwned") == 1 and settings.get("WearPyjamas") == 1 and final(second)["coins"] == coins,
          "run 2: the store keeps it: %s" % settings)

    warned = [t for t in (e["text"] for e in third if e.get("kind") == "log" and e.get("level") == "warning")
              if "ShopOwned" in t]
    check(len(warned) == 1, "run 3 (ShopOwned damaged): named once: %s" % warned)
    check(colour_of(third, top) is not None and not close(colour_of(third, top), item["primary"]),
          "run 3: the default look: top %s" % colour_of(third, top))
    check(final(third)["coins"] == coins, "run 3: coins kept: %d" % final(third)["coins"])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
