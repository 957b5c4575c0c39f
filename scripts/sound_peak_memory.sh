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
# BUILD, QUIT, a scratch folder WORK, and the runs' shared functions.
# shellcheck source=scripts/peak_common.sh
. "$ROOT/scripts/peak_common.sh"
mkdir "$WORK/fixtures"
YELTWIN_SOUND_FIXTURES="$WORK/fixtures" "$BUILD/tests/test_platform" \
  --gtest_filter='SoundDecoding.CraftedFilesAreRefusedAsMissingOnes:SoundDecoding.CraftedHeadersAreBoundedBeforeADecoderSeesThem' \
  >/dev/null

# Plays stage 1 in a copy of the data set with FILE (or nothing) at TARGET;
# TARGET "all-se" names FILE in every sound effect of RES.cnf instead.
run() {
  local file="$1" target="$2" dir="$WORK/run"
  fresh_run_dir
  if [ "$target" = all-se ]; then
    cp --sparse=always "$file" "$dir/resources/Win/se/all.wav"
    sed -i -E 's/^(SE_[A-Z_]+ *= *\()[^,]*/\1all.wav/' "$dir/resources/Win/RES.cnf"
  elif [ -n "$file" ]; then
    cp --sparse=always "$file" "$dir/resources/Win/$target"
  fi
  if [ -n "$file" ]; then
    peak_of_stage1 "$dir" "$(basename "$file") as $target"
  else
    peak_of_stage1 "$dir" intact
  fi
}

run "" ""
for f in "$WORK"/fixtures/*; do
  run "$f" bgm/st1.ogg
  run "$f" se/blade.wav
done
long_wav "$WORK/bound.wav" 600
run "$WORK/bound.wav" all-se
