#!/usr/bin/env bash
# Builds the game and the demo data generator (not the tests and the
# benchmarks, which the test command builds), prepares the working folder
# and starts the game there. Arguments are passed to the game.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
if [ ! -x "$BUILD_DIR/yeltwin" ]; then
  echo "play: building the game into $BUILD_DIR; the first build takes a few minutes"
fi
"$ROOT/scripts/setup.sh" yeltwin yeltwin_datagen
cd "$BUILD_DIR/game"
exec "$BUILD_DIR/yeltwin" "$@"
