#!/usr/bin/env bash
# Builds the fuzz targets (scripts/setup.sh with YELTWIN_FUZZ=1, into
# $BUILD_DIR, default build-fuzzer/), makes their seed corpora and runs each
# target for FUZZ_SECONDS seconds (default 20) on its seeds and what it has
# found before. Fails on any finding; the input that found it is kept in
# $BUILD_DIR/fuzz-findings/<target>/ and the run's output in
# $BUILD_DIR/fuzz-logs/<target>.log.
#   scripts/fuzz.sh [target ...]      # all targets when none is named
#   FUZZ_SECONDS=600 scripts/fuzz.sh fuzz_bmp
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$ROOT/build-fuzzer}"
SECONDS_EACH="${FUZZ_SECONDS:-20}"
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
for t in "${targets[@]}"; do
  corpus="$BUILD_DIR/fuzz-corpus/$t"
  findings="$BUILD_DIR/fuzz-findings/$t"
  log="$BUILD_DIR/fuzz-logs/$t.log"
  mkdir -p "$corpus" "$findings" "$SEEDS/$t"
  rc=0
  "$BIN/$t" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$SEEDS/$t" >"$log" 2>&1 || rc=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  echo "fuzz: $t: ${runs:-0} runs in ${SECONDS_EACH} s, exit $rc"
  if [ "$rc" -ne 0 ]; then
    failed+=("$t")
    tail -n 60 "$log"
  fi
done
if ((${#failed[@]})); then
  echo "fuzz: findings in ${failed[*]} (inputs in $BUILD_DIR/fuzz-findings/)"
  exit 1
fi
