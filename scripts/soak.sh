#!/usr/bin/env bash
# Soak run, by hand: plays a stage headless for SOAK_FRAMES frames (default
# 1 000 000) with random keys in recording mode, and reports memory (VmHWM,
# VmRSS), open files and the growth of the logs and recordings.
#   scripts/soak.sh [game options]      # default options: -st -si
#   SOAK_FRAMES=200000 SOAK_SEED=7 scripts/soak.sh -st -si -s 3
# Uses the build in $BUILD_DIR (default build/, made by scripts/setup.sh when
# missing) and runs in $BUILD_DIR/soak/, a fresh copy of the data set.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
FRAMES="${SOAK_FRAMES:-1000000}"
SEED="${SOAK_SEED:-1}"
EVERY="${SOAK_SAMPLE_SECONDS:-10}"
OPTIONS=("$@")
((${#OPTIONS[@]})) || OPTIONS=(-st -si)

[ -x "$BUILD_DIR/yeltwin" ] && [ -d "$BUILD_DIR/game/resources" ] || BUILD_DIR="$BUILD_DIR" "$ROOT/scripts/setup.sh"

DIR="$BUILD_DIR/soak"
rm -rf "$DIR"
mkdir -p "$DIR"
cp -r "$BUILD_DIR/game/resources" "$DIR/"
printf 'REPLAY_MODE=1\n' >"$DIR/NimbConf.cnf"

# Random keys: every few frames one of the arrows, X or Z is pressed or
# released (no pause, no screenshot).
awk -v frames="$FRAMES" -v seed="$SEED" 'BEGIN {
  srand(seed); split("LEFT RIGHT UP DOWN X Z", k, " ");
  for (f = 1; f < frames; f += 1 + int(rand() * 12)) {
    i = 1 + int(rand() * 6);
    printf "%d %s%s\n", f, (held[i] ? "-" : "+"), k[i]; held[i] = !held[i];
  }
}' >"$DIR/keys.txt"

status() { sed -n "s/^$2:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$1/status" 2>/dev/null; }
size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }
recorded() { cat "$DIR"/InputData/*.dat 2>/dev/null | wc -c; }

cd "$DIR"
start=$(date +%s)
YELTWIN_HEADLESS=1 YELTWIN_QUIT_AFTER="$FRAMES" YELTWIN_KEYS="$DIR/keys.txt" \
  "$BUILD_DIR/yeltwin" "${OPTIONS[@]}" >"$DIR/stdout.txt" 2>"$DIR/stderr.txt" &
pid=$!
printf '%8s %10s %10s %6s %12s %12s %12s\n' seconds VmRSS_kB VmHWM_kB files core_log info_log recordings
hwm=0 rss=0 files=0
while kill -0 "$pid" 2>/dev/null; do
  r=$(status "$pid" VmRSS) h=$(status "$pid" VmHWM)
  f=$(ls "/proc/$pid/fd" 2>/dev/null | wc -l)
  if [ -n "$r" ]; then
    rss=$r hwm=$h files=$f
    printf '%8d %10s %10s %6s %12s %12s %12s\n' $(($(date +%s) - start)) "$r" "$h" "$f" \
      "$(size_of nimb_core.log)" "$(size_of nimb_win.log)" "$(recorded)"
  fi
  sleep "$EVERY"
done
rc=0
wait "$pid" || rc=$?
secs=$(($(date +%s) - start))
core=$(size_of nimb_core.log)
echo "soak: $FRAMES frames in $secs s, exit $rc"
echo "soak: last sample VmRSS $rss kB, VmHWM $hwm kB, open files $files"
echo "soak: nimb_core.log $core bytes ($(awk -v b="$core" -v f="$FRAMES" 'BEGIN{printf "%.3f", b/f}') a frame)," \
  "nimb_win.log $(size_of nimb_win.log), nimb_win_error.log $(size_of nimb_win_error.log)"
echo "soak: recordings $(ls InputData 2>/dev/null | wc -l) files, $(recorded) bytes (20 bytes a frame is $((FRAMES * 20)))"
echo "soak: the most frequent core-log lines:"
iconv -f CP932 -t UTF-8 nimb_core.log 2>/dev/null | sort | uniq -c | sort -rn | head -n 5
exit "$rc"
