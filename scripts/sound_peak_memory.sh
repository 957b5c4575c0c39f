#!/usr/bin/env bash
# Peak memory (VmHWM) and time of stage 1 with a crafted sound in place of
# the stage's music and of a sound effect: the crafted files are the ones
# the sound tests make (test_platform keeps them in a folder when
# YELTWIN_SOUND_FIXTURES names one); each is dropped into a copy of the data
# set and the game runs headless for QUIT_AFTER pumps (default 600), from
# stage 1 without title and intermission. Last, the scene whose 23 sound
# effects all name one WAV of exactly the bound of one sound (ten minutes
# in the mixer's format, its samples a hole in the file). Prints one line
# per run, an intact run first.
#   scripts/sound_peak_memory.sh [BUILD_DIR]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(readlink -f "${1:-$ROOT/build}")"
QUIT="${QUIT_AFTER:-600}"
WORK="$(mktemp -d /tmp/yeltwin_sound_peak_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/fixtures"
YELTWIN_SOUND_FIXTURES="$WORK/fixtures" "$BUILD/tests/test_platform" \
  --gtest_filter='SoundDecoding.CraftedFilesAreRefusedAsMissingOnes:SoundDecoding.CraftedHeadersAreBoundedBeforeADecoderSeesThem' \
  >/dev/null

# A WAV of SECONDS of silence at 44 100 Hz, 16-bit stereo, at PATH.
long_wav() {
  local path="$1" data=$(( $2 * 44100 * 4 ))
  le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }
  { printf 'RIFF'; le32 $((36 + data)); printf 'WAVEfmt '; le32 16; printf '\x01\x00\x02\x00'
    le32 44100; le32 $((44100 * 4)); printf '\x04\x00\x10\x00data'; le32 "$data"; } >"$path"
  truncate -s $((44 + data)) "$path"
}

# Plays stage 1 in a copy of the data set with FILE (or nothing) at TARGET;
# TARGET "all-se" names FILE in every sound effect of RES.cnf instead.
run() {
  local file="$1" target="$2" dir="$WORK/run"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp -r "$BUILD/game/resources" "$dir/resources"
  if [ "$target" = all-se ]; then
    cp --sparse=always "$file" "$dir/resources/Win/se/all.wav"
    sed -i -E 's/^(SE_[A-Z_]+ *= *\()[^,]*/\1all.wav/' "$dir/resources/Win/RES.cnf"
  elif [ -n "$file" ]; then
    cp --sparse=always "$file" "$dir/resources/Win/$target"
  fi
  local start
  start="$(date +%s.%N)"
  (cd "$dir" && YELTWIN_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy YELTWIN_QUIT_AFTER="$QUIT" \
    exec "$BUILD/yeltwin" -s 1 -st -si >/dev/null 2>&1) &
  local pid=$! peak=0 hwm
  while kill -0 "$pid" 2>/dev/null; do
    hwm="$(awk '/^VmHWM:/{print $2}' "/proc/$pid/status" 2>/dev/null || true)"
    [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak="$hwm"
    sleep 0.05
  done
  wait "$pid" || true
  local took
  took="$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')"
  if [ -n "$file" ]; then
    printf 'VmHWM %s kB, %.1f s: %s as %s\n' "$peak" "$took" "$(basename "$file")" "$target"
  else
    printf 'VmHWM %s kB, %.1f s: intact\n' "$peak" "$took"
  fi
}

run "" ""
for f in "$WORK"/fixtures/*; do
  run "$f" bgm/st1.ogg
  run "$f" se/blade.wav
done
long_wav "$WORK/bound.wav" 600
run "$WORK/bound.wav" all-se
