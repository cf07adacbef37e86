#!/usr/bin/env bash
# Builds ragnap and plays it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target ragnap
exec build/release/app/ragnap --content content "$@"
