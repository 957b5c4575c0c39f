// Graphs by handle: screenshots saved as PNG, BMPs loaded and drawn, and
// the handles refused once unknown, released or after the library's end.
#include "platform/graphics.h"
// files.h before the system headers: its stat record's field names are
// macros in <sys/stat.h>.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/window.h"
#include "tests/platform/gfx_fixtures.h"
#include "tests/platform/graphics_fixture.h"

using gfx_fixture::BmpLayout;

namespace {

struct ScratchCleanup : ::testing::Environment {
  void TearDown() override { gfx_fixture::remove_scratch(); }
};
const ::testing::Environment* const kScratchCleanup = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

using gfx_test::Graphics;
using gfx_test::kScreenH;
using gfx_test::kScreenW;
using gfx_test::pattern;

struct PngImage {
  bool ok = false;
  int width = 0, height = 0, bit_depth = 0, colour_type = 0;
  std::vector<uint32_t> pixels;
};

PngImage read_png(const std::string& path) {
  PngImage img;
  FILE* f = plat_fopen(path.c_str(), "rb");
  if (!f) return img;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    img.ok = false;
    return img;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  img.width = int(png_get_image_width(png, info));
  img.height = int(png_get_image_height(png, info));
  img.bit_depth = png_get_bit_depth(png, info);
  img.colour_type = png_get_color_type(png, info);
  if (img.bit_depth == 8 && img.colour_type == PNG_COLOR_TYPE_RGB) {
    std::vector<png_byte> row(size_t(img.width) * 3);
    for (int y = 0; y < img.height; ++y) {
      png_read_row(png, row.data(), nullptr);
      for (int x = 0; x < img.width; ++x)
        img.pixels.push_back(uint32_t(row[size_t(x) * 3]) << 16 | uint32_t(row[size_t(x) * 3 + 1]) << 8 |
                             row[size_t(x) * 3 + 2]);
    }
    png_read_end(png, nullptr);
    img.ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return img;
}

TEST_F(Graphics, ScreenRegionSavesAsCompressedRgbPng) {
  int g = graph(kScreenW, kScreenH, pattern, 0);
  ASSERT_EQ(SelectDrawTarget(DRAW_TARGET_BACK_BUFFER), 0);
  ASSERT_EQ(DrawGraphStretched(0, 0, kScreenW, kScreenH, g, 0), 0);
  const std::string path = gfx_fixture::scratch_path("shot.png");
  plat_remove(path.c_str());
  ASSERT_EQ(SaveScreenRegionAsPng(3, 2, 40, 30, path.c_str(), 0), 0);
  PngImage img = read_png(path);
  ASSERT_TRUE(img.ok);
  EXPECT_EQ(img.width, 37);
  EXPECT_EQ(img.height, 28);
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(img.pixels[size_t(y * 37 + x)], pattern(x + 3, y + 2)) << x << "," << y;

  // Compressed: a black screen takes a small part of its raw rows.
  ASSERT_EQ(ClearDrawTarget(), 0);
  ASSERT_EQ(SaveScreenRegionAsPng(0, 0, kScreenW, kScreenH, path.c_str(), 0), 0);
  FILE* f = plat_fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fclose(f);
  EXPECT_LT(size, long(kScreenH * (kScreenW * 3 + 1)) / 10);
  img = read_png(path);
  ASSERT_TRUE(img.ok);
  EXPECT_EQ(img.pixels, std::vector<uint32_t>(kScreenW * kScreenH, 0));

  // A region outside the screen, or a folder that does not exist, fails.
  EXPECT_EQ(SaveScreenRegionAsPng(kScreenW, 0, kScreenW + 5, 5, path.c_str(), 0), -1);
  const std::string bad = gfx_fixture::scratch_dir() + "/no_such_folder/x.png";
  EXPECT_EQ(SaveScreenRegionAsPng(0, 0, 8, 8, bad.c_str(), 0), -1);
}

// --- BMP loading -------------------------------------------------------

std::vector<uint32_t> loaded(int g, int* w, int* h) {
  uint32_t* p = platform_graph_pixels(g, w, h);
  return p ? std::vector<uint32_t>(p, p + *w * *h) : std::vector<uint32_t>();
}

TEST_F(Graphics, LoadsBmpFormats) {
  // 5 x 3 picture (odd width: rows are padded).
  const int W = 5, H = 3;
  std::vector<uint32_t> pic;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) pic.push_back(pattern(x * 7, y * 11));

  struct Case {
    const char* name;
    BmpLayout layout;
    std::vector<uint32_t> want;
  };
  std::vector<Case> cases;
  {
    BmpLayout s;
    s.width = W;
    s.height = H;
    s.bpp = 24;
    s.bits = gfx_fixture::pack_rgb(pic, W, H, 24, false);
    cases.push_back({"24-bit bottom-up", s, pic});
  }
  {
    BmpLayout s;
    s.width = W;
    s.height = -H;
    s.bpp = 32;
    s.bits = gfx_fixture::pack_rgb(pic, W, H, 32, true);
    cases.push_back({"32-bit top-down", s, pic});
  }
  {
    BmpLayout s;
    s.width = W;
    s.height = H;
    s.bpp = 24;
    s.header_size = 124;
    s.bits = gfx_fixture::pack_rgb(pic, W, H, 24, false);
    cases.push_back({"24-bit, V5 header", s, pic});
  }
  {
    // 8-bit palette; rows bottom-up, each padded to 8 bytes.
    BmpLayout s;
    s.width = W;
    s.height = H;
    s.bpp = 8;
    s.colours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    const uint8_t idx[H][W] = {{1, 2, 3, 4, 0}, {4, 4, 1, 0, 2}, {0, 3, 3, 3, 1}};
    std::vector<uint32_t> want;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) want.push_back(s.colours[idx[y][x]]);
    for (int y = H - 1; y >= 0; --y) {
      for (int x = 0; x < W; ++x) s.bits.push_back(idx[y][x]);
      for (int k = W; k < 8; ++k) s.bits.push_back(0);
    }
    cases.push_back({"8-bit palette", s, want});
  }
  {
    // 4-bit, two pixels a byte, high nibble first.
    BmpLayout s;
    s.width = W;
    s.height = 1;
    s.bpp = 4;
    s.colours = {0x000000, 0x101010, 0x202020, 0x303030};
    s.bits = {0x12, 0x30, 0x20, 0x00};
    cases.push_back({"4-bit palette", s, {0x101010, 0x202020, 0x303030, 0, 0x202020}});
  }
  {
    // 1-bit, top-down, high bit first.
    BmpLayout s;
    s.width = 10;
    s.height = -2;
    s.bpp = 1;
    s.colours = {0x000000, 0xFFFFFF};
    s.bits = {0xA0, 0x40, 0, 0, 0x00, 0xC0, 0, 0};
    const uint32_t K = 0, X = 0xFFFFFF;
    cases.push_back({"1-bit palette", s, {X, K, X, K, K, K, K, K, K, X, K, K, K, K, K, K, K, K, X, X}});
  }
  {
    // RLE8: a run, an absolute run, end of line, a delta, end of bitmap.
    BmpLayout s;
    s.width = 4;
    s.height = 2;
    s.bpp = 8;
    s.compression = 1;
    s.colours = {0x000000, 0x111111, 0x222222, 0x333333};
    s.bits = {2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1};
    const uint32_t A = 0x111111, B = 0x222222, C = 0x333333;
    // Bottom row: A A, then the absolute run B C A, cut at the right edge;
    // top row: skip one, then B.
    cases.push_back({"RLE8", s, {0, B, 0, 0, A, A, B, C}});
  }
  {
    // 16 bits: 5-5-5 by default, 5-6-5 under bit fields (the three masks
    // follow the 40-byte header where a palette would be); the channels are
    // widened to 8 bits by repeating their high bits.
    BmpLayout s;
    s.width = 2;
    s.height = 1;
    s.bpp = 16;
    s.bits = {0x00, 0x7C, 0xFF, 0x03};  // 0x7C00 full red; 0x03FF green 31, blue 31
    cases.push_back({"16-bit 5-5-5", s, {0xFF0000, 0x00FFFF}});
    s.compression = 3;
    s.colours = {0xF800, 0x07E0, 0x001F};
    s.bits = {0x20, 0x84, 0x1F, 0x00};  // 0x8420: r 16, g 33, b 0; 0x001F: b 31
    cases.push_back({"16-bit 5-6-5 bit fields", s, {0x848600, 0x0000FF}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = gfx_fixture::write_file("pic.bmp", bmp::file_bytes(c.layout));
    int g = LoadImageAsGraph(path.c_str(), 0);
    ASSERT_GT(g, 0);
    int w = 0, h = 0;
    ASSERT_EQ(QueryGraphSize(g, &w, &h), 0);
    EXPECT_EQ(w, c.layout.width);
    EXPECT_EQ(h, c.layout.height < 0 ? -c.layout.height : c.layout.height);
    EXPECT_EQ(loaded(g, &w, &h), c.want);
    EXPECT_EQ(ReleaseHandle(g), 0);
  }
}

TEST_F(Graphics, LoadedBmpDrawsThroughTheKey) {
  BmpLayout s;
  s.width = 2;
  s.height = 1;
  s.bpp = 24;
  s.bits = gfx_fixture::pack_rgb({0x000000, 0xABCDEF}, 2, 1, 24, false);
  int g = LoadImageAsGraph(gfx_fixture::write_file("k.bmp", bmp::file_bytes(s)).c_str(), 0);
  ASSERT_GT(g, 0);
  int t = graph(2, 1, [](int, int) { return 0x777777u; });
  ASSERT_EQ(SelectDrawTarget(t), 0);
  ASSERT_EQ(DrawGraphRegion(0, 0, 0, 0, 2, 1, g, 1, 0, 0), 0);
  EXPECT_EQ(pixels(t), (std::vector<uint32_t>{0x777777, 0xABCDEF}));
  // A loaded picture is not a draw target.
  EXPECT_EQ(SelectDrawTarget(g), -1);
  EXPECT_EQ(platform_draw_target(), t);
}

// Width times height as a BMP file's info header states them.
int64_t BmpLayoutPixels(const std::vector<uint8_t>& f) {
  auto rd32 = [&](size_t at) {
    return int32_t(uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 | uint32_t(f[at + 3]) << 24);
  };
  return int64_t(rd32(18)) * rd32(22);
}

// The peak resident size in kB since the last reset, or -1 when the system
// does not report it.
long peak_kb(bool reset) {
  if (reset) {
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return -1;
    const bool ok = std::fputs("5", f) >= 0;
    if (std::fclose(f) != 0 || !ok) return -1;
  }
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %ld", &kb) == 1) break;
  std::fclose(f);
  return kb;
}

TEST_F(Graphics, PictureBombsAreRefused) {
  // An RLE picture needs no more than its end mark; an uncompressed one
  // needs its rows.
  auto rle = [](int w, int h) {
    BmpLayout s;
    s.width = w;
    s.height = h;
    s.bpp = 8;
    s.compression = 1;
    s.bits = {0, 1};
    return bmp::file_bytes(s);
  };
  auto plain = [](int w, int h, size_t bytes) {
    BmpLayout s;
    s.width = w;
    s.height = h;
    s.bpp = 8;
    s.colours = {0x102030};
    s.bits.assign(bytes, 0);
    return bmp::file_bytes(s);
  };
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    bool loads;
  } cases[] = {
      {"RLE8 of 8192 x 8192 in 56 bytes", rle(8192, 8192), false},
      {"RLE8 one wider than 4096", rle(4097, 1), false},
      {"RLE8 one taller than 4096", rle(1, 4097), false},
      {"RLE8 of 2049 x 2048, past 4 Mi pixels", rle(2049, 2048), false},
      {"RLE8 of 4096 x 1024, exactly 4 Mi pixels", rle(4096, 1024), true},
      {"RLE8 of 2048 x 2048", rle(2048, 2048), true},
      {"8-bit row of 4096 pixels", plain(4096, 1, 4096), true},
      {"8-bit row of 4097 pixels", plain(4097, 1, 4100), false},
      {"8-bit 1024 x 1024 one byte short", plain(1024, 1024, 1024 * 1024 - 1), false},
  };
  ASSERT_EQ(cases[0].file.size(), 56u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int g = LoadImageAsGraph(gfx_fixture::write_file("bomb.bmp", c.file).c_str(), 0);
    if (!c.loads) {
      EXPECT_EQ(g, -1);
      continue;
    }
    ASSERT_GT(g, 0);
    int w = 0, h = 0;
    EXPECT_EQ(QueryGraphSize(g, &w, &h), 0);
    EXPECT_EQ(int64_t(w) * h, int64_t(BmpLayoutPixels(c.file)));
    ReleaseHandle(g);
  }

  // A header of 2048 x 2048 with no pixel data is refused before its 16 MB
  // are allocated and cleared.
  BmpLayout empty;
  empty.width = 2048;
  empty.height = 2048;
  const std::string path = gfx_fixture::write_file("empty.bmp", bmp::file_bytes(empty));
  if (peak_kb(true) < 0) GTEST_SKIP() << "no peak resident size here";
  const long before = peak_kb(false);
  EXPECT_EQ(LoadImageAsGraph(path.c_str(), 0), -1);
  EXPECT_LT(peak_kb(false) - before, 4 * 1024);
}

TEST_F(Graphics, RefusesCorruptAndTruncatedBmp) {
  BmpLayout good;
  good.width = 3;
  good.height = 2;
  good.bpp = 8;
  good.colours = {0, 0x112233};
  good.bits = {1, 0, 1, 0, 0, 1, 0, 0};
  const std::vector<uint8_t> bytes = bmp::file_bytes(good);
  ASSERT_GT(LoadImageAsGraph(gfx_fixture::write_file("ok.bmp", bytes).c_str(), 0), 0);

  // Every cut short of the whole file fails (the palette cut inside it too).
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
    EXPECT_EQ(LoadImageAsGraph(gfx_fixture::write_file("cut.bmp", cut).c_str(), 0), -1) << "cut at " << n;
  }

