#!/usr/bin/env bash
# Peak memory (VmHWM) of a scripted run: plays the run of tests/e2e/keys
# headless with its options and settings, as the tests play it (recording,
# REPLAY_MODE=1), in a fresh folder, and prints the program's VmHWM in kB.
#   scripts/peak_memory.sh [BUILD_DIR] [RUN]
# RUN is a run's name (default stage1; whole_game is the whole game from the
# title). The run plays to its key script's quit pump, or to QUIT_AFTER.
# The data set is BUILD_DIR/game/, made with the build's generator when
# missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(readlink -f "${1:-$ROOT/build}")"
RUN="${2:-stage1}"
[ -x "$BUILD/yeltwin" ] || { echo "no $BUILD/yeltwin: build the tree first" >&2; exit 1; }
if [ ! -f "$BUILD/game/resources/Win/RES.cnf" ]; then
  "$BUILD/tools/yeltwin_datagen" "$BUILD/game" >/dev/null || { echo "no data set in $BUILD/game" >&2; exit 1; }
fi
DIR="$(mktemp -d /tmp/yeltwin_peak_XXXXXX)"
trap 'rm -rf "$DIR"' EXIT
# shellcheck source=scripts/e2e_keys.sh
. "$ROOT/scripts/e2e_keys.sh"
build_e2e_keys "$DIR"
ENTRY="$("$DIR/e2e_keys" --runs | grep "^$RUN|")" || { echo "no run $RUN in tests/e2e/keys" >&2; exit 1; }
IFS='|' read -r _ OPTIONS CONF <<<"$ENTRY"
QUIT="$("$DIR/e2e_keys" "$RUN" "$DIR/keys.txt")"
QUIT="${QUIT_AFTER:-$QUIT}"
ln -s "$BUILD/game/resources" "$DIR/resources"
{ echo REPLAY_MODE=1; [ -z "$CONF" ] || tr ';' '\n' <<<"$CONF"; } >"$DIR/NimbConf.cnf"
read -r -a OPTS <<<"$OPTIONS" || true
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
echo "VmHWM ${PEAK} kB over ${QUIT} frames: $RUN, ${OPTS[*]-no options}"
