#!/usr/bin/env bash
# Peak memory (VmHWM) of a scripted run: plays the key script that test_e2e
# left in a run folder again, with the same options and settings, in a fresh
# copy of that folder, and prints the program's VmHWM in kB.
#   scripts/peak_memory.sh [BUILD_DIR] [RUN]
# RUN is a folder name under BUILD_DIR/test_scratch (default e2e_stage1_rec;
# e2e_whole_rec is the whole game from the title).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(readlink -f "${1:-$ROOT/build}")"
RUN="${2:-e2e_stage1_rec}"
SRC="$BUILD/test_scratch/$RUN"
[ -f "$SRC/keys.txt" ] && [ -f "$SRC/args.txt" ] || { echo "no key script in $SRC: run test_e2e first" >&2; exit 1; }
DIR="$(mktemp -d /tmp/yeltwin_peak_XXXXXX)"
trap 'rm -rf "$DIR"' EXIT
ln -s "$(readlink -f "$SRC/resources")" "$DIR/resources"
cp "$SRC/keys.txt" "$DIR/keys.txt"
cp "$SRC/NimbConf.cnf" "$DIR/NimbConf.cnf"
read -r -a OPTS < "$SRC/args.txt" || true
LAST="$(tail -n 1 "$DIR/keys.txt" | cut -d' ' -f1)"
QUIT="${QUIT_AFTER:-$((LAST + 600))}"
cd "$DIR"
YELTWIN_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy YELTWIN_QUIT_AFTER="$QUIT" YELTWIN_KEYS=keys.txt \
  "$BUILD/yeltwin" ${OPTS[@]+"${OPTS[@]}"} >/dev/null 2>&1 &
PID=$!
PEAK=0
while kill -0 "$PID" 2>/dev/null; do
  HWM="$(awk '/^VmHWM:/{print $2}' "/proc/$PID/status" 2>/dev/null || true)"
  [ -n "$HWM" ] && [ "$HWM" -gt "$PEAK" ] && PEAK="$HWM"
  sleep 0.2
done
wait "$PID"
echo "VmHWM ${PEAK} kB over ${QUIT} frames: ${OPTS[*]-no options}"