  struct Bogus {
    const char* what;
    size_t offset;
    std::vector<uint8_t> value;
  } bogus[] = {
      {"signature", 0, {'X', 'M'}},
      {"header size", 14, {99, 0, 0, 0}},
      {"zero width", 18, {0, 0, 0, 0}},
      {"negative width", 18, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"zero height", 22, {0, 0, 0, 0}},
      {"huge height", 22, {0, 0, 0, 0x40}},
      {"planes", 26, {2, 0}},
      {"bits per pixel", 28, {7, 0}},
      {"compression", 30, {9, 0, 0, 0}},
      {"RLE4 with 8 bits", 30, {2, 0, 0, 0}},
      {"pixel offset past the end", 10, {0xFF, 0xFF, 0, 0}},
  };
  for (const Bogus& b : bogus) {
    std::vector<uint8_t> f = bytes;
    std::copy(b.value.begin(), b.value.end(), f.begin() + long(b.offset));
    EXPECT_EQ(LoadImageAsGraph(gfx_fixture::write_file("bogus.bmp", f).c_str(), 0), -1) << b.what;
  }

  // Bit-field masks with gaps in them have no 8-bit reading.
  for (uint32_t red : {0x00005u, 0x00F0F0u}) {
    BmpLayout fields;
    fields.width = 1;
    fields.height = 1;
    fields.bpp = 32;
    fields.compression = 3;
    fields.colours = {red, 0x000F00, 0x0000FF};
    fields.bits = {0xFF, 0xFF, 0xFF, 0x00};
    EXPECT_EQ(LoadImageAsGraph(gfx_fixture::write_file("fields.bmp", bmp::file_bytes(fields)).c_str(), 0), -1)
        << std::hex << red;
    fields.colours[0] = 0xFF0000;
    EXPECT_GT(LoadImageAsGraph(gfx_fixture::write_file("fields.bmp", bmp::file_bytes(fields)).c_str(), 0), 0);
  }

