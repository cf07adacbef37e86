#!/usr/bin/env bash
# The product's CPU: cross-builds ragnap for 64-bit Arm (Debian's cross
# compiler and :arm64 libraries) and runs the test suite under qemu-aarch64.
# GL tests draw with Mesa's softpipe (llvmpipe crashes under qemu 7.2) in
# SDL's offscreen driver. Then plays every level script on both CPUs and
# compares the traces (scripts/compare_traces.py).
# Usage: scripts/arm64.sh [x86-64 ragnap to compare with]   (JOBS=N limits the build and the suite;
#        ARM64_SKIP_PIXEL_TESTS=1 leaves out the slow drawn-pixel GL tests, as CI does)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  crossbuild-essential-arm64 qemu-user
  libbullet-dev:arm64 libsdl2-dev:arm64 libsdl2-mixer-dev:arm64 libgles-dev:arm64 libegl-dev:arm64 libstb-dev:arm64
  libspdlog-dev:arm64 libfmt-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
  libgl1-mesa-dri:arm64 libegl-mesa0:arm64
  # SDL2_mixer pulls in fluidsynth, which needs a JACK development package:
  # JACK1's (libjack-dev, the one apt picks first) cannot be installed for two
  # architectures at once, JACK2's can, so both sides get JACK2's.
  libjack-jackd2-dev libjack-jackd2-dev:arm64
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "ragnap arm64: installing ${missing[*]}" >&2
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  dpkg --print-foreign-architectures | grep -qx arm64 || $sudo dpkg --add-architecture arm64
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "${JOBS:-$(nproc)}"

# No display: the hidden GL windows of the tests use SDL's offscreen driver (EGL).
export GALLIUM_DRIVER=softpipe
unset DISPLAY WAYLAND_DISPLAY
# The golden traces (tests/levels/golden) are recorded on x86-64: arm64's
# fused multiply-adds (and its libm) round differently, so the dumped poses
# drift in the last digits and those tests cannot hold here. They are skipped
# by name; the trace comparison below checks what must agree on both CPUs.
skip='GoldenTrace\.'
echo "arm64: skipping $(ctest --preset arm64 -N -R "$skip" | grep -c 'Test *#') tests matching '$skip':" \
  "the golden traces are x86-64's and floating point differs on arm64;" \
  "scripts/compare_traces.py checks outcomes, panels and final states against x86-64 instead"
# ARM64_SKIP_PIXEL_TESTS=1 (CI, on 2 cores) leaves out the tests that read
# back drawn pixels: under qemu, Mesa's softpipe is emulated instruction by
# instruction (one of them takes two minutes), and what they check is drawn
# from the same C++ on x86-64. The window, context and float-target tests run.
if [ "${ARM64_SKIP_PIXEL_TESTS:-0}" = 1 ]; then
  pixels='render\.GlScene\.(BackgroundFillsTheEmptySky|LitBoxShowsItsColourWhereItProjects|SunShadowFallsUnderTheBox'
  pixels+='|EmissionKeywordAddsTheEmissionColour|SeeThroughColourBlendsWithWhatIsBehind|HalfTransparentPanelHalvesWhatIsBehind'
  pixels+='|TextLabelDrawsInsideItsRectOnly|WorldSpaceItemsSitWhereTheCanvasIs|OnGuiTextureLandsInItsScreenRect'
  pixels+='|EveryShapeLineAndPuffShowsItsColourFacingTheCamera|ScreenshotFileHoldsTheFrameTopRowFirst)$'
  pixels+='|game_effects\.SnowPaintGl\.|ui\.UiOnScreen\.|render\.SdlAppTest\.ScreenshotRunWritesTheLastFrame$'
  # Draws 110 frames of a level through softpipe: minutes under qemu. The
  # backend's allocations are the same C++ as on x86-64, where step 1 counts them.
  pixels+='|frame_cost\.DrawnFrames\.'
  echo "arm64: skipping $(ctest --preset arm64 -N -R "$pixels" | grep -c 'Test *#') drawing GL tests" \
    "(ARM64_SKIP_PIXEL_TESTS=1): softpipe under qemu is too slow for CI's time; the ci step draws them on x86-64:"
  ctest --preset arm64 -N -R "$pixels" | sed -n 's/^ *Test *#[0-9]*: /arm64:   skipped /p'
  skip+="|$pixels"
fi
# The suite's verdict waits until the traces are compared too.
suite=0
ctest --preset arm64 -j "${JOBS:-$(nproc)}" -E "$skip" >build/arm64/ctest.log 2>&1 || suite=$?
sed -n '/tests passed/,$p' build/arm64/ctest.log
result=$(grep -E "tests passed" build/arm64/ctest.log || true)
echo "arm64 suite (qemu-aarch64): ${result:-no result line (see build/arm64/ctest.log)}"

traces=0
x86="${1:-build/debug/app/ragnap}"
if [ -n "${1:-}" ] && [ ! -x "$x86" ]; then
  echo "arm64: no x86-64 ragnap at $x86 to compare the traces with" >&2
  traces=1
elif [ -x "$x86" ]; then
  python3 scripts/compare_traces.py --x86 "$x86" --arm64 build/arm64/app/ragnap tests/levels/*.json || traces=$?
else
  echo "arm64: no x86-64 ragnap at $x86; traces not compared"
fi
[ "$suite" -eq 0 ] && [ "$traces" -eq 0 ]
