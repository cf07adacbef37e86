#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz: clang, ASan, UBSan) and runs them.
# Usage: scripts/fuzz.sh [target|all] [seconds]      (all, 60 s each by default)
#   FUZZ_JOBS=N   parallel workers per target (default 1)
#   FUZZ_RUNS=N   stop after N executions instead of after the time
# Targets: fuzz_template fuzz_content_check fuzz_remote_config fuzz_settings fuzz_script fuzz_font.
# Seeds come from tests/fuzz/corpus/<target>/ (read only); what the run finds
# goes to build/fuzz/corpus/<target>/. A crash stops the run with exit code 1
# and leaves the input as build/fuzz/findings/<target>/crash-*: shrink it
# (the target with -minimize_crash=1 -runs=100000 FILE), fix the fault, and
# keep the shrunk input in tests/fuzz/corpus/<target>/ so every later run
# replays it first.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:-all}"
seconds="${2:-60}"
jobs="${FUZZ_JOBS:-1}"

scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${RAGNAP_BUILD_JOBS:-6}"

all=(fuzz_template fuzz_content_check fuzz_remote_config fuzz_settings fuzz_script fuzz_font)
if [ "$target" = all ]; then targets=("${all[@]}"); else targets=("$target"); fi

status=0
for t in "${targets[@]}"; do
  binary="build/fuzz/tests/fuzz/$t"
  [ -x "$binary" ] || { echo "fuzz: no target $t (one of ${all[*]})" >&2; exit 2; }
  work="build/fuzz/corpus/$t"
  findings="build/fuzz/findings/$t"
  mkdir -p "$work" "$findings"
  args=(-max_total_time="$seconds" -print_final_stats=1 -dict=tests/fuzz/json.dict
        -artifact_prefix="$findings/" -timeout=10 -rss_limit_mb=4096 -max_len=65536)
  [ -n "${FUZZ_RUNS:-}" ] && args+=(-runs="$FUZZ_RUNS")
  if [ "$jobs" -gt 1 ]; then args+=(-fork="$jobs" -ignore_crashes=0); fi
  echo "fuzz: $t for ${seconds}s" >&2
  if ! ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
      "$binary" "${args[@]}" "$work" "tests/fuzz/corpus/$t"; then
    echo "fuzz: $t found a fault; see $findings/" >&2
    status=1
  fi
done
exit $status