  // RLE data without its end, and a run that runs rows past the picture.
  BmpLayout rle = good;
  rle.compression = 1;
  rle.bits = {3, 1, 0, 0};
  EXPECT_EQ(LoadImageAsGraph(gfx_fixture::write_file("rle.bmp", bmp::file_bytes(rle)).c_str(), 0), -1);
  rle.bits = {0, 2, 0, 9, 0, 1};
  EXPECT_EQ(LoadImageAsGraph(gfx_fixture::write_file("rle.bmp", bmp::file_bytes(rle)).c_str(), 0), -1);
  // Runs past the right edge are cut, not written outside the picture.
  rle.bits = {200, 1, 0, 1};
  EXPECT_GT(LoadImageAsGraph(gfx_fixture::write_file("rle.bmp", bmp::file_bytes(rle)).c_str(), 0), 0);

  EXPECT_EQ(LoadImageAsGraph((gfx_fixture::scratch_dir() + "/missing.bmp").c_str(), 0), -1);
  EXPECT_EQ(LoadImageAsGraph(nullptr, 0), -1);
}

TEST_F(Graphics, MutatedHeadersLoadAsStatedOrFail) {
  // Random bytes over the headers and the palette of 4-bit, RLE8 and 24-bit
  // files: each load either fails or gives a graph of the size its header
  // states (and, under the sanitizers, reads nothing outside the file).
  std::vector<std::vector<uint8_t>> bases;
  {
    BmpLayout s;
    s.width = 7;
    s.height = 3;
    s.bpp = 4;
    s.colours = {0x010101, 0x020202, 0x030303};
    s.bits.assign(12, 0x21);
    bases.push_back(bmp::file_bytes(s));
    s.bpp = 8;
    s.compression = 1;
    s.bits = {5, 1, 0, 0, 0, 4, 1, 2, 2, 1, 0, 0, 3, 2, 0, 1};
    bases.push_back(bmp::file_bytes(s));
    s.bpp = 24;
    s.compression = 0;
    s.colours.clear();
    s.bits.assign(3 * 24, 0x40);
    bases.push_back(bmp::file_bytes(s));
  }
  uint32_t seed = 2024;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (const std::vector<uint8_t>& base : bases)
    for (int round = 0; round < 200; ++round) {
      std::vector<uint8_t> f = base;
      const size_t head = std::min<size_t>(f.size(), 14 + 40 + 12);
      for (int k = 0, n = 1 + int(next() % 4); k < n; ++k) f[10 + next() % (head - 10)] = uint8_t(next());
      int g = LoadImageAsGraph(gfx_fixture::write_file("mut.bmp", f).c_str(), 0);
      if (g == -1) continue;
      int w = 0, h = 0;
      ASSERT_EQ(QueryGraphSize(g, &w, &h), 0);
      int32_t hw = int32_t(f[18] | f[19] << 8 | f[20] << 16 | uint32_t(f[21]) << 24);
      int32_t hh = int32_t(f[22] | f[23] << 8 | f[24] << 16 | uint32_t(f[25]) << 24);
      if (f[14] == 12 && !f[15] && !f[16] && !f[17]) {  // core header: 16-bit sizes
        hw = f[18] | f[19] << 8;
        hh = f[20] | f[21] << 8;
      }
      EXPECT_EQ(w, hw);
      EXPECT_EQ(h, hh < 0 ? -hh : hh);
      ReleaseHandle(g);
    }
}

