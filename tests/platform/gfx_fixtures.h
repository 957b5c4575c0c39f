// Test fixtures for the graphics tests: BMP files built byte by byte, and
// a scratch folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/fixtures.h"

namespace gfx_fixture {

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

struct BmpLayout {
  int width = 0;
  int height = 0;  // negative: top-down
  int bpp = 24;
  uint32_t compression = 0;
  uint32_t header_size = 40;
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  std::vector<uint8_t> bits;      // pixel data exactly as stored (rows padded)
};

// The whole file: file header, info header (40 bytes or a zero-filled V4/V5
// tail), palette, pixel data.
inline std::vector<uint8_t> bmp_bytes(const BmpLayout& s) {
  std::vector<uint8_t> b;
  const uint32_t off = 14 + s.header_size + uint32_t(s.palette.size()) * 4;
  b.push_back('B');
  b.push_back('M');
  put32(b, off + uint32_t(s.bits.size()));
  put32(b, 0);
  put32(b, off);
  put32(b, s.header_size);
  put32(b, uint32_t(s.width));
  put32(b, uint32_t(s.height));
  put16(b, 1);
  put16(b, uint32_t(s.bpp));
  put32(b, s.compression);
  put32(b, uint32_t(s.bits.size()));
  put32(b, 2835);
  put32(b, 2835);
  put32(b, uint32_t(s.palette.size()));
  put32(b, 0);
  while (b.size() < 14 + s.header_size) b.push_back(0);
  for (uint32_t c : s.palette) {
    b.push_back(uint8_t(c));
    b.push_back(uint8_t(c >> 8));
    b.push_back(uint8_t(c >> 16));
    b.push_back(0);
  }
  b.insert(b.end(), s.bits.begin(), s.bits.end());
  return b;
}

// Rows of 0x00RRGGBB pixels (listed top row first) packed as 24 or 32 bits,
// stored bottom-up unless top_down.
inline std::vector<uint8_t> pack_rgb(const std::vector<uint32_t>& px, int w, int h, int bpp,
                                     bool top_down) {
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
