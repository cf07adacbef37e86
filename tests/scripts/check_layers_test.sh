#!/usr/bin/env bash
# scripts/check-layers.sh on copies of the tree, each with one include line
# planted: the untouched tree and the allowed plantings pass, every breach
# fails with its own message. Run by ctest (layers.CheckLayersCatchesPlantedIncludes).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/scripts/judge.sh"

# file | line planted at its top | expected: "pass" or a piece of the failure message
cases=(
  "engine/render/Camera.cpp|#include \"../platform/Log.h\"|pass"
  "game/props/doors/Boat.cpp|#include \"../goals/Rails.h\"|pass"
  "game/props/held/Key.cpp|#include \"../shared/Glide.h\"|pass"
  "engine/platform/Log.h|#include \"../render/Renderer.h\"|engine/platform/Log.h -> render"
  "engine/scene/Scene.h|#include \"../../game/GameRuntime.h\"|engine/ includes the game"
  "engine/scene/Scene.h|#include <game/GameRuntime.h>|engine/ includes the game"
  "engine/frame/Time.h|#include \"Scheduler.h\"|pass"
  "engine/platform/Input.cpp|#include <engine/ui/Button.h>|engine/platform/Input.cpp -> ui"
  "game/props/goals/Rails.cpp|#include \"game/props/held/Key.h\"|props/goals may not include props/held"
  "game/props/held/Key.cpp|#include \"../goals/Rails.h\"|props/held may not include props/goals"
  "game/props/shared/Glide.cpp|#include \"game/props/held/Key.h\"|props/shared may not include props/held"
  "game/props/held/Key.cpp|#include \"game/headless/Script.h\"|a prop talks only to"
  "game/ui/UIHandler.cpp|#include \"game/props/held/Key.h\"|only the registration includes props/"
  "game/GameComponents.cpp|#include \"game/props/PropComponents.h\"|pass"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$entry"
  copy="$scratch/tree"
  rm -rf "$copy"
  mkdir -p "$copy/scripts"
  cp -r "$top/engine" "$top/game" "$copy/"
  cp "$top/scripts/check-layers.sh" "$copy/scripts/"
  { echo "$line"; cat "$copy/$file"; } >"$copy/$file.planted"
  mv "$copy/$file.planted" "$copy/$file"
  status=0
  output=$(ROOT="$copy" "$copy/scripts/check-layers.sh" 2>&1) || status=$?
  judge "$line in $file" "$expected" "$status" "$output"
done
verdict check-layers
