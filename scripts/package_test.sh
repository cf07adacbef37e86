#!/usr/bin/env bash
# Checks a built package the way a player gets it: installs the .deb with
# dpkg into a clean scratch root (its libraries are the host's, so dependencies
# are checked by name only: --force-depends), plays the teddy level's winning script with the installed
# binary from a folder outside the source tree, and checks that it wins; then
# hides the installed content and checks the binary says where it looked.
# Before playing it checks what Debian's tools say of the package: lintian
# (no error and no warning), desktop-file-validate and appstreamcli validate,
# each skipped with a word when it is not installed (scripts/deps.sh installs them).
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
binary="$root/usr/games/ragnap"
content="$root/usr/share/games/ragnap"
echo "package test: install size: binary $(stat -c %s "$binary") bytes (stripped), content $(du -sb "$content" | cut -f1) bytes"
for f in usr/games/ragnap usr/share/games/ragnap/main.json \
         usr/share/applications/ragnap.desktop usr/share/icons/hicolor/256x256/apps/ragnap.png \
         usr/share/icons/hicolor/512x512/apps/ragnap.png usr/share/metainfo/io.github.ragnap.ragnap.metainfo.xml \
         usr/share/man/man6/ragnap.6.gz usr/share/doc/ragnap/copyright usr/share/doc/ragnap/changelog.gz; do
  [ -e "$root/$f" ] || { echo "package test: FAILED: the package has no /$f" >&2; exit 1; }
done
for f in STYLE.md fonts/DejaVuSans.LICENSE; do
  [ ! -e "$content/$f" ] || { echo "package test: FAILED: the package installs $f as content" >&2; exit 1; }
done
# The font is the system's: a relative link that, installed in /, lands on
# fonts-dejavu-core's DejaVu Sans.
font="$content/fonts/DejaVuSans.ttf"
system_font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[ -L "$font" ] && [ "$(realpath -m "/usr/share/games/ragnap/fonts/$(readlink "$font")")" = "$system_font" ] ||
  { echo "package test: FAILED: fonts/DejaVuSans.ttf is not a link to fonts-dejavu-core's DejaVu Sans" >&2; exit 1; }
if [ -r "$system_font" ]; then
  cmp -s "$system_font" "$source_dir/content/fonts/DejaVuSans.ttf" ||
    echo "package test: note: the system's DejaVu Sans differs from content/fonts' copy (the text is drawn in the system's)"
else
  echo "package test: FAILED: fonts-dejavu-core is not installed here, so the installed game has no font" >&2
  exit 1
fi
for d in libsdl2 fonts-dejavu-core; do
  dpkg-deb -f "$deb" Depends | grep -q "$d" || { echo "package test: FAILED: Depends does not name $d" >&2; exit 1; }
done

# Debian's checks on the package and on its desktop entry and metainfo.
if command -v lintian >/dev/null; then
  lintian_out=$(lintian --display-info --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)
  echo "package test: lintian: ${lintian_out:-nothing to say}"
  if grep -qE '^[EW]: ' <<<"$lintian_out"; then
    echo "package test: FAILED: lintian reports errors or warnings (above)" >&2
    exit 1
  fi
else
  echo "package test: lintian SKIPPED: not installed"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/ragnap.desktop" ||
    { echo "package test: FAILED: desktop-file-validate (above)" >&2; exit 1; }
  echo "package test: desktop-file-validate: clean"
else
  echo "package test: desktop-file-validate SKIPPED: not installed"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/io.github.ragnap.ragnap.metainfo.xml" ||
    { echo "package test: FAILED: appstreamcli validate (above)" >&2; exit 1; }
else
  echo "package test: appstreamcli SKIPPED: not installed"
fi

# A player's folder: nothing of the source tree around, the script a copy.
play="$scratch/home"
mkdir -p "$play"
cp "$source_dir/tests/levels/teddy_win.json" "$play/level1.json"
cd "$play"
status=0
"$binary" --headless --script level1.json --trace trace.jsonl >out.txt 2>&1 || status=$?
if [ "$status" -ne 0 ] || ! grep -q '"kind":"outcome"' trace.jsonl || ! grep '"kind":"outcome"' trace.jsonl | grep -q '"completed"'; then
  echo "package test: FAILED: the installed ragnap did not win level 1 (exit $status)" >&2
  cat out.txt >&2
  exit 1
fi
echo "package test: the installed ragnap wins level 1 from $play"

# One drawn frame, where a display can be had: the installed content's font
# link, with fonts-dejavu-core's file where that package puts it in the
# scratch root, must give the game its font (else it warns "fonts: ...").
if command -v xvfb-run >/dev/null; then
  mkdir -p "$root$(dirname "$system_font")"
  ln -sf "$system_font" "$root$system_font"
  status=0
  xvfb-run -a "$binary" --headless --screenshot shot.png --frames 2 --window 270x480 >out.txt 2>&1 || status=$?
  if [ "$status" -ne 0 ] || [ ! -s shot.png ] || grep -q 'fonts:' out.txt; then
    echo "package test: FAILED: the installed ragnap did not draw a frame with its font (exit $status)" >&2
    cat out.txt >&2
    exit 1
  fi
  echo "package test: the installed ragnap draws a frame with the system's DejaVu Sans"
  rm -f "$root$system_font"
else
  echo "package test: the drawn frame SKIPPED: no xvfb-run"
fi

mv "$content" "$content.hidden"
status=0
"$binary" --headless --script level1.json >out.txt 2>&1 || status=$?
if [ "$status" -eq 0 ] || ! grep -q "looked for main.json in .*$content" out.txt; then
  echo "package test: FAILED: without its content the installed ragnap did not say where it looked (exit $status)" >&2
  cat out.txt >&2
  exit 1
fi
echo "package test: without its content: $(cat out.txt)"
echo "package test: passed"
