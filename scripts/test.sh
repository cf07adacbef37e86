#!/usr/bin/env bash
# Builds ragnap and runs every test: runtime, game, level scripts, screenshots.
# Usage: scripts/test.sh [preset]   (debug by default; release, asan-ubsan, ci, fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"

scripts/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"

# The screenshot tests need a display; Xvfb gives them one anywhere.
runner=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
# Two tests per core: many of them spend their time starting a process or
# waiting on a child or on Xvfb rather than computing.
"${runner[@]}" ctest --preset "$preset" -j "$(( $(nproc) * 2 ))"
