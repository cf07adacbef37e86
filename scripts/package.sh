#!/usr/bin/env bash
# Builds the player's package: a release build installed under /usr, packed by
# CPack as a .deb whose Depends come from dpkg-shlibdeps.
# Usage: scripts/package.sh [build dir]   (prints the .deb's path last; JOBS=N to limit the build)
#   Without a build dir: a release build of its own without tests (build/package).
#   With one (CI passes build/ci, the release build whose tests it has just
#   run): packs that build's ragnap, so the package is the binary that was
#   tested. It must be a Release build configured with the prefix /usr.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-}"

scripts/deps.sh
if [ -z "$build" ]; then
  build=build/package
  # Optimised as CI's build and the arm64 build are (-O2), not CMake's -O3.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAGNAP_BUILD_TESTS=OFF \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
else
  cache="$build/CMakeCache.txt"
  [ -f "$cache" ] || { echo "package: $build is not a configured build" >&2; exit 1; }
  grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$cache" ||
    { echo "package: $build is not a Release build" >&2; exit 1; }
  grep -qx 'CMAKE_INSTALL_PREFIX:PATH=/usr' "$cache" ||
    { echo "package: $build is not configured with the prefix /usr" >&2; exit 1; }
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target ragnap ragnap_docs
rm -f "$build"/ragnap_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/ragnap_*.deb
