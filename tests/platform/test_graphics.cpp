// Graphics: region blits, stretches, the back buffer, screenshots and BMPs.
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

using gfx_fixture::BmpLayout;

namespace {

struct ScratchCleanup : ::testing::Environment {
  void TearDown() override { gfx_fixture::remove_scratch(); }
};
const ::testing::Environment* const kScratchCleanup =
    ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

constexpr int kScreenW = 64;
constexpr int kScreenH = 48;

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SetGraphMode(kScreenW, kScreenH, 32, 60), 0);
    ASSERT_EQ(ChangeWindowMode(1), 0);
    ASSERT_EQ(InitializeLibrary(), 0);
    SelectFullScreenFilter(1, 0);
  }
  void TearDown() override { TerminateLibrary(); }

  // An off-screen graph whose pixel (x, y) is value(x, y).
  template <typename F>
  int graph(int w, int h, F value, int transparent = 1) {
    int g = CreateOffscreenGraph(w, h, transparent);
    EXPECT_GT(g, 0);
    int gw = 0, gh = 0;
    uint32_t* p = platform_graph_pixels(g, &gw, &gh);
    EXPECT_TRUE(p);
    if (!p) return g;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p[y * w + x] = value(x, y);
    return g;
  }
  std::vector<uint32_t> pixels(int g) {
    int w = 0, h = 0;
    uint32_t* p = platform_graph_pixels(g, &w, &h);
    return p ? std::vector<uint32_t>(p, p + w * h) : std::vector<uint32_t>();
  }
  std::vector<uint32_t> screen() {
    std::vector<uint32_t> out(kScreenW * kScreenH, 0xDEADBEEF);
    EXPECT_EQ(platform_read_back_buffer(out.data(), kScreenW, kScreenH), 0);
    return out;
  }
};

// Distinct non-black colours, with black (the key) where key(x, y).
uint32_t pattern(int x, int y) { return 0x010000u * uint32_t(x + 1) + 0x000100u * uint32_t(y + 1) + 0x20u; }

// The blit as defined, pixel by pixel: destination (x + i, y + j) takes
// source (sx + i, sy + j), mirrored inside the region, both clipped.
void reference_blit(std::vector<uint32_t>& dst, int dw, int dh, const std::vector<uint32_t>& src,
                    int sw, int sh, int x, int y, int sx, int sy, int w, int h, bool keyed, bool mx,
                    bool my) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int dx = x + i, dy = y + j;
      int cx = mx ? sx + w - 1 - i : sx + i;
      int cy = my ? sy + h - 1 - j : sy + j;
      if (dx < 0 || dy < 0 || dx >= dw || dy >= dh) continue;
      if (cx < 0 || cy < 0 || cx >= sw || cy >= sh) continue;
      uint32_t p = src[size_t(cy * sw + cx)];
      if (keyed && (p & 0xFFFFFF) == 0) continue;
      dst[size_t(dy * dw + dx)] = p;
    }
}

TEST_F(Graphics, RegionBlitMirrorsInPlaceAndHonoursTheKey) {
  // 3 x 2 source: A B 0 / C D E, drawn at (1, 1) of a 5 x 4 target filled with F.
  const uint32_t A = 0xA, B = 0xB, C = 0xC, D = 0xD, E = 0xE, F = 0xF0F0F0;
  const uint32_t src[6] = {A, B, 0, C, D, E};
  int s = graph(3, 2, [&](int x, int y) { return src[y * 3 + x]; });
  struct Case {
    int transparent, mx, my;
    uint32_t row1[5], row2[5];
  } cases[] = {
      {1, 0, 0, {F, A, B, F, F}, {F, C, D, E, F}},
      {0, 0, 0, {F, A, B, 0, F}, {F, C, D, E, F}},
      {1, 1, 0, {F, F, B, A, F}, {F, E, D, C, F}},
      {1, 0, 1, {F, C, D, E, F}, {F, A, B, F, F}},
      {1, 1, 1, {F, E, D, C, F}, {F, F, B, A, F}},
      {0, 1, 1, {F, E, D, C, F}, {F, 0, B, A, F}},
  };
  for (const Case& c : cases) {
    int t = graph(5, 4, [&](int, int) { return F; });
    ASSERT_EQ(SelectDrawTarget(t), 0);
    ASSERT_EQ(DrawGraphRegion(1, 1, 0, 0, 3, 2, s, c.transparent, c.mx, c.my), 0);
    std::vector<uint32_t> got = pixels(t);
    SCOPED_TRACE(testing::Message() << "transparent " << c.transparent << " mirror " << c.mx << c.my);
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(got[size_t(x)], F);
      EXPECT_EQ(got[size_t(5 + x)], c.row1[x]) << "x " << x;
      EXPECT_EQ(got[size_t(10 + x)], c.row2[x]) << "x " << x;
      EXPECT_EQ(got[size_t(15 + x)], F);
    }
    ReleaseHandle(t);
  }
}

