#!/bin/sh
# Takes the screenshots shown in the README (docs/screenshots): every shot in
# tests/tools/shots/ (a headless script that ends where the picture is taken)
# in portrait (1080x1920) and landscape (1920x1080), the reference sizes. Each
# picture is quantised with pngquant (scripts/deps.sh installs it) so the
# committed files stay small; without it they are kept as drawn.
# CONTENT=DIR draws another content folder (an older checkout's, for a before/after).
# SHOTS="shop map" takes only those shots.
#   [CONTENT=DIR] [SHOTS=...] tests/tools/take_screenshots.sh [OUT_DIR] [BUILD_DIR]
set -eu
out=${1:-docs/screenshots}
build=${2:-build/debug}
mkdir -p "$out"
shoot() {  # script size file
  xvfb-run -a -s "-screen 0 1920x1920x24" "$build/app/ragnap" --content "${CONTENT:-content}" --headless --script "$1" --window "$2" \
    --screenshot "$3" --shots-only >/dev/null 2>&1 || { echo "shot $1 ($2) failed" >&2; exit 1; }
  if command -v pngquant >/dev/null 2>&1; then
    pngquant --force --quality 70-95 --speed 3 --output "$3" "$3" || echo "pngquant left $3 as drawn" >&2
  fi
}
for shot in tests/tools/shots/*.json; do
  name=$(basename "$shot" .json)
  if [ -n "${SHOTS:-}" ]; then
    case " $SHOTS " in *" $name "*) ;; *) continue ;; esac
  fi
  shoot "$shot" 1080x1920 "$out/${name}_portrait.png"
  shoot "$shot" 1920x1080 "$out/${name}_landscape.png"
done
echo "screenshots in $out"
