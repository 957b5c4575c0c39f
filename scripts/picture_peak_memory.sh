#!/usr/bin/env bash
# Peak memory (VmHWM) and time of stage 1 with picture bombs in place of its
# pictures: BMPs of 56 bytes (RLE8, only the end mark) that decode to
# 4096 x 1024 pixels, 16 MiB each. The game runs headless for QUIT_AFTER
# pumps (default 600) from stage 1 without title and intermission, in a
# copy of the data set, for:
#   - the intact data set;
#   - the bomb in each of the 21 pictures that load at any size: the sheet
#     and its 15 palette variants, the text plane, the four frames;
#   - the bomb in every picture of the stage, its transfer sheets and their
#     variants too (69 files);
#   - pictures and sounds at their totals together: three of the sheet's
#     variants made so large that the stage's pictures take exactly their
#     64 MiB (two bombs, one of 1216 x 1024), and the stage's music and boss
#     music ten minutes each, exactly the sounds' total.
# Prints one line per run.
#   scripts/picture_peak_memory.sh [BUILD_DIR]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# BUILD, QUIT, a scratch folder WORK, and the runs' shared functions.
# shellcheck source=scripts/peak_common.sh
. "$ROOT/scripts/peak_common.sh"

# An RLE8 BMP of WIDTH x HEIGHT holding only its end mark, at PATH.
bomb() {
  { printf 'BM'; le32 56; le32 0; le32 54; le32 40; le32 "$2"; le32 "$3"; printf '\x01\x00\x08\x00'
    le32 1; le32 2; le32 2835; le32 2835; le32 0; le32 0; printf '\x00\x01'; } >"$1"
}

# Plays stage 1 in a copy of the data set with the bomb at each PICTURE
# (below resources/Win).
run() {
  local label="$1" dir="$WORK/run"
  shift
  fresh_run_dir
  for p in "$@"; do bomb "$dir/resources/Win/$p" 4096 1024; done
  peak_of_stage1 "$dir" "$label"
}

variants() {
  for n in 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15; do echo "$1_$n.bmp"; done
}
ROLES=(st1/SPBG_ST1.bmp $(variants st1/SPBG_ST1) st1/TXT1_F.bmp
       common/FRAME0_F.bmp common/FRAME1_F.bmp common/FRAME2_F.bmp common/FRAME3_F.bmp)
TRANSFER=(common/JIKI.bmp $(variants common/JIKI) st1/BG_ST1_T.bmp $(variants st1/BG_ST1_T)
          st1/BOSS1.bmp $(variants st1/BOSS1))

run intact
run "the bomb in the 21 pictures of any size" "${ROLES[@]}"
run "the bomb in all ${#ROLES[@]} + ${#TRANSFER[@]} pictures" "${ROLES[@]}" "${TRANSFER[@]}"

dir="$WORK/run"
fresh_run_dir
bomb "$dir/resources/Win/st1/SPBG_ST1_01.bmp" 4096 1024
bomb "$dir/resources/Win/st1/SPBG_ST1_02.bmp" 4096 1024
bomb "$dir/resources/Win/st1/SPBG_ST1_03.bmp" 1216 1024
long_wav "$WORK/bound.wav" 600
cp --sparse=always "$WORK/bound.wav" "$dir/resources/Win/bgm/st1.ogg"
cp --sparse=always "$WORK/bound.wav" "$dir/resources/Win/bgm/boss.ogg"
peak_of_stage1 "$dir" "pictures and sounds at their totals"
