#!/bin/sh
# The shop end to end on the real binary, three runs on one data folder:
# 1. win the first three levels (the chest opens: its coins in the trace and
#    the count), buy the first item and wear it; 2. start the game again and
#    find it still worn (the sleeper's mesh colours, the "look" trace line);
# 3. damage the purchases value and start again: the default look, the
#    coins kept. Usage: scripts/shop-demo.sh [build-dir]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/debug}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  "$build/app/ragnap" --headless --content "$here/content" --data-dir "$work/data" --script "$1" --trace "$2" \
    > "$work/run.log" 2>&1 || { tail -5 "$work/run.log"; exit 1; }
}
run "$here/tests/shop/win_chest_and_buy.json" "$work/1.jsonl"
run "$here/tests/shop/wear_after_restart.json" "$work/2.jsonl"
python3 - "$work/data/settings.json" <<'PY'
import json, sys
path = sys.argv[1]
with open(path) as f:
    s = json.load(f)
# A purchases value no build of the shop wrote: bit 30 names no item.
s["ShopOwned"] = 1 << 30
with open(path, "w") as f:
    json.dump(s, f)
PY
run "$here/tests/shop/wear_after_restart.json" "$work/3.jsonl"
python3 "$here/tests/tools/check_shop_runs.py" "$here/content/shop.json" "$work/1.jsonl" "$work/2.jsonl" "$work/3.jsonl"
