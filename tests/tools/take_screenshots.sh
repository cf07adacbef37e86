#!/bin/sh
# Takes the screenshots shown in the README (docs/screenshots): every shot in
# tests/tools/shots/ (a headless script that ends where the picture is taken)
# in portrait and landscape. The committed pictures are drawn at half the
# reference size (540x960, 960x540) to stay small; with FULL=1 each is also
# drawn at 1080x1920 / 1920x1080 into OUT_DIR/full (to look at, not committed).
# CONTENT=DIR draws another content folder (an older checkout's, for a before/after).
#   [FULL=1] [CONTENT=DIR] tests/tools/take_screenshots.sh [OUT_DIR] [BUILD_DIR]
set -eu
out=${1:-docs/screenshots}
build=${2:-build/debug}
mkdir -p "$out"
shoot() {  # script size file
  xvfb-run -a -s "-screen 0 1920x1920x24" "$build/app/ragnap" --content "${CONTENT:-content}" --headless --script "$1" --window "$2" \
    --screenshot "$3" >/dev/null 2>&1 || { echo "shot $1 ($2) failed" >&2; exit 1; }
}
for shot in tests/tools/shots/*.json; do
  name=$(basename "$shot" .json)
  shoot "$shot" 540x960 "$out/${name}_portrait.png"
  shoot "$shot" 960x540 "$out/${name}_landscape.png"
  if [ "${FULL:-0}" = 1 ]; then
    mkdir -p "$out/full"
    shoot "$shot" 1080x1920 "$out/full/${name}_portrait.png"
    shoot "$shot" 1920x1080 "$out/full/${name}_landscape.png"
  fi
done
echo "screenshots in $out"
