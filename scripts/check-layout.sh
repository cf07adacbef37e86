#!/usr/bin/env bash
# README's Layout section against the tree: it fails when a folder of
# engine/ or game/ (at any depth), a top-level folder, a folder of tests/ or a
# script under scripts/ is missing from the section's tree, or when a folder
# the tree names is gone. A folder is named by its own line, indented two
# spaces per level below its parent ("engine/", then "  physics/", then
# "    detail/"); a script by its file name anywhere in the tree.
# ROOT: check another copy (the script's own test plants a folder in one).
set -euo pipefail
cd "${ROOT:-$(dirname "$0")/..}"

python3 - <<'PY'
import os, re, sys

text = open("README.md", encoding="utf-8").read()
section = re.search(r"^## Layout\n(.*?)(?=^## |\Z)", text, re.M | re.S)
if not section:
    sys.exit("layout: README.md has no \"## Layout\" section")
block = re.search(r"^```\n(.*?)^```", section.group(1), re.M | re.S)
if not block:
    sys.exit("layout: README.md's Layout section has no tree (a ``` block)")
tree = block.group(1)

named, parents = set(), []
for line in tree.splitlines():
    m = re.match(r"^( *)(\S+/)(\s|$)", line)
    if not m:
        continue
    depth = len(m.group(1)) // 2
    parents = parents[:depth] + [m.group(2).rstrip("/")]
    named.add("/".join(parents))

wanted = set()
for top in ("engine", "game"):
    for folder, dirs, _ in os.walk(top):
        dirs[:] = [d for d in dirs if d != "__pycache__"]
        wanted.add(folder)
ignored = {".git", "build", "out"}
wanted |= {d for d in os.listdir(".") if os.path.isdir(d) and d not in ignored and not d.startswith("build-")}
wanted |= {os.path.join("tests", d) for d in os.listdir("tests") if os.path.isdir(os.path.join("tests", d))}

problems = [f"layout: {d}/ is not in README.md's Layout" for d in sorted(wanted - named)]
problems += [f"layout: README.md's Layout names {d}/, which is not there" for d in sorted(named) if not os.path.isdir(d)]
words = set(re.findall(r"[\w.-]+", tree))
problems += [f"layout: scripts/{s} is not in README.md's Layout"
             for s in sorted(os.listdir("scripts")) if os.path.isfile(os.path.join("scripts", s)) and s not in words]
for p in problems:
    print(p, file=sys.stderr)
if problems:
    sys.exit(1)
print(f"layout: README.md's Layout names all {len(wanted)} folders checked and every script")
PY
