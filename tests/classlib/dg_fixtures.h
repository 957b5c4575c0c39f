// Fixture pictures for the drawing-device tests: BMP files written on the fly.
#pragma once
#include <cstdint>
#include <string>

#include "tests/common/fixtures.h"

namespace dgfix {

// A colour that names its texture pixel: bit 23 set (never the colour key),
// x in bits 12..21, y in bits 0..9.
inline uint32_t Code(int x, int y) {
  return 0x800000u | (static_cast<uint32_t>(x & 0x3FF) << 12) | static_cast<uint32_t>(y & 0x3FF);
}
inline int CodeX(uint32_t c) { return static_cast<int>((c >> 12) & 0x3FF); }
inline int CodeY(uint32_t c) { return static_cast<int>(c & 0x3FF); }

using fixtures::MakeScratchDir;
using fixtures::ReadFile;
using fixtures::WriteBmp;

// A picture whose every pixel carries its own coordinates.
inline bool WriteCodedBmp(const std::string& path, int w, int h) {
  return WriteBmp(path, w, h, [](int x, int y) { return Code(x, y); });
}

}  // namespace dgfix