// --- Handles -------------------------------------------------------------

TEST_F(Graphics, UnknownAndReleasedHandlesAreRefused) {
  int a = CreateOffscreenGraph(4, 4, 1);
  ASSERT_GT(a, 0);
  int w = 0, h = 0;
  for (int bad : {0, -1, -2, 1, 12345, 0x3FFFFFFF, a + 1}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ReleaseHandle(bad), -1);
    EXPECT_EQ(QueryGraphSize(bad, &w, &h), -1);
    EXPECT_EQ(platform_graph_pixels(bad, &w, &h), nullptr);
    EXPECT_EQ(DrawGraphRegion(0, 0, 0, 0, 1, 1, bad, 1, 0, 0), -1);
    EXPECT_EQ(DrawGraphStretched(0, 0, 1, 1, bad, 1), -1);
  }

  ASSERT_EQ(SelectDrawTarget(a), 0);
  EXPECT_EQ(ReleaseHandle(a), 0);
  EXPECT_EQ(ReleaseHandle(a), -1);
  EXPECT_EQ(QueryGraphSize(a, &w, &h), -1);
  EXPECT_EQ(SelectDrawTarget(a), -1);
  // Releasing the draw target leaves the back buffer selected.
  EXPECT_EQ(platform_draw_target(), DRAW_TARGET_BACK_BUFFER);

  // The next graph reuses the storage but not the handle.
  int b = CreateOffscreenGraph(2, 3, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(b, a);
  EXPECT_EQ(QueryGraphSize(a, &w, &h), -1);
  ASSERT_EQ(QueryGraphSize(b, &w, &h), 0);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 3);

  for (auto size : {std::pair<int, int>{0, 4}, {4, 0}, {-1, 4}, {100000, 100000}})
    EXPECT_EQ(CreateOffscreenGraph(size.first, size.second, 0), -1);
}

