#!/usr/bin/env bash
# Regenerates tests/levels/golden/<stem>.json for every catalogue level from
# its winning script (final positions rounded to 1e-4, the events in order).
# Run it when a change is meant to move them, and say why in the commit.
# Usage: scripts/update-golden.sh [preset]   (debug by default)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
scripts/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${RAGNAP_BUILD_JOBS:-6}" --target tests_levels
# One process per level, as CTest runs them (GoldenTraceProcess checks that a
# level plays the same after others in one process).
for level in $("build/$preset/tests/tests_levels" --gtest_list_tests --gtest_filter='Catalogue/GoldenTrace.*' |
               sed -n 's#^  [A-Za-z]*/\([a-z_0-9]*\).*#\1#p'); do
  RAGNAP_UPDATE_GOLDEN=1 "build/$preset/tests/tests_levels" --gtest_filter="Catalogue/GoldenTrace.*/$level" --gtest_brief=1 >/dev/null
done
git status --short tests/levels/golden
