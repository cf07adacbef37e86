#!/usr/bin/env bash
# The code's layering, checked from the include lines. Every include of a
# file of the tree counts, however it is written: "engine/x/Y.h", <game/Y.h>,
# "../x/Y.h" or a bare "Y.h" beside the including file, each resolved the way
# the compiler resolves it to a path from the repository's top.
#
# The engine:
#  - engine/ never includes game/ (nor app/, bench/ or tests/); its targets
#    also see only engine/ on their include path (engine/CMakeLists.txt), so
#    a build catches a direct "game/..." include before this does;
#  - an engine folder includes only folders declared before it here, lowest first:
layers=(platform audio frame scene content physics render ui anim app)
# Known inclusions against that order, each to be broken by a move; a new one
# fails the check, and so does an entry here that no longer happens.
known=(
  "engine/frame/FrameLoop.h -> scene"
  "engine/frame/Scheduler.cpp -> scene"
  "engine/scene/Component.cpp -> content"
)
# The game's props (game/props/<family>/, and shared/ for what the families
# share):
#  - a family includes the engine, props/shared, its own folder, the families
#    it is declared to build on below, and only these game headers, the ones
#    a prop talks to:
prop_talks_to=(
  game/ui/UIHandler.h
  game/character/Emoji.h
  game/input/JointController.h
  game/core/GameManager.h
  game/sound/GameSounds.h
  game/services/Kestrum.h
  game/effects/Emission.h
)
#  - a family builds on another only where it is declared here ("family ->
#    family it may include"): a train door and a boat follow a TriggerDetector;
prop_builds_on=(
  "doors -> goals"
)
#  - props/shared includes the engine, itself and the headers above, never a family;
#  - nothing outside game/props/ includes game/props/ except the registration
#    (game/props/PropComponents.h), and these known exceptions:
props_known=(
  "game/GameRuntime.cpp -> game/props/shared/RuntimeCopies.h"
  # The level checker measures what these props measure (the lifted hand
  # over an item, a point inside a zone), with their own code.
  "game/tools/LevelChecks.cpp -> game/props/shared/PickUpColumn.h"
  "game/tools/LevelChecks.cpp -> game/props/shared/GoalMetSign.h"
)
set -euo pipefail

# Whether $1 is one of the words after it (no pipe: with pipefail, a grep -q
# that stops early fails the printf feeding it).
listed() {
  local wanted=$1 item
  shift
  for item in "$@"; do [ "$item" = "$wanted" ] && return 0; done
  return 1
}
# ROOT: check another copy of the tree (the script's own test plants faults in one).
cd "${ROOT:-$(dirname "$0")/..}"

# Every include of engine/ and game/ that names a file of the tree, as
# "FILE -> TARGET", both paths from the top. Quoted includes are looked up
# beside the including file first, as the compiler does.
all_includes=$(python3 - <<'PY'
import os, re
include = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]', re.M)
for top in ("engine", "game"):
    for folder, _, names in sorted(os.walk(top)):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for target in include.findall(text):
                for candidate in (os.path.join(folder, target), target):
                    if os.path.exists(candidate):
                        resolved = os.path.relpath(os.path.normpath(candidate))
                        if resolved.split(os.sep)[0] in ("engine", "game", "app", "tests", "bench"):
                            print(f"{path} -> {resolved}")
                        break
PY
)

declare -A ranks
for i in "${!layers[@]}"; do ranks[${layers[$i]}]=$i; done

status=0

# --- the engine
if grep -E '^engine/[^ ]* -> (game|app|tests|bench)/' <<<"$all_includes"; then
  echo "layers: engine/ includes the game, the app, the benchmarks or the tests (above)" >&2
  status=1
fi

found=()
while IFS= read -r line; do
  [ -n "$line" ] || continue
  file=${line%% -> *}
  target=${line##* -> }
  folder=${file#engine/}
  folder=${folder%%/*}
  [ -d "engine/$folder" ] || continue  # files at engine/'s top register everything
  [[ "$target" == engine/*/* ]] || continue
  to=${target#engine/}
  to=${to%%/*}
  [ "$to" = "$folder" ] && continue
  own=${ranks[$folder]:--1}
  if [ "$own" -lt 0 ]; then
    echo "layers: engine/$folder is not in the declared order (scripts/check-layers.sh)" >&2
    status=1
    continue
  fi
  other=${ranks[$to]:--1}
  if [ "$other" -lt 0 ] || [ "$other" -gt "$own" ]; then found+=("$file -> $to"); fi
done < <(grep -E '^engine/' <<<"$all_includes" || true)
found_unique=$(printf '%s\n' "${found[@]+"${found[@]}"}" | sort -u | sed '/^$/d')

while IFS= read -r f; do
  [ -n "$f" ] || continue
  listed "$f" "${known[@]}" && continue
  echo "layers: $f (engine/$(echo "$f" | cut -d/ -f2) may only include: lower folders of ${layers[*]})" >&2
  status=1
done <<<"$found_unique"
for k in "${known[@]}"; do
  grep -qxF "$k" <<<"$found_unique" || { echo "layers: \"$k\" is gone: drop it from the known list" >&2; status=1; }
done

# --- the game's props
family_of() {  # sets family: game/props/<family>/... -> family; anything else -> empty
  family=
  case "$1" in
    game/props/*/*) family=${1#game/props/}; family=${family%%/*} ;;
  esac
}
props_found=()
while IFS= read -r line; do
  [ -n "$line" ] || continue
  file=${line%% -> *}
  target=${line##* -> }
  family_of "$file"
  from=$family
  if [ -z "$from" ]; then
    # Outside the families: only the registration may reach into props/.
    case "$file" in game/props/*) continue ;; esac
    case "$target" in
      game/props/PropComponents.h) ;;
      game/props/*) props_found+=("$file -> $target") ;;
    esac
    continue
  fi
  case "$target" in
    engine/* | game/props/shared/* | game/props/PropComponents.h) continue ;;
  esac
  family_of "$target"
  to=$family
  if [ -n "$to" ]; then
    [ "$to" = "$from" ] && continue
    if [ "$from" != shared ] && listed "$from -> $to" "${prop_builds_on[@]}"; then continue; fi
    echo "layers: $file includes $target: props/$from may not include props/$to (declared: ${prop_builds_on[*]})" >&2
    status=1
    continue
  fi
  listed "$target" "${prop_talks_to[@]}" && continue
  echo "layers: $file includes $target: a prop talks only to ${prop_talks_to[*]}" >&2
  status=1
done < <(grep -E '^game/' <<<"$all_includes" || true)

props_unique=$(printf '%s\n' "${props_found[@]+"${props_found[@]}"}" | sort -u | sed '/^$/d')
while IFS= read -r f; do
  [ -n "$f" ] || continue
  listed "$f" "${props_known[@]}" && continue
  echo "layers: $f: outside game/props/ only the registration includes props/ (game/props/PropComponents.h)" >&2
  status=1
done <<<"$props_unique"
for k in "${props_known[@]}"; do
  grep -qxF "$k" <<<"$props_unique" || { echo "layers: \"$k\" is gone: drop it from the props' known list" >&2; status=1; }
done

[ $status -eq 0 ] && echo "layers: engine includes keep the order ${layers[*]} (${#known[@]} known exceptions); prop families include only the engine, props/shared and ${#prop_talks_to[@]} game headers (${#prop_builds_on[@]} declared family dependencies, ${#props_known[@]} known outside includes)"
exit $status