TEST_F(Graphics, RegionBlitClipsAtEveryEdgeOfTargetAndSource) {
  const int SW = 24, SH = 20, DW = 32, DH = 28;
  // Key pixels in a diagonal stripe so that keyed runs start and stop mid-row.
  auto src_value = [](int x, int y) { return (x + y) % 5 == 0 ? 0u : pattern(x, y); };
  int s = graph(SW, SH, src_value);
  const std::vector<uint32_t> src = pixels(s);
  struct Case {
    int x, y, sx, sy, w, h;
  } cases[] = {
      {4, 4, 0, 0, 16, 16},     // inside
      {-5, 3, 0, 0, 16, 8},     // past the left edge
      {3, -6, 2, 2, 8, 16},     // past the top edge
      {26, 5, 0, 0, 16, 16},    // past the right edge
      {5, 20, 0, 0, 13, 16},    // past the bottom edge
      {-7, -7, 0, 0, 50, 50},   // past all four, region larger than the source
      {2, 2, 16, 12, 16, 16},   // source region past the source's right and bottom
      {2, 2, -4, -3, 12, 9},    // source region starting before the source
      {0, 0, 0, 0, 8, 8},       // one pattern
      {9, 1, 3, 5, 7, 3},       // odd sizes
      {40, 2, 0, 0, 8, 8},      // entirely right of the target
      {2, -20, 0, 0, 8, 8},     // entirely above
      {2, 2, 30, 0, 8, 8},      // source region entirely outside the source
      {2, 2, 0, 0, 0, 8},       // empty
  };
  for (const Case& c : cases)
    for (int keyed = 0; keyed < 2; ++keyed)
      for (int mx = 0; mx < 2; ++mx)
        for (int my = 0; my < 2; ++my) {
          SCOPED_TRACE(testing::Message() << "dest " << c.x << "," << c.y << " src " << c.sx << ","
                                          << c.sy << " size " << c.w << "x" << c.h << " key "
                                          << keyed << " mirror " << mx << my);
          int t = graph(DW, DH, [](int x, int y) { return 0x800000u | uint32_t(x * 64 + y); });
          std::vector<uint32_t> want = pixels(t);
          reference_blit(want, DW, DH, src, SW, SH, c.x, c.y, c.sx, c.sy, c.w, c.h, keyed, mx, my);
          ASSERT_EQ(SelectDrawTarget(t), 0);
          ASSERT_EQ(DrawGraphRegion(c.x, c.y, c.sx, c.sy, c.w, c.h, s, keyed, mx, my), 0);
          EXPECT_EQ(pixels(t), want);
          ReleaseHandle(t);
        }
}

TEST_F(Graphics, RegionBlitWithinOneGraph) {
  int g = graph(16, 4, pattern, 0);
  std::vector<uint32_t> want = pixels(g);
  std::vector<uint32_t> src = want;
  reference_blit(want, 16, 4, src, 16, 4, 4, 0, 0, 0, 10, 4, false, false, false);
  ASSERT_EQ(SelectDrawTarget(g), 0);
  ASSERT_EQ(DrawGraphRegion(4, 0, 0, 0, 10, 4, g, 0, 0, 0), 0);
  EXPECT_EQ(pixels(g), want);
}

