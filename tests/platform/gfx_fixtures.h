// Test fixtures for the graphics tests: BMP pictures and their rows, and a
// scratch folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/fixtures.h"
#include "tools/bmp_writer.h"

namespace gfx_fixture {

// The pictures are written by the generator's BMP writer, every field as
// the layout gives it.
using BmpLayout = bmp::Layout;

// Rows of 0x00RRGGBB pixels (listed top row first) packed as 24 or 32 bits,
// stored bottom-up unless top_down.
inline std::vector<uint8_t> pack_rgb(const std::vector<uint32_t>& px, int w, int h, int bpp, bool top_down) {
  std::vector<uint8_t> out;
  const size_t stride = size_t((w * bpp + 31) / 32 * 4);
  for (int r = 0; r < h; ++r) {
    int y = top_down ? r : h - 1 - r;
    size_t start = out.size();
    for (int x = 0; x < w; ++x) {
      uint32_t c = px[size_t(y * w + x)];
      out.push_back(uint8_t(c));
      out.push_back(uint8_t(c >> 8));
      out.push_back(uint8_t(c >> 16));
      if (bpp == 32) out.push_back(0x7F);
    }
    while (out.size() - start < stride) out.push_back(0xEE);
  }
  return out;
}

// One scratch folder at a time: made at first use, removed by remove_scratch.
inline std::string& scratch_slot() {
  static std::string dir;
  return dir;
}
inline std::string scratch_dir() {
  std::string& dir = scratch_slot();
  if (dir.empty()) dir = fixtures::MakeScratchDir("gfx");
  return dir;
}
inline std::string scratch_path(const std::string& name) { return scratch_dir() + "/" + name; }
inline void remove_scratch() {
  fixtures::RemoveTree(scratch_slot());
  scratch_slot().clear();
}

inline std::string write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = scratch_path(name);
  fixtures::WriteFile(path, std::string(bytes.begin(), bytes.end()));
  return path;
}

}  // namespace gfx_fixture
