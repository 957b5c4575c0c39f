# Sourced by the scripts that play the scripted runs of tests/e2e:
# build_e2e_keys FOLDER builds scripts/e2e_keys.cpp, the tests' own reader
# of the scripted runs as a small program, into FOLDER/e2e_keys (the runs are
# those of this tree's tests/e2e/keys).
build_e2e_keys() {
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  "${CXX:-c++}" -std=c++17 -O1 -I"$root" -DYELTWIN_SOURCE_DIR="\"$root\"" -DYELTWIN_BINARY_DIR="\"$1\"" \
    "$root/scripts/e2e_keys.cpp" -o "$1/e2e_keys"
}
