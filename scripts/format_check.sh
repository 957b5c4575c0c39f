#!/usr/bin/env bash
# Checks that every C++ source (*.cpp, *.h) is laid out as .clang-format
# says, with clang-format 14 (Debian 12's; installed when missing), and
# fails listing the files that are not; with --fix, formats those in place.
#   scripts/format_check.sh          # check
#   scripts/format_check.sh --fix    # format
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)"
FIX=0
case "${1:-}" in
  "") ;;
  --fix) FIX=1 ;;
  *) echo "usage: $0 [--fix]" >&2; exit 2 ;;
esac

if ! command -v clang-format >/dev/null 2>&1; then
  echo "format_check: installing clang-format"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq clang-format
fi
# Other versions lay some constructs out differently.
VERSION="$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')"
if [ "$VERSION" != 14 ]; then
  echo "format_check: clang-format ${VERSION:-?} found; the layout is clang-format 14's" >&2
  exit 1
fi

cd "$ROOT"
[ -f .clang-format ] || { echo "format_check: no .clang-format in $ROOT" >&2; exit 1; }
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$ROOT" ]; then
  mapfile -d '' FILES < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' FILES < <(find . \( -name .git -o -path './build*' \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
fi

# The files clang-format would change: its report names each at every
# place it would change, as FILE:LINE:COLUMN (one run at a time, so that
# the lines of two runs do not interleave).
REPORT="$(printf '%s\0' "${FILES[@]}" | xargs -0 -r -n 64 \
  clang-format --style=file --dry-run --Werror 2>&1 || true)"
mapfile -t BAD < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$REPORT" |
  sort -u)
if ((${#BAD[@]} == 0)) && [ -n "$REPORT" ]; then
  echo "$REPORT" >&2
  exit 1
fi

if ((${#BAD[@]} == 0)); then
  echo "format_check: ${#FILES[@]} files formatted"
  exit 0
fi
if [ "$FIX" = 1 ]; then
  printf '%s\0' "${BAD[@]}" | xargs -0 clang-format --style=file -i
  printf 'format_check: formatted %s\n' "${BAD[@]}"
  exit 0
fi
printf 'format_check: not formatted: %s\n' "${BAD[@]}" >&2
echo "format_check: ${#BAD[@]} of ${#FILES[@]} files differ; scripts/format_check.sh --fix formats them" >&2
exit 1
