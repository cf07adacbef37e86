#!/usr/bin/env bash
# Long random play and crash soaks.
#   scripts/soak.sh SEED FRAMES [preset]   the monkey player over every catalogue level, invariants
#                                          checked every frame (preset: debug by default; CI uses
#                                          fuzz, ASan + UBSan); any break exits 1
#   scripts/soak.sh --kill N [preset]      N cycles of killing a process while it saves the
#                                          settings store, each file checked afterwards
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: scripts/soak.sh SEED FRAMES [preset] | scripts/soak.sh --kill N [preset]" >&2
  exit 2
fi
preset="${3:-debug}"
jobs="${RAGNAP_BUILD_JOBS:-6}"
scripts/deps.sh
cmake --preset "$preset" >/dev/null

if [ "$1" = --kill ]; then
  cmake --build --preset "$preset" -j "$jobs" --target tests_engine_platform settings_writer
  RAGNAP_KILL_CYCLES="$2" "build/$preset/tests/tests_engine_platform" \
    --gtest_filter='SettingsStoreCrash.KillDuringSaveSoak' --gtest_brief=1
  exit $?
fi

cmake --build --preset "$preset" -j "$jobs" --target ragnap_soak
start=$(date +%s)
set +e
"build/$preset/tests/ragnap_soak" "$1" "$2"
code=$?
set -e
echo "soak: $(( $(date +%s) - start )) s"
if [ $code -gt 128 ]; then echo "soak: crashed (signal $((code - 128)))" >&2; fi
exit $code