TEST_F(Graphics, StretchIntoOffscreenGraphIsNearestNeighbour) {
  // 2 x 2 source: 1 2 / 0 4 (0 is the key).
  const uint32_t src[4] = {0x111111, 0x222222, 0, 0x444444};
  int s = graph(2, 2, [&](int x, int y) { return src[y * 2 + x]; });
  const uint32_t F = 0x0F0F0F;
  int t = graph(6, 6, [&](int, int) { return F; });
  ASSERT_EQ(SelectDrawTarget(t), 0);
  ASSERT_EQ(DrawGraphStretched(1, 1, 5, 5, s, 1), 0);
  std::vector<uint32_t> got = pixels(t);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      uint32_t want = F;
      if (x >= 1 && x < 5 && y >= 1 && y < 5) {
        uint32_t p = src[((y - 1) / 2) * 2 + (x - 1) / 2];
        if (p) want = p;
      }
      EXPECT_EQ(got[size_t(y * 6 + x)], want) << x << "," << y;
    }

  // Shrinking 8 x 8 to 4 x 4 takes every second pixel (the odd ones:
  // nearest to each destination pixel's centre); clipped at the target's
  // top-left corner.
  int big = graph(8, 8, pattern);
  int small = graph(4, 4, [&](int, int) { return F; });
  ASSERT_EQ(SelectDrawTarget(small), 0);
  ASSERT_EQ(DrawGraphStretched(-1, -2, 3, 2, big, 0), 0);
  got = pixels(small);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      uint32_t want = (x < 3 && y < 2) ? pattern(2 * (x + 1) + 1, 2 * (y + 2) + 1) : F;
      EXPECT_EQ(got[size_t(y * 4 + x)], want) << x << "," << y;
    }

  // An empty or inverted rectangle draws nothing.
  std::vector<uint32_t> before = pixels(small);
  EXPECT_EQ(DrawGraphStretched(3, 0, 1, 4, big, 0), 0);
  EXPECT_EQ(pixels(small), before);
}

TEST_F(Graphics, BackBufferClearStretchAndKey) {
  ASSERT_EQ(SelectDrawTarget(DRAW_TARGET_BACK_BUFFER), 0);
  ASSERT_EQ(ClearDrawTarget(), 0);
  std::vector<uint32_t> got = screen();
  for (uint32_t p : got) ASSERT_EQ(p, 0u);

  // A 4 x 3 graph stretched 3x into (5, 4)-(17, 13), then a keyed graph over it.
  int g = graph(4, 3, pattern, 0);
  ASSERT_EQ(DrawGraphStretched(5, 4, 17, 13, g, 0), 0);
  const uint32_t W = 0xFFFFFF;
  int k = graph(2, 1, [&](int x, int) { return x == 0 ? 0u : W; });
  ASSERT_EQ(DrawGraphStretched(5, 4, 17, 13, k, 1), 0);
  got = screen();
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      uint32_t want = 0;
      if (x >= 5 && x < 17 && y >= 4 && y < 13)
        want = x >= 11 ? W : pattern((x - 5) / 3, (y - 4) / 3);
      ASSERT_EQ(got[size_t(y * kScreenW + x)], want) << x << "," << y;
    }

  // Keyed and cut by the screen's left and bottom edges.
  ASSERT_EQ(ClearDrawTarget(), 0);
  int q = graph(4, 4, [](int x, int y) { return (x + y) % 3 ? pattern(x, y) : 0u; });
  ASSERT_EQ(DrawGraphStretched(-6, 40, 10, 56, q, 1), 0);
  got = screen();
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      uint32_t want = 0;
      if (x < 10 && y >= 40) {
        int sx = (x + 6) / 4, sy = (y - 40) / 4;
        if ((sx + sy) % 3) want = pattern(sx, sy);
      }
      ASSERT_EQ(got[size_t(y * kScreenW + x)], want) << x << "," << y;
    }

  // The same graph drawn again after its pixels changed shows the change.
  platform_graph_pixels(g, nullptr, nullptr)[0] = 0x123456;
  ASSERT_EQ(DrawGraphStretched(0, 0, 4, 3, g, 0), 0);
  EXPECT_EQ(screen()[0], 0x123456u);

  ASSERT_EQ(ClearDrawTarget(), 0);
  got = screen();
  for (uint32_t p : got) ASSERT_EQ(p, 0u);
  EXPECT_EQ(PresentScreen(), 0);
}

