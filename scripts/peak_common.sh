# Shared by the peak-memory scripts of crafted data, sourced after ROOT is
# set: the build (the script's first argument, default build/), the pumps
# to play (QUIT_AFTER, default 600), a scratch folder removed at the end, a
# long WAV of silence, a fresh copy of the data set, and a headless run of
# stage 1 that prints its peak memory.
BUILD="$(readlink -f "${1:-$ROOT/build}")"
QUIT="${QUIT_AFTER:-600}"
WORK="$(mktemp -d /tmp/yeltwin_peak_XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

# The bytes of a 32-bit little-endian number.
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }

# A WAV of SECONDS of silence at 44 100 Hz, 16-bit stereo, at PATH (its
# samples a hole in the file).
long_wav() {
  local path="$1" data=$(( $2 * 44100 * 4 ))
  { printf 'RIFF'; le32 $((36 + data)); printf 'WAVEfmt '; le32 16; printf '\x01\x00\x02\x00'
    le32 44100; le32 $((44100 * 4)); printf '\x04\x00\x10\x00data'; le32 "$data"; } >"$path"
  truncate -s $((44 + data)) "$path"
}

# A fresh copy of the data set in $WORK/run, the folder a run plays in.
fresh_run_dir() {
  rm -rf "$WORK/run"
  mkdir -p "$WORK/run"
  cp -r "$BUILD/game/resources" "$WORK/run/resources"
}

# Plays QUIT pumps of stage 1 (no title, no intermission) headless in DIR
# with the program of BUILD, sampling VmHWM; prints
# "VmHWM N kB, T s: LABEL".
peak_of_stage1() {
  local dir="$1" label="$2" start
  start="$(date +%s.%N)"
  (cd "$dir" && YELTWIN_HEADLESS=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy YELTWIN_QUIT_AFTER="$QUIT" \
    exec "$BUILD/yeltwin" -s 1 -st -si >/dev/null 2>&1) &
  local pid=$! peak=0 hwm
  while kill -0 "$pid" 2>/dev/null; do
    hwm="$(awk '/^VmHWM:/{print $2}' "/proc/$pid/status" 2>/dev/null || true)"
    [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak="$hwm"
    sleep 0.05
  done
  wait "$pid" || true
  local took
  took="$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')"
  printf 'VmHWM %s kB, %.1f s: %s\n' "$peak" "$took" "$label"
}
