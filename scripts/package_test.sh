#!/usr/bin/env bash
# Checks a built package the way a player gets it: installs the .deb with
# dpkg into a clean scratch root (its libraries are the host's, so dependencies
# are checked by name only: --force-depends), plays the teddy level's winning script with the installed
# binary from a folder outside the source tree, and checks that it wins; then
# hides the installed content and checks the binary says where it looked.
# Usage: scripts/package_test.sh [path/to/ragnap_*.deb]   (default: build/package's)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

if ! command -v dpkg-deb >/dev/null; then
  echo "package test: SKIPPED: dpkg-deb is not installed (not a Debian machine), so no .deb can be unpacked"
  exit 0
fi
deb="${1:-$(ls build/package/ragnap_*.deb 2>/dev/null | head -n1)}"
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "package test: no .deb given and none in build/package (run scripts/package.sh)" >&2
  exit 1
fi
deb=$(realpath "$deb")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --log=/dev/null --force-depends --force-not-root -i "$deb" >"$scratch/dpkg.txt" 2>&1 || {
  echo "package test: FAILED: dpkg -i into a scratch root" >&2; cat "$scratch/dpkg.txt" >&2; exit 1; }
echo "package test: $(basename "$deb") installed into a scratch root; Depends: $(dpkg-deb -f "$deb" Depends)"
echo "package test: install size: binary $(stat -c %s "$root/usr/bin/ragnap") bytes (stripped), content $(du -sb "$root/usr/share/ragnap" | cut -f1) bytes"
for f in usr/bin/ragnap usr/share/ragnap/main.json usr/share/ragnap/fonts/DejaVuSans.ttf \
         usr/share/applications/ragnap.desktop usr/share/icons/hicolor/256x256/apps/ragnap.png \
         usr/share/icons/hicolor/512x512/apps/ragnap.png usr/share/metainfo/io.github.ragnap.ragnap.metainfo.xml; do
  [ -e "$root/$f" ] || { echo "package test: FAILED: the package has no /$f" >&2; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || { echo "package test: FAILED: Depends does not name SDL2" >&2; exit 1; }

# A player's folder: nothing of the source tree around, the script a copy.
play="$scratch/home"
mkdir -p "$play"
cp "$source_dir/tests/levels/teddy_win.json" "$play/level1.json"
cd "$play"
status=0
"$root/usr/bin/ragnap" --headless --script level1.json --trace trace.jsonl >out.txt 2>&1 || status=$?
if [ "$status" -ne 0 ] || ! grep -q '"kind":"outcome"' trace.jsonl || ! grep '"kind":"outcome"' trace.jsonl | grep -q '"completed"'; then
  echo "package test: FAILED: the installed ragnap did not win level 1 (exit $status)" >&2
  cat out.txt >&2
  exit 1
fi
echo "package test: the installed ragnap wins level 1 from $play"

mv "$root/usr/share/ragnap" "$root/usr/share/ragnap.hidden"
status=0
"$root/usr/bin/ragnap" --headless --script level1.json >out.txt 2>&1 || status=$?
if [ "$status" -eq 0 ] || ! grep -q "looked for main.json in .*$root/usr/share/ragnap" out.txt; then
  echo "package test: FAILED: without its content the installed ragnap did not say where it looked (exit $status)" >&2
  cat out.txt >&2
  exit 1
fi
echo "package test: without its content: $(cat out.txt)"
echo "package test: passed"