TEST_F(Graphics, SmoothFilterBlendsTheStretchIntoTheBackBuffer) {
  int g = graph(2, 1, [](int x, int) { return x ? 0xFFFFFFu : 0x010101u; }, 0);
  ASSERT_EQ(SelectDrawTarget(DRAW_TARGET_BACK_BUFFER), 0);
  auto in_between = [&] {
    std::vector<uint32_t> got = screen();
    int mixed = 0;
    for (int x = 0; x < 32; ++x) {
      uint32_t p = got[size_t(x)];
      if (p != 0x010101u && p != 0xFFFFFFu) ++mixed;
    }
    return mixed;
  };
  for (int mode : {1, 0, 1}) {
    SCOPED_TRACE(mode);
    SelectFullScreenFilter(mode, 0);
    ASSERT_EQ(ClearDrawTarget(), 0);
    ASSERT_EQ(DrawGraphStretched(0, 0, 32, 4, g, 0), 0);
    if (mode == 0)
      EXPECT_GT(in_between(), 0);
    else
      EXPECT_EQ(in_between(), 0);
  }
}

// The stretch as defined, pixel by pixel: destination (x + i, y + j) of the
// w x h rectangle takes the source pixel under its centre.
void reference_stretch(std::vector<uint32_t>& dst, int dw, int dh, const std::vector<uint32_t>& src,
                       int sw, int sh, int x, int y, int w, int h, bool keyed) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int dx = x + i, dy = y + j;
      if (dx < 0 || dy < 0 || dx >= dw || dy >= dh) continue;
      uint32_t p = src[size_t(((2 * j + 1) * sh / (2 * h)) * sw + (2 * i + 1) * sw / (2 * w))];
      if (keyed && (p & 0xFFFFFF) == 0) continue;
      dst[size_t(dy * dw + dx)] = p;
    }
}

TEST_F(Graphics, NearestStretchMatchesTheDefinitionAtEveryScale) {
  // Source with key pixels scattered through it, so that keyed rows differ
  // from plain ones and repeated rows would show a stale copy.
  const int sw = 7, sh = 5;
  int s = graph(sw, sh, [](int x, int y) { return (x * 3 + y) % 4 ? pattern(x, y) : 0u; });
  std::vector<uint32_t> src = pixels(s);
  // Widths 1x, 2x, 3x of the source (each with its own loop) and in between;
  // left edges odd, negative and cut by the right edge.
  struct Case {
    int x, y, w, h;
  } cases[] = {{0, 0, 7, 5},    {3, 1, 14, 10},   {-5, -3, 14, 11}, {1, 2, 21, 15},
               {-7, 0, 21, 5},  {50, 40, 21, 10}, {2, 3, 17, 13},   {-3, 30, 40, 30},
               {5, 5, 4, 3},    {0, 0, 64, 48},   {61, 1, 14, 4},   {9, 9, 22, 7}};
  const uint32_t F = 0x0F0F0F;
  for (int keyed = 0; keyed < 2; ++keyed)
    for (int onto = 0; onto < 3; ++onto)  // 0 cleared back buffer, 1 drawn one, 2 a graph
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h
                                        << " keyed " << keyed << " onto " << onto);
        std::vector<uint32_t> want(kScreenW * kScreenH, onto == 0 ? 0u : F);
        reference_stretch(want, kScreenW, kScreenH, src, sw, sh, c.x, c.y, c.w, c.h, keyed != 0);
        int t = -1;
        if (onto == 2) {
          t = graph(kScreenW, kScreenH, [&](int, int) { return F; });
          ASSERT_EQ(SelectDrawTarget(t), 0);
        } else {
          ASSERT_EQ(SelectDrawTarget(DRAW_TARGET_BACK_BUFFER), 0);
          // Something drawn before the clear must not show through.
          int f = graph(kScreenW, kScreenH, [&](int, int) { return F; }, 0);
          ASSERT_EQ(DrawGraphStretched(0, 0, kScreenW, kScreenH, f, 0), 0);
          if (onto == 0) {
            ASSERT_EQ(ClearDrawTarget(), 0);
          }
          ReleaseHandle(f);
        }
        ASSERT_EQ(DrawGraphStretched(c.x, c.y, c.x + c.w, c.y + c.h, s, keyed), 0);
        if (onto == 2) {
          EXPECT_EQ(pixels(t), want);
          ReleaseHandle(t);
        } else {
          EXPECT_EQ(screen(), want);
        }
      }
}

