#!/usr/bin/env bash
# Plays the scripted runs of tests/e2e headless with two builds and compares
# what they leave: the screenshots and the all-clear picture by their
# pixels (scripts/same_pixels.cpp: the same picture written at another
# compression is the same), and byte for byte the score logs, the all-clear
# logs, the core log, the key recording, the sound trace, the exit code and
# the standard error. For changes that must leave every run as it was. A
# build from before the sound trace writes none: the traces are compared
# when both builds write one.
#   scripts/same_runs.sh BUILD_A BUILD_B
# Each build plays with its own yeltwin and its own data set (BUILD/game/,
# made with BUILD/tools/yeltwin_datagen when missing). The runs play in
# $SAME_RUNS_DIR (default: a fresh folder under /tmp, removed when all are
# the same), $SAME_RUNS_JOBS at a time (default 4). Exit 0 when every run
# left the same, 1 when any differs, 2 when a run could not be prepared.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -ne 2 ]; then
  echo "usage: scripts/same_runs.sh BUILD_A BUILD_B" >&2
  exit 2
fi
A="$(cd "$1" && pwd)"
B="$(cd "$2" && pwd)"
JOBS="${SAME_RUNS_JOBS:-4}"
WORK="${SAME_RUNS_DIR:-}"
KEEP=1
[ -n "$WORK" ] || { WORK="$(mktemp -d /tmp/same_runs_XXXXXX)"; KEEP=0; }
mkdir -p "$WORK"

for build in "$A" "$B"; do
  if [ ! -x "$build/yeltwin" ]; then
    echo "no $build/yeltwin" >&2
    exit 2
  fi
  if [ ! -f "$build/game/resources/Win/RES.cnf" ]; then
    "$build/tools/yeltwin_datagen" "$build/game" >/dev/null || { echo "no data set in $build/game" >&2; exit 2; }
  fi
done

# The runs of tests/e2e (name|options|settings lines besides REPLAY_MODE=1,
# joined by ";") and their keys, from the tests' own runner.
# shellcheck source=scripts/e2e_keys.sh
. "$ROOT/scripts/e2e_keys.sh"
build_e2e_keys "$WORK"
# shellcheck disable=SC2046  # the flags are words
"${CXX:-c++}" -std=c++17 -O1 "$ROOT/scripts/same_pixels.cpp" -o "$WORK/same_pixels" $(pkg-config --cflags --libs libpng)
RUN_LIST="$("$WORK/e2e_keys" --runs)" || exit 2
mapfile -t RUNS <<<"$RUN_LIST"
[ -n "$RUN_LIST" ] || { echo "no runs" >&2; exit 2; }
mkdir -p "$WORK/keys"
for run in "${RUNS[@]}"; do
  IFS='|' read -r name _ _ <<<"$run"
  "$WORK/e2e_keys" "$name" "$WORK/keys/$name.txt" >"$WORK/keys/$name.quit" || exit 2
done

# One run: side (a or b), build, name, options, settings lines.
play() {
  local dir="$WORK/$1/$3"
  rm -rf "$dir"
  e2e_run_folder "$dir" "$2" "$5"
  cp "$WORK/keys/$3.txt" "$dir/keys.txt"
  local rc=0
  # shellcheck disable=SC2086  # the options are words
  (cd "$dir" && env YELTWIN_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    YELTWIN_QUIT_AFTER="$(cat "$WORK/keys/$3.quit")" YELTWIN_KEYS=keys.txt YELTWIN_SOUND_TRACE=sound_trace.txt \
    "$2/yeltwin" $4 >stdout.txt 2>stderr.txt) || rc=$?
  echo "$rc" >"$dir/exit_code.txt"
}

echo "A: $A"
echo "B: $B"
echo "runs in $WORK"
start=$SECONDS
for run in "${RUNS[@]}"; do
  IFS='|' read -r name options conf <<<"$run"
  for side in a b; do
    while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
    build="$A"
    [ "$side" = b ] && build="$B"
    play "$side" "$build" "$name" "$options" "$conf" &
  done
done
wait
echo "played in $((SECONDS - start)) s"

# What a run leaves that must not change, its standard error too.
compared() { e2e_outputs "$1" stderr.txt; }

status=0
for run in "${RUNS[@]}"; do
  IFS='|' read -r name _ _ <<<"$run"
  da="$WORK/a/$name" db="$WORK/b/$name"
  differs=()
  traces="sound trace"
  while read -r f; do
    if [ "$f" = sound_trace.txt ] && { [ ! -f "$da/$f" ] || [ ! -f "$db/$f" ]; }; then
      traces="no sound trace from one build"
    elif [ ! -f "$da/$f" ]; then
      differs+=("$f: only in B")
    elif [ ! -f "$db/$f" ]; then
      differs+=("$f: only in A")
    elif [[ "$f" == *.png ]]; then
      "$WORK/same_pixels" "$da/$f" "$db/$f" >"$WORK/pixels.txt" || differs+=("$f: $(sed "s|$WORK/||g" "$WORK/pixels.txt")")
    elif ! cmp -s "$da/$f" "$db/$f"; then
      differs+=("$f: $({ cmp "$da/$f" "$db/$f" 2>&1 || true; } | sed "s|$WORK/||g" | head -1)")
    fi
  done < <(sort -u <(compared "$da") <(compared "$db"))
  shots=$(find "$da/ScreenShot" -type f 2>/dev/null | wc -l)
  if [ ${#differs[@]} -eq 0 ]; then
    printf '%-13s same: %2d screenshots, score log (%s rows), core log, recording, %s, exit %s\n' "$name" \
      "$shots" "$(cat "$da/ScoreLog/score_log00000.csv" 2>/dev/null | wc -l)" "$traces" "$(cat "$da/exit_code.txt")"
  else
    status=1
    printf '%-13s DIFFERS:\n' "$name"
    printf '    %s\n' "${differs[@]}"
  fi
done
if [ $status -eq 0 ]; then
  echo "every run the same"
  [ $KEEP -eq 1 ] || rm -rf "$WORK"
else
  echo "runs differ (folders kept in $WORK)"
fi
exit $status
