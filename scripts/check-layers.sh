#!/usr/bin/env bash
# The engine's layering, checked from the include lines:
#  - engine/ never includes game/ (nor app/ or tests/);
#  - an engine folder includes only folders declared before it here, lowest first:
layers=(platform audio frame scene content physics render ui anim app)
# Known inclusions against that order, each to be broken by a move; a new one
# fails the check, and so does an entry here that no longer happens.
known=(
  "engine/frame/FrameLoop.h -> scene"
  "engine/frame/Scheduler.cpp -> scene"
  "engine/scene/Component.cpp -> content"
)
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

status=0
if grep -rnE '#include "(game|app|tests)/' engine; then
  echo "layers: engine/ includes the game, the app or the tests (above)" >&2
  status=1
fi

found=()
while IFS= read -r file; do
  folder=$(echo "$file" | cut -d/ -f2)
  [ -d "engine/$folder" ] || continue  # files at engine/'s top register everything
  own=$(rank "$folder")
  if [ "$own" -lt 0 ]; then
    echo "layers: engine/$folder is not in the declared order (scripts/check-layers.sh)" >&2
    status=1
    continue
  fi
  while IFS= read -r target; do
    [ "$target" = "$folder" ] && continue
    other=$(rank "$target")
    if [ "$other" -lt 0 ] || [ "$other" -gt "$own" ]; then found+=("$file -> $target"); fi
  done < <(grep -oE '#include "engine/[a-z]+/' "$file" | cut -d/ -f2 | sort -u)
done < <(find engine -name '*.h' -o -name '*.cpp' | sort)

for f in "${found[@]}"; do
  printf '%s\n' "${known[@]}" | grep -qxF "$f" && continue
  echo "layers: $f (engine/$(echo "$f" | cut -d/ -f2) may only include: lower folders of ${layers[*]})" >&2
  status=1
done
for k in "${known[@]}"; do
  printf '%s\n' "${found[@]}" | grep -qxF "$k" || { echo "layers: \"$k\" is gone: drop it from the known list" >&2; status=1; }
done
[ $status -eq 0 ] && echo "layers: engine includes keep the order ${layers[*]} (${#known[@]} known exceptions)"
exit $status