TEST_F(Graphics, ClearedBackBufferIsBlackWhereverItWasDrawn) {
  int g = graph(5, 4, pattern, 0);
  ASSERT_EQ(SelectDrawTarget(DRAW_TARGET_BACK_BUFFER), 0);
  const std::vector<uint32_t> black(kScreenW * kScreenH, 0);
  // Drawn at two places (the stretch wider than the screen), cleared, then
  // drawn again: only the newest drawing shows, whatever call comes next.
  for (int next = 0; next < 4; ++next) {
    SCOPED_TRACE(next);
    ASSERT_EQ(DrawGraphRegion(50, 40, 0, 0, 5, 4, g, 0, 0, 0), 0);
    ASSERT_EQ(DrawGraphStretched(-10, 2, 30, 10, g, 0), 0);
    ASSERT_EQ(ClearDrawTarget(), 0);
    ASSERT_EQ(ClearDrawTarget(), 0);
    std::vector<uint32_t> want = black;
    switch (next) {
      case 0:  // nothing: reads black
        break;
      case 1:  // a region blit inside the old stretch
        ASSERT_EQ(DrawGraphRegion(3, 3, 0, 0, 5, 4, g, 1, 0, 0), 0);
        reference_blit(want, kScreenW, kScreenH, pixels(g), 5, 4, 3, 3, 0, 0, 5, 4, true, false,
                       false);
        break;
      case 2:  // a keyed stretch overlapping the old one, partly off screen
        ASSERT_EQ(DrawGraphStretched(20, 6, 30, 14, g, 1), 0);
        reference_stretch(want, kScreenW, kScreenH, pixels(g), 5, 4, 20, 6, 10, 8, true);
        break;
      case 3:  // a stretch elsewhere
        ASSERT_EQ(DrawGraphStretched(40, 20, 50, 28, g, 1), 0);
        reference_stretch(want, kScreenW, kScreenH, pixels(g), 5, 4, 40, 20, 10, 8, true);
        break;
    }
    EXPECT_EQ(screen(), want);
    EXPECT_EQ(PresentScreen(), 0);
    EXPECT_EQ(screen(), want);
    ASSERT_EQ(ClearDrawTarget(), 0);
  }
}

TEST_F(Graphics, SmoothKeyedStretchFadesIntoWhatIsUnderneath) {
  // key | white over grey: the key side keeps the grey, the white side is
  // white, and the edge between goes from one to the other without darker
  // pixels (key pixels are transparent, not black).
  const uint32_t grey = 0x808080, white = 0xFFFFFF;
  int g = graph(2, 1, [&](int x, int) { return x ? white : 0u; });
  int under = graph(1, 1, [&](int, int) { return grey; }, 0);
  ASSERT_EQ(SelectDrawTarget(DRAW_TARGET_BACK_BUFFER), 0);
  ASSERT_EQ(DrawGraphStretched(0, 0, kScreenW, kScreenH, under, 0), 0);
  SelectFullScreenFilter(0, 0);
  ASSERT_EQ(DrawGraphStretched(0, 0, 16, 2, g, 1), 0);
  SelectFullScreenFilter(1, 0);
  std::vector<uint32_t> got = screen();
  EXPECT_EQ(got[0], grey);
  EXPECT_EQ(got[15], white);
  EXPECT_EQ(got[16], grey);
  uint32_t last = 0;
  for (int x = 0; x < 16; ++x) {
    SCOPED_TRACE(x);
    const uint32_t p = got[size_t(x)];
    const uint32_t r = p >> 16, gr = (p >> 8) & 255, b = p & 255;
    EXPECT_TRUE(r == gr && gr == b) << std::hex << p;
    EXPECT_GE(r, last);
    last = r;
    EXPECT_EQ(got[size_t(kScreenW + x)], p);
  }
}

