#!/usr/bin/env bash
# Builds the fuzz targets (scripts/setup.sh with YELTWIN_FUZZ=1, into
# $BUILD_DIR, default build-fuzzer/), makes their seed corpora and runs each
# target for FUZZ_SECONDS seconds (default 20) on its seeds and what it has
# found before. Fails on any finding; the input that found it is kept in
# $BUILD_DIR/fuzz-findings/<target>/ and the run's output in
# $BUILD_DIR/fuzz-logs/<target>.log.
# FUZZ_JOBS targets run at a time (default 1), each on its own core.
#   scripts/fuzz.sh [target ...]      # all targets when none is named
#   FUZZ_SECONDS=600 scripts/fuzz.sh fuzz_bmp
#   FUZZ_JOBS=2 scripts/fuzz.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$ROOT/build-fuzzer}"
SECONDS_EACH="${FUZZ_SECONDS:-20}"
JOBS="${FUZZ_JOBS:-1}"
YELTWIN_FUZZ=1 "$ROOT/scripts/setup.sh"

BIN="$BUILD_DIR/tests/fuzz"
SEEDS="$BUILD_DIR/fuzz-seeds"
rm -rf "$SEEDS"
"$BIN/fuzz_seeds_maker" "$SEEDS"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in "$ROOT"/tests/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$f" .cpp)")
  done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$ROOT/.ci/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
failed=()
mkdir -p "$BUILD_DIR/fuzz-logs"
# One target's run; its exit code goes to fuzz-logs/<target>.rc.
fuzz_one() {
  local t="$1" corpus="$BUILD_DIR/fuzz-corpus/$1" findings="$BUILD_DIR/fuzz-findings/$1"
  local log="$BUILD_DIR/fuzz-logs/$1.log" rc=0
  mkdir -p "$corpus" "$findings" "$SEEDS/$t"
  "$BIN/$t" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$SEEDS/$t" >"$log" 2>&1 || rc=$?
  echo "$rc" >"$BUILD_DIR/fuzz-logs/$t.rc"
}
for ((i = 0; i < ${#targets[@]}; i += JOBS)); do
  batch=("${targets[@]:i:JOBS}")
  for t in "${batch[@]}"; do fuzz_one "$t" & done
  wait
  for t in "${batch[@]}"; do
    log="$BUILD_DIR/fuzz-logs/$t.log"
    rc="$(cat "$BUILD_DIR/fuzz-logs/$t.rc")"
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    echo "fuzz: $t: ${runs:-0} runs in ${SECONDS_EACH} s, exit $rc"
    if [ "$rc" -ne 0 ]; then
      failed+=("$t")
      tail -n 60 "$log"
    fi
  done
done
if ((${#failed[@]})); then
  echo "fuzz: findings in ${failed[*]} (inputs in $BUILD_DIR/fuzz-findings/)"
  exit 1
fi
