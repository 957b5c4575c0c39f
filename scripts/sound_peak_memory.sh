#!/usr/bin/env bash
# Peak memory (VmHWM) of stage 1 with a crafted sound in place of the
# stage's music and of a sound effect: the crafted files are the ones the
# sound tests make (test_platform keeps them in a folder when
# YELTWIN_SOUND_FIXTURES names one); each is dropped into a copy of the data
# set and the game runs headless for QUIT_AFTER pumps (default 600), from
# stage 1 without title and intermission. Prints one line per run, an
# intact run first.
#   scripts/sound_peak_memory.sh [BUILD_DIR]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(readlink -f "${1:-$ROOT/build}")"
QUIT="${QUIT_AFTER:-600}"
WORK="$(mktemp -d /tmp/yeltwin_sound_peak_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/fixtures"
YELTWIN_SOUND_FIXTURES="$WORK/fixtures" "$BUILD/tests/test_platform" \
  --gtest_filter='Sound.CraftedFilesAreRefusedAsMissingOnes' >/dev/null

# Plays stage 1 in a copy of the data set with FILE (or nothing) at TARGET.
run() {
  local file="$1" target="$2" dir="$WORK/run"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -r "$BUILD/game/resources" "$dir/resources"
  [ -n "$file" ] && cp "$file" "$dir/resources/Win/$target"
  (cd "$dir" && YELTWIN_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy YELTWIN_QUIT_AFTER="$QUIT" \
    exec "$BUILD/yeltwin" -s 1 -st -si >/dev/null 2>&1) &
  local pid=$! peak=0 hwm
  while kill -0 "$pid" 2>/dev/null; do
    hwm="$(awk '/^VmHWM:/{print $2}' "/proc/$pid/status" 2>/dev/null || true)"
    [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak="$hwm"
    sleep 0.05
  done
  wait "$pid" || true
  if [ -n "$file" ]; then
    echo "VmHWM ${peak} kB: $(basename "$file") as $target"
  else
    echo "VmHWM ${peak} kB: intact"
  fi
}

run "" ""
for f in "$WORK"/fixtures/*; do
  run "$f" bgm/st1.ogg
  run "$f" se/blade.wav
done
