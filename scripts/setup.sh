#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the format check
# need (when missing), configures and builds into $BUILD_DIR (default
# build/), and generates the demo data set into the game's working folder
# $BUILD_DIR/game.
#   scripts/setup.sh                          # every target
#   scripts/setup.sh yeltwin yeltwin_datagen  # only these (and what they need)
# YELTWIN_SANITIZE=1 builds with AddressSanitizer and UBSan.
# YELTWIN_FUZZ=1 instead builds only the fuzz targets with clang (default
# folder build-fuzzer/); it also installs clang and libclang-rt-14-dev.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FUZZ="${YELTWIN_FUZZ:-0}"
if [ "$FUZZ" = "1" ]; then
  BUILD_DIR="${BUILD_DIR:-$ROOT/build-fuzzer}"
else
  BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
fi

PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-mixer-dev libpng-dev
          zlib1g-dev libgtest-dev libbenchmark-dev libvorbis-dev libogg-dev
          libopusenc-dev libopusfile-dev libflac-dev libmpg123-dev
          libx11-dev xvfb clang-format)
[ "$FUZZ" = "1" ] && PACKAGES+=(clang libclang-rt-14-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

if [ "$FUZZ" = "1" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DYELTWIN_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD_DIR" -j "$(nproc)"
  exit 0
fi

SAN=OFF
[ "${YELTWIN_SANITIZE:-0}" = "1" ] && SAN=ON
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DYELTWIN_SANITIZE=$SAN >/dev/null
TARGETS=()
(($#)) && TARGETS=(--target "$@")
cmake --build "$BUILD_DIR" -j "$(nproc)" "${TARGETS[@]}"

GAME_DIR="$BUILD_DIR/game"
mkdir -p "$GAME_DIR"
"$BUILD_DIR/tools/yeltwin_datagen" "$GAME_DIR"
