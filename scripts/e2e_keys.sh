# Sourced by the scripts that play the scripted runs of tests/e2e.
#
# build_e2e_keys FOLDER builds scripts/e2e_keys.cpp, the tests' own reader
# of the scripted runs as a small program, into FOLDER/e2e_keys (the runs are
# those of this tree's tests/e2e/keys).
build_e2e_keys() {
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  "${CXX:-c++}" -std=c++17 -O1 -I"$root" -DYELTWIN_SOURCE_DIR="\"$root\"" -DYELTWIN_BINARY_DIR="\"$1\"" \
    "$root/scripts/e2e_keys.cpp" -o "$1/e2e_keys"
}

# e2e_run_folder DIR BUILD SETTINGS readies the run folder DIR for a play
# with BUILD's data set: its resources link and NimbConf.cnf (REPLAY_MODE=1
# and the settings lines, joined by ";" in SETTINGS).
e2e_run_folder() {
  mkdir -p "$1"
  ln -sfn "$2/game/resources" "$1/resources"
  { echo REPLAY_MODE=1; [ -z "$3" ] || tr ';' '\n' <<<"$3"; } >"$1/NimbConf.cnf"
}

# e2e_outputs DIR [FILE...] lists, sorted, what the play in DIR left that
# must not change: its exit code, its core log, the files of its output
# folders and its sound trace, and the FILEs named.
e2e_outputs() {
  local dir="$1"
  shift
  (cd "$dir" && {
    printf '%s\n' exit_code.txt nimb_core.log "$@"
    find ScreenShot ScoreLog ClearLog InputData -type f 2>/dev/null || true  # not every run has each folder
    [ ! -f sound_trace.txt ] || echo sound_trace.txt
  } | sort)
}