TEST_F(Graphics, RegionBlitIntoBackBufferMirrorsAndClips) {
  int s = graph(6, 5, [](int x, int y) { return (x == 2 && y == 1) ? 0u : pattern(x, y); });
  std::vector<uint32_t> src = pixels(s);
  struct Case {
    int x, y, sx, sy, w, h, mx, my;
  } cases[] = {{10, 10, 1, 1, 4, 3, 0, 0}, {-2, 40, 0, 0, 6, 5, 1, 0},
               {60, -1, 0, 0, 6, 5, 1, 1}, {20, 20, 3, 2, 6, 6, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " mirror " << c.mx << c.my);
    ASSERT_EQ(SelectDrawTarget(DRAW_TARGET_BACK_BUFFER), 0);
    ASSERT_EQ(ClearDrawTarget(), 0);
    std::vector<uint32_t> want(kScreenW * kScreenH, 0);
    reference_blit(want, kScreenW, kScreenH, src, 6, 5, c.x, c.y, c.sx, c.sy, c.w, c.h, true,
                   c.mx, c.my);
    ASSERT_EQ(DrawGraphRegion(c.x, c.y, c.sx, c.sy, c.w, c.h, s, 1, c.mx, c.my), 0);
    EXPECT_EQ(screen(), want);
  }
}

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
        img.pixels.push_back(uint32_t(row[size_t(x) * 3]) << 16 |
                             uint32_t(row[size_t(x) * 3 + 1]) << 8 | row[size_t(x) * 3 + 2]);
    }
    png_read_end(png, nullptr);
    img.ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return img;
}

