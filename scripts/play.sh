#!/usr/bin/env bash
# Builds everything, prepares the working folder and starts the game there.
# Arguments are passed to the game.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
cd "$BUILD_DIR/game"
exec "$BUILD_DIR/yeltwin" "$@"
