#!/usr/bin/env bash
# Plays a scripted run of tests/e2e/keys in a real window as its test plays
# it: the run's options, its settings (REPLAY_MODE=1 and its header's
# lines), its key script expanded by the tests' own runner
# (scripts/e2e_keys.cpp) and its quit pump, on the virtual clock of the
# headless runs (YELTWIN_VIRTUAL_CLOCK=1), paced to 18 ms frames. So the
# random draws, the score log, the recording and the sound trace are those
# of the headless run.
#   scripts/watch.sh RUN            # stage1, shop, help, ring_lv0, ...
#   scripts/watch.sh --check RUN    # then plays it headless too and compares
#   scripts/watch.sh --until N RUN  # only its first N pumps (frames)
#   scripts/watch.sh --list         # the runs
# Builds the game and the data generator first (as scripts/play.sh does;
# WATCH_BUILD=0 uses $BUILD_DIR as it is, making the data set in
# $BUILD_DIR/game when missing). Plays in a fresh folder, $WATCH_DIR
# (default $BUILD_DIR/watch/RUN), which keeps the run's outputs. Exit: the
# game's, or with --check 1 when the two runs differ; 2 when the run could
# not be prepared.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$(mkdir -p "${BUILD_DIR:-$ROOT/build}" && cd "${BUILD_DIR:-$ROOT/build}" && pwd)"
usage() {
  echo "usage: scripts/watch.sh [--check] [--until N] RUN | scripts/watch.sh --list" >&2
  exit 2
}
CHECK=0
LIST=0
UNTIL=-1
while [ $# -gt 0 ]; do
  case "$1" in
    --check) CHECK=1; shift ;;
    --list) LIST=1; shift ;;
    --until)
      [[ "${2:-}" =~ ^[0-9]+$ ]] || usage
      UNTIL=$((10#$2))
      shift 2
      ;;
    -*) usage ;;
    *) break ;;
  esac
done
if [ $LIST -eq 1 ]; then
  [ $# -eq 0 ] || usage
else
  [ $# -eq 1 ] || usage
fi
RUN="${1:-}"
if [ $LIST -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "watch: no display (DISPLAY is not set): the run plays in a window" >&2
  exit 2
fi

if [ "${WATCH_BUILD:-1}" != 0 ]; then
  [ -x "$BUILD_DIR/yeltwin" ] || echo "watch: building the game into $BUILD_DIR; the first build takes a few minutes"
  BUILD_DIR="$BUILD_DIR" "$ROOT/scripts/setup.sh" yeltwin yeltwin_datagen
elif [ ! -f "$BUILD_DIR/game/resources/Win/RES.cnf" ]; then
  "$BUILD_DIR/tools/yeltwin_datagen" "$BUILD_DIR/game" >/dev/null || { echo "watch: no data set in $BUILD_DIR/game" >&2; exit 2; }
fi
[ -x "$BUILD_DIR/yeltwin" ] || { echo "watch: no $BUILD_DIR/yeltwin" >&2; exit 2; }

TOOLS="$BUILD_DIR/watch"
mkdir -p "$TOOLS"
# shellcheck source=scripts/e2e_keys.sh
. "$ROOT/scripts/e2e_keys.sh"
build_e2e_keys "$TOOLS" || { echo "watch: cannot build scripts/e2e_keys.cpp" >&2; exit 2; }
RUN_LIST="$("$TOOLS/e2e_keys" --runs)" || exit 2
if [ $LIST -eq 1 ]; then
  cut -d'|' -f1 <<<"$RUN_LIST"
  exit 0
fi
ENTRY="$(awk -F'|' -v run="$RUN" '$1 == run' <<<"$RUN_LIST")"
if [ -z "$ENTRY" ]; then
  echo "watch: no run $RUN in tests/e2e/keys; the runs: $(cut -d'|' -f1 <<<"$RUN_LIST" | tr '\n' ' ')" >&2
  exit 2
fi
IFS='|' read -r _ OPTIONS SETTINGS <<<"$ENTRY"

DIR="${WATCH_DIR:-$TOOLS/$RUN}"
rm -rf "$DIR"
mkdir -p "$DIR"
DIR="$(cd "$DIR" && pwd)"
QUIT="$("$TOOLS/e2e_keys" "$RUN" "$DIR/keys.txt")" || exit 2
if [ "$UNTIL" -ge 0 ] && { [ "$QUIT" -lt 0 ] || [ "$UNTIL" -lt "$QUIT" ]; }; then QUIT=$UNTIL; fi

# One play of the run in folder $1, with the environment words after it.
play() {
  local dir="$1"
  shift
  e2e_run_folder "$dir" "$BUILD_DIR" "$SETTINGS"
  [ "$dir" = "$DIR" ] || cp "$DIR/keys.txt" "$dir/keys.txt"
  local quit=()
  [ "$QUIT" -lt 0 ] || quit=(YELTWIN_QUIT_AFTER="$QUIT")
  local rc=0
  # shellcheck disable=SC2086  # the options are words
  (cd "$dir" && env -u YELTWIN_HEADLESS -u YELTWIN_QUIT_AFTER "$@" "${quit[@]}" YELTWIN_KEYS=keys.txt \
    YELTWIN_SOUND_TRACE=sound_trace.txt "$BUILD_DIR/yeltwin" $OPTIONS >stdout.txt 2>stderr.txt) || rc=$?
  echo "$rc" >"$dir/exit_code.txt"
  return 0
}

echo "watch: $RUN ($OPTIONS${SETTINGS:+; settings $SETTINGS}; $([ "$QUIT" -lt 0 ] && echo "no quit pump" || echo "ends at pump $QUIT"), about $(((QUIT > 0 ? QUIT : 0) * 18 / 1000)) s) in $DIR"
play "$DIR" YELTWIN_VIRTUAL_CLOCK=1
RC="$(cat "$DIR/exit_code.txt")"
if [ -s "$DIR/stderr.txt" ]; then
  echo "watch: the game said on standard error:"
  sed 's/^/    /' "$DIR/stderr.txt"
fi
echo "watch: exit $RC; outputs in $DIR: ScoreLog/, ScreenShot/, InputData/ (the recording), ClearLog/,"
echo "       sound_trace.txt, nimb_core.log (Shift-JIS), stderr.txt"
[ $CHECK -eq 1 ] || exit "$RC"

# The same run headless, as the tests play it, and what the two left.
play "$DIR/headless" YELTWIN_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
compared() { e2e_outputs "$1"; }
differs=()
while read -r f; do
  if [ ! -f "$DIR/$f" ]; then
    differs+=("$f: only headless")
  elif [ ! -f "$DIR/headless/$f" ]; then
    differs+=("$f: only in the window")
  elif ! cmp -s "$DIR/$f" "$DIR/headless/$f"; then
    differs+=("$f: $({ cmp "$DIR/$f" "$DIR/headless/$f" 2>&1 || true; } | sed "s|$DIR/||g" | head -1)")
  fi
done < <(sort -u <(compared "$DIR") <(compared "$DIR/headless"))
if [ ${#differs[@]} -eq 0 ]; then
  echo "watch: the window left what the headless run in $DIR/headless left:" \
    "$(compared "$DIR" | grep -v -x -e exit_code.txt | tr '\n' ' ')"
  exit 0
fi
echo "watch: the window and the headless run ($DIR/headless) differ:"
printf '    %s\n' "${differs[@]}"
exit 1
