#!/usr/bin/env bash
# Builds the player's package: a release build without tests, installed under
# /usr, packed by CPack as a .deb whose Depends come from dpkg-shlibdeps.
# Usage: scripts/package.sh   (prints the .deb's path last; JOBS=N to limit the build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/package

scripts/deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAGNAP_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target ragnap
rm -f "$build"/ragnap_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/ragnap_*.deb