TEST_F(Graphics, EverythingIsRefusedAfterTerminate) {
  int g = CreateOffscreenGraph(8, 8, 1);
  ASSERT_GT(g, 0);
  ASSERT_EQ(SelectDrawTarget(g), 0);
  ASSERT_EQ(TerminateLibrary(), 0);
  int w, h;
  EXPECT_EQ(QueryGraphSize(g, &w, &h), -1);
  EXPECT_EQ(ReleaseHandle(g), -1);
  EXPECT_EQ(ReleaseHandle(0x40000000), -1);
  EXPECT_EQ(platform_draw_target(), DRAW_TARGET_BACK_BUFFER);
  // Without a window the back buffer cannot be drawn or read.
  int s = CreateOffscreenGraph(2, 2, 0);
  ASSERT_GT(s, 0);
  uint32_t px[4];
  EXPECT_EQ(ClearDrawTarget(), -1);
  EXPECT_EQ(DrawGraphRegion(0, 0, 0, 0, 2, 2, s, 0, 0, 0), -1);
  EXPECT_EQ(DrawGraphStretched(0, 0, 4, 4, s, 0), -1);
  EXPECT_EQ(PresentScreen(), -1);
  EXPECT_EQ(platform_read_back_buffer(px, 2, 2), -1);
  EXPECT_EQ(SaveScreenRegionAsPng(0, 0, 2, 2, (gfx_fixture::scratch_dir() + "/x.png").c_str(), 0), -1);
  EXPECT_EQ(TerminateLibrary(), 0);
  EXPECT_EQ(QueryGraphSize(s, &w, &h), -1);
}

// Released again from a static destructor, as the sound manager does at
// exit: must still be a harmless -1 (a fault here aborts the test program).
struct ReleaseAtExit {
  int handle = -1;
  ~ReleaseAtExit() {
    if (handle != -1 && ReleaseHandle(handle) != -1) std::abort();
  }
} release_at_exit;

TEST_F(Graphics, ReleaseFromStaticDestructorAfterTerminate) {
  int g = CreateOffscreenGraph(4, 4, 1);
  ASSERT_GT(g, 0);
  ASSERT_EQ(TerminateLibrary(), 0);
  release_at_exit.handle = g;
}

}  // namespace
