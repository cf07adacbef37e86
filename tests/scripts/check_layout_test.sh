#!/usr/bin/env bash
# scripts/check-layout.sh on copies of the tree's folders (and its README and
# scripts), each with one change planted: the untouched copy passes, a new
# folder or script the Layout does not list fails, and so does a listed folder
# that is gone. Run by ctest (docs.CheckLayoutCatchesPlantedFolders).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/tests/scripts/judge.sh"

# One copy of the tree's folders (the check reads no other file), its README
# and its scripts, with CHANGE made in it; EXPECTED is "pass" or a piece of
# the failure message.
planted() {
  local change=$1 expected=$2 copy="$scratch/tree" status=0 output
  rm -rf "$copy"
  mkdir -p "$copy"
  (cd "$top" && find . -path ./.git -prune -o -path ./build -prune -o -type d -print) |
    while IFS= read -r d; do mkdir -p "$copy/$d"; done
  cp "$top/README.md" "$copy/"
  cp "$top"/scripts/* "$copy/scripts/"
  (cd "$copy" && eval "$change")
  output=$(ROOT="$copy" "$copy/scripts/check-layout.sh" 2>&1) || status=$?
  judge "'$change'" "$expected" "$status" "$output"
}

planted ":" pass
planted "mkdir game/props/vehicles" "game/props/vehicles/ is not in README.md's Layout"
planted "mkdir engine/net" "engine/net/ is not in README.md's Layout"
planted "mkdir engine/physics/detail/more" "engine/physics/detail/more/ is not in README.md's Layout"
planted "mkdir tests/stress" "tests/stress/ is not in README.md's Layout"
planted "mkdir tools" "tools/ is not in README.md's Layout"
planted "touch scripts/lint.sh" "scripts/lint.sh is not in README.md's Layout"
planted "rmdir engine/physics/detail" "names engine/physics/detail/, which is not there"
planted "mkdir build-extra" pass
verdict check-layout
