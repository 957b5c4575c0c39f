// Fixture pictures for the drawing-device tests: BMP files written on the fly.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace dgfix {

// A colour that names its texture pixel: bit 23 set (never the colour key),
// x in bits 12..21, y in bits 0..9.
inline uint32_t Code(int x, int y) {
  return 0x800000u | (static_cast<uint32_t>(x & 0x3FF) << 12) | static_cast<uint32_t>(y & 0x3FF);
}
inline int CodeX(uint32_t c) { return static_cast<int>((c >> 12) & 0x3FF); }
inline int CodeY(uint32_t c) { return static_cast<int>(c & 0x3FF); }

// Writes an uncompressed 24-bit bottom-up BMP. True on success.
inline bool WriteBmp(const std::string& path, int w, int h,
                     const std::function<uint32_t(int, int)>& pixel) {
  const int rowBytes = (w * 3 + 3) & ~3;
  const uint32_t dataSize = static_cast<uint32_t>(rowBytes) * static_cast<uint32_t>(h);
  std::vector<uint8_t> out(54 + dataSize, 0);
  auto put16 = [&](size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, 54 + dataSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  put16(26, 1);
  put16(28, 24);
  put32(34, dataSize);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = &out[54 + static_cast<size_t>(h - 1 - y) * rowBytes];
    for (int x = 0; x < w; ++x) {
      uint32_t c = pixel(x, y);
      row[x * 3 + 0] = static_cast<uint8_t>(c);
      row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
    }
  }
  FILE* f = plat_fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
  ok = (fclose(f) == 0) && ok;
  return ok;
}

// A picture whose every pixel carries its own coordinates.
inline bool WriteCodedBmp(const std::string& path, int w, int h) {
  return WriteBmp(path, w, h, [](int x, int y) { return Code(x, y); });
}

// A fresh scratch folder under /tmp; removed by the caller's rm.
inline std::string MakeScratchDir(const char* tag) {
  std::string templ = std::string("/tmp/yeltwin_") + tag + "_XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  const char* dir = mkdtemp(buf.data());
  return dir != nullptr ? std::string(dir) : std::string();
}

inline std::string ReadFile(const std::string& path) {
  std::string text;
  FILE* f = plat_fopen(path.c_str(), "rb");
  if (f == nullptr) return text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  fclose(f);
  return text;
}

}  // namespace dgfix