TEST_F(Graphics, ScreenRegionSavesAsUncompressedRgbPng) {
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
    for (int x = 0; x < 37; ++x)
      ASSERT_EQ(img.pixels[size_t(y * 37 + x)], pattern(x + 3, y + 2)) << x << "," << y;

  // Level 0 stores the rows: a black screen does not shrink below its raw size.
  ASSERT_EQ(ClearDrawTarget(), 0);
  ASSERT_EQ(SaveScreenRegionAsPng(0, 0, kScreenW, kScreenH, path.c_str(), 0), 0);
  FILE* f = plat_fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fclose(f);
  EXPECT_GE(size, long(kScreenH * (kScreenW * 3 + 1)));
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
    s.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    const uint8_t idx[H][W] = {{1, 2, 3, 4, 0}, {4, 4, 1, 0, 2}, {0, 3, 3, 3, 1}};
    std::vector<uint32_t> want;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) want.push_back(s.palette[idx[y][x]]);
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
    s.palette = {0x000000, 0x101010, 0x202020, 0x303030};
    s.bits = {0x12, 0x30, 0x20, 0x00};
    cases.push_back({"4-bit palette", s, {0x101010, 0x202020, 0x303030, 0, 0x202020}});
  }
  {
    // 1-bit, top-down, high bit first.
    BmpLayout s;
    s.width = 10;
    s.height = -2;
    s.bpp = 1;
    s.palette = {0x000000, 0xFFFFFF};
    s.bits = {0xA0, 0x40, 0, 0, 0x00, 0xC0, 0, 0};
    const uint32_t K = 0, X = 0xFFFFFF;
    cases.push_back({"1-bit palette", s,
                     {X, K, X, K, K, K, K, K, K, X, K, K, K, K, K, K, K, K, X, X}});
  }
  {
    // RLE8: a run, an absolute run, end of line, a delta, end of bitmap.
    BmpLayout s;
    s.width = 4;
    s.height = 2;
    s.bpp = 8;
    s.compression = 1;
    s.palette = {0x000000, 0x111111, 0x222222, 0x333333};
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
    s.palette = {0xF800, 0x07E0, 0x001F};
    s.bits = {0x20, 0x84, 0x1F, 0x00};  // 0x8420: r 16, g 33, b 0; 0x001F: b 31
    cases.push_back({"16-bit 5-6-5 bit fields", s, {0x848600, 0x0000FF}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = gfx_fixture::write_file("pic.bmp", gfx_fixture::bmp_bytes(c.layout));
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
  int g = LoadImageAsGraph(gfx_fixture::write_file("k.bmp", gfx_fixture::bmp_bytes(s)).c_str(), 0);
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
    return int32_t(uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 |
                   uint32_t(f[at + 3]) << 24);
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
    return gfx_fixture::bmp_bytes(s);
  };
  auto plain = [](int w, int h, size_t bytes) {
    BmpLayout s;
    s.width = w;
    s.height = h;
    s.bpp = 8;
    s.palette = {0x102030};
    s.bits.assign(bytes, 0);
    return gfx_fixture::bmp_bytes(s);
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
  const std::string path = gfx_fixture::write_file("empty.bmp", gfx_fixture::bmp_bytes(empty));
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
  good.palette = {0, 0x112233};
  good.bits = {1, 0, 1, 0, 0, 1, 0, 0};
  const std::vector<uint8_t> bytes = gfx_fixture::bmp_bytes(good);
  ASSERT_GT(LoadImageAsGraph(gfx_fixture::write_file("ok.bmp", bytes).c_str(), 0), 0);

  // Every cut short of the whole file fails (the palette cut inside it too).
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
    EXPECT_EQ(LoadImageAsGraph(gfx_fixture::write_file("cut.bmp", cut).c_str(), 0), -1)
        << "cut at " << n;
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
    fields.palette = {red, 0x000F00, 0x0000FF};
    fields.bits = {0xFF, 0xFF, 0xFF, 0x00};
    EXPECT_EQ(LoadImageAsGraph(gfx_fixture::write_file("fields.bmp", gfx_fixture::bmp_bytes(fields)).c_str(), 0), -1)
        << std::hex << red;
    fields.palette[0] = 0xFF0000;
    EXPECT_GT(LoadImageAsGraph(gfx_fixture::write_file("fields.bmp", gfx_fixture::bmp_bytes(fields)).c_str(), 0), 0);
  }

  // RLE data without its end, and a run that runs rows past the picture.
  BmpLayout rle = good;
  rle.compression = 1;
  rle.bits = {3, 1, 0, 0};
  EXPECT_EQ(LoadImageAsGraph(gfx_fixture::write_file("rle.bmp", gfx_fixture::bmp_bytes(rle)).c_str(), 0), -1);
  rle.bits = {0, 2, 0, 9, 0, 1};
  EXPECT_EQ(LoadImageAsGraph(gfx_fixture::write_file("rle.bmp", gfx_fixture::bmp_bytes(rle)).c_str(), 0), -1);
  // Runs past the right edge are cut, not written outside the picture.
  rle.bits = {200, 1, 0, 1};
  EXPECT_GT(LoadImageAsGraph(gfx_fixture::write_file("rle.bmp", gfx_fixture::bmp_bytes(rle)).c_str(), 0), 0);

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
    s.palette = {0x010101, 0x020202, 0x030303};
    s.bits.assign(12, 0x21);
    bases.push_back(gfx_fixture::bmp_bytes(s));
    s.bpp = 8;
    s.compression = 1;
    s.bits = {5, 1, 0, 0, 0, 4, 1, 2, 2, 1, 0, 0, 3, 2, 0, 1};
    bases.push_back(gfx_fixture::bmp_bytes(s));
    s.bpp = 24;
    s.compression = 0;
    s.palette.clear();
    s.bits.assign(3 * 24, 0x40);
    bases.push_back(gfx_fixture::bmp_bytes(s));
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
