// The generated demo data set shared by the tools tests: the generator runs
// once per test process into a scratch folder that is removed when the
// process ends.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/byte_order.h"

namespace datagen_fixture {

namespace fs = std::filesystem;

inline std::vector<uint8_t> read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline int run_generator(const fs::path& dir) {
  std::string cmd = std::string("\"") + YELTWIN_DATAGEN + "\" \"" + dir.string() + "\" > /dev/null";
  return std::system(cmd.c_str());
}

// CTest runs the tests of this program in parallel processes: each process
// generates its own set, and removes it when it ends.
inline fs::path scratch_root() {
  static const fs::path root =
      fs::path(YELTWIN_BINARY_DIR) / "test_tools_data" / std::to_string(static_cast<long>(getpid()));
  return root;
}

class ScratchCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(scratch_root(), ec);
  }
};
inline ::testing::Environment* const kCleanup = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

// The generated set; nothing but the generator writes into it.
inline fs::path data_dir() {
  static const fs::path dir = [] {
    fs::path d = scratch_root() / "a";
    fs::remove_all(d);
    EXPECT_EQ(run_generator(d), 0);
    return d;
  }();
  return dir;
}

// A file of the generated set's "resources/Win/" folder.
inline fs::path win(const std::string& rel) { return data_dir() / "resources" / "Win" / rel; }

// A small BMP reader: uncompressed 8- and 24-bit files, bottom-up rows.
struct Bmp {
  bool ok = false;
  std::string error;
  int width = 0, height = 0, bpp = 0, compression = -1;
  std::vector<uint32_t> rgb;  // 0xRRGGBB per pixel, top row first

  bool transparent(int x, int y) const { return rgb[size_t(y) * width + x] == 0; }
};

inline Bmp read_bmp(const fs::path& p) {
  Bmp b;
  std::vector<uint8_t> d = read_file(p);
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') return b.error = "not a BMP: " + p.string(), b;
  uint32_t off = get_le32(d.data() + 10), hsize = get_le32(d.data() + 14);
  int32_t w = static_cast<int32_t>(get_le32(d.data() + 18)), h = static_cast<int32_t>(get_le32(d.data() + 22));
  b.bpp = get_le16(d.data() + 28);
  b.compression = static_cast<int>(get_le32(d.data() + 30));
  if (w <= 0 || h <= 0 || (b.bpp != 8 && b.bpp != 24) || b.compression != 0)
    return b.error = "unsupported BMP layout: " + p.string(), b;
  b.width = w, b.height = h;
  size_t stride = (size_t(w) * b.bpp / 8 + 3) & ~size_t(3);
  if (off + stride * h > d.size()) return b.error = "truncated BMP: " + p.string(), b;
  b.rgb.resize(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = d.data() + off + stride * (h - 1 - y);
    for (int x = 0; x < w; ++x) {
      size_t q;
      if (b.bpp == 8)
        q = 14 + hsize + 4 * size_t(row[x]);
      else
        q = size_t(row - d.data()) + 3 * x;
      if (q + 2 >= d.size()) return b.error = "bad palette index: " + p.string(), b;
      b.rgb[size_t(y) * w + x] = (d[q + 2] << 16) | (d[q + 1] << 8) | d[q];
    }
  }
  b.ok = true;
  return b;
}

inline bool region_all(const Bmp& b, int x0, int y0, int w, int h, bool want_transparent) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (b.transparent(x, y) != want_transparent) return false;
  return true;
}

inline int opaque_in(const Bmp& b, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += !b.transparent(x, y);
  return n;
}

}  // namespace datagen_fixture
