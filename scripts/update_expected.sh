#!/usr/bin/env bash
# Plays the scripted runs of tests/e2e and takes what they showed and played
# over as their expected outputs (tests/e2e/keys/NAME.expected), for a change
# that is meant to alter what a player sees or hears; then lists, run by
# run, the entries that moved (screenshots by the pump of their S tap, the
# sound trace and the score logs by their windows of frames), for review.
#   scripts/update_expected.sh [RUN...]     every run when none is named
# The runs play through the test program of BUILD_DIR (default build/, built
# from this tree), UPDATE_JOBS at a time (default 3). Exit 0 when every run
# played and its outputs were taken over, 1 when one did not play, 2 when
# the build is missing or a name is not a run.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${BUILD_DIR:-$ROOT/build}" && pwd)"
JOBS="${UPDATE_JOBS:-3}"
if [ ! -x "$BUILD/tests/test_e2e" ]; then
  echo "no $BUILD/tests/test_e2e: build the tree first" >&2
  exit 2
fi
WORK="$(mktemp -d /tmp/update_expected_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

# The runs, the key scripts of tests/e2e/keys.
# shellcheck source=scripts/e2e_keys.sh
. "$ROOT/scripts/e2e_keys.sh"
build_e2e_keys "$WORK"
RUN_LIST="$("$WORK/e2e_keys" --runs)" || exit 2
mapfile -t ALL < <(cut -d'|' -f1 <<<"$RUN_LIST")
if [ $# -eq 0 ]; then
  RUNS=("${ALL[@]}")
else
  RUNS=("$@")
  for r in "${RUNS[@]}"; do
    printf '%s\n' "${ALL[@]}" | grep -qx -- "$r" || { echo "no run $r (runs: ${ALL[*]})" >&2; exit 2; }
  done
fi

# Outputs left from an earlier play must not be taken for this one's.
for r in "${RUNS[@]}"; do rm -f "$BUILD/test_scratch/e2e_${r}_rec/outputs.txt"; done
echo "playing ${RUNS[*]}"
log="$WORK/ctest.log"
# The tests fail where the outputs differ from the old expected ones: that is
# what is being updated. Other failures are listed below.
YELTWIN_E2E_RUNS="${RUNS[*]}" ctest --test-dir "$BUILD" -L e2e -j "$JOBS" --timeout 1800 --output-on-failure \
  >"$log" 2>&1 || true
grep -E "^[[:space:]]*[0-9]+ - .*\(Failed|Timeout|Exception\)" "$log" | sed 's/^/  failed: /' || true

# "ARTEFACT FRAME" of the entries whose hash moved, came or went.
moved() {
  awk 'FILENAME == ARGV[1] { if ($1 !~ /^#/) old[$1 " " $2] = $3; next }
       $1 !~ /^#/ { k = $1 " " $2; if (!(k in old)) print k " (new)"; else if (old[k] != $3) print k; seen[k] = 1 }
       END { for (k in old) if (!(k in seen)) print k " (gone)" }' "$1" "$2"
}

status=0
for r in "${RUNS[@]}"; do
  new="$BUILD/test_scratch/e2e_${r}_rec/outputs.txt"
  old="$ROOT/tests/e2e/keys/$r.expected"
  if [ ! -s "$new" ]; then
    echo "$r: did not play (see the log above; a key script added since the last build needs the build" \
      "again, which finds its test); its expected outputs are as they were"
    status=1
    continue
  fi
  [ -f "$old" ] || : >"$old"
  mapfile -t changes < <(moved "$old" "$new")
  cp "$new" "$old"
  if [ ${#changes[@]} -eq 0 ]; then
    echo "$r: as expected"
  else
    echo "$r: ${#changes[@]} moved:"
    printf '    %s\n' "${changes[@]}"
  fi
done
[ $status -eq 0 ] || sed -n '/Failure\|FAILED/p' "$log" | head -40
exit $status
