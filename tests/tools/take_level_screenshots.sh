#!/bin/sh
# Takes catalogue levels' start and won screenshots, in portrait and
# landscape, into docs/screenshots/levels: the start card as the level opens,
# and the completed card once its winning script (tests/levels/<stem>_win.json)
# has won and the card has faded in. SIZE=half draws them at 540x960 and
# 960x540 (the reference sizes' aspects, laid out the same, four times
# quicker under software GL); the default is 1080x1920 and 1920x1080. Each
# picture is quantised with pngquant (scripts/deps.sh installs it).
#   [SIZE=half] tests/tools/take_level_screenshots.sh [OUT_DIR] [BUILD_DIR] [STEM...]
set -eu
out=${1:-docs/screenshots/levels}
build=${2:-build/debug}
[ $# -ge 2 ] && shift 2 || shift $#
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
shoot() {  # script size file
  xvfb-run -a -s "-screen 0 1920x1920x24" "$build/app/ragnap" --headless --script "$1" --window "$2" \
    --screenshot "$3" >/dev/null 2>&1 || { echo "shot $1 ($2) failed" >&2; return 1; }
  if command -v pngquant >/dev/null 2>&1; then
    pngquant --force --quality 55-85 --speed 3 --output "$3" "$3" || echo "pngquant left $3 as drawn" >&2
  fi
}
stems=${*:-$(python3 -c "
import json
for s in json.load(open('content/catalogue.json'))['sets']:
    for l in s['Levels']: print(l['levelPrefab'].split('/')[-1][:-5])")}
for stem in $stems; do
  win=tests/levels/${stem}_win.json
  [ -f "$win" ] || { echo "no $win" >&2; continue; }
  python3 - "$win" "$scratch/$stem" <<'PY'
import json, sys
script = json.load(open(sys.argv[1]))
start = {"level": script["level"], "steps": [{"wait": 1.0}]}
won = dict(script)
won["steps"] = script["steps"] + [{"wait": 1.5}]
json.dump(start, open(sys.argv[2] + "_start.json", "w"))
json.dump(won, open(sys.argv[2] + "_won.json", "w"))
PY
  portrait=1080x1920 landscape=1920x1080
  [ "${SIZE:-}" = half ] && portrait=540x960 landscape=960x540
  for shot in start won; do
    shoot "$scratch/${stem}_$shot.json" $portrait "$out/${stem}_${shot}_portrait.png"
    shoot "$scratch/${stem}_$shot.json" $landscape "$out/${stem}_${shot}_landscape.png"
  done
done
echo "screenshots in $out"
