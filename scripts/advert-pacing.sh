#!/bin/sh
# Plays 30 minutes of ordinary play headless under the shipped remote
# configuration and counts its adverts from the trace: at most 8
# interstitials, none within 5 s after a rewarded advert, none two within
# 120 s. Usage: scripts/advert-pacing.sh [build-dir] [minutes]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/debug}
minutes=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/tests/tools/ordinary_play.py" --minutes "$minutes" --out "$work/play.json"
"$build/app/ragnap" --headless --content "$here/content" --script "$work/play.json" \
  --trace "$work/play.jsonl" --data-dir "$work/data" > "$work/run.log" 2>&1 || {
  tail -5 "$work/run.log"; exit 1; }
python3 "$here/tests/tools/count_adverts.py" "$work/play.jsonl" --max-interstitials 8 --after-rewarded 5 \
  --min-gap 120 --min-minutes "$minutes"
