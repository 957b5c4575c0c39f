// Blit kernels: region blits with the key, the mirrors and the clipping,
// and the nearest stretch, drawn into graphs through the draw calls and
// compared with their definitions pixel by pixel; then the kernels alone,
// on buffers with guard bands: nothing read or written outside them, the
// key told by the picture's bits alone on every path, and the bilinear
// stretch's values.
#include "platform/blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/graphics.h"
#include "tests/platform/graphics_fixture.h"

namespace {

using gfx_test::Graphics;
using gfx_test::kScreenH;
using gfx_test::kScreenW;
using gfx_test::pattern;
using gfx_test::reference_blit;
using gfx_test::reference_stretch;

TEST_F(Graphics, RegionBlitMirrorsInPlaceAndHonoursTheKey) {
  // 3 x 2 source: A B 0 / C D E, drawn at (1, 1) of a 5 x 4 target filled with F.
  const uint32_t A = 0xA, B = 0xB, C = 0xC, D = 0xD, E = 0xE, F = 0xF0F0F0;
  const uint32_t src[6] = {A, B, 0, C, D, E};
  int s = graph(3, 2, [&](int x, int y) { return src[y * 3 + x]; });
  // clang-format off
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
  // clang-format on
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
      {4, 4, 0, 0, 16, 16},    // inside
      {-5, 3, 0, 0, 16, 8},    // past the left edge
      {3, -6, 2, 2, 8, 16},    // past the top edge
      {26, 5, 0, 0, 16, 16},   // past the right edge
      {5, 20, 0, 0, 13, 16},   // past the bottom edge
      {-7, -7, 0, 0, 50, 50},  // past all four, region larger than the source
      {2, 2, 16, 12, 16, 16},  // source region past the source's right and bottom
      {2, 2, -4, -3, 12, 9},   // source region starting before the source
      {0, 0, 0, 0, 8, 8},      // one pattern
      {9, 1, 3, 5, 7, 3},      // odd sizes
      {40, 2, 0, 0, 8, 8},     // entirely right of the target
      {2, -20, 0, 0, 8, 8},    // entirely above
      {2, 2, 30, 0, 8, 8},     // source region entirely outside the source
      {2, 2, 0, 0, 0, 8},      // empty
  };
  for (const Case& c : cases)
    for (int keyed = 0; keyed < 2; ++keyed)
      for (int mx = 0; mx < 2; ++mx)
        for (int my = 0; my < 2; ++my) {
          SCOPED_TRACE(testing::Message() << "dest " << c.x << "," << c.y << " src " << c.sx << "," << c.sy << " size "
                                          << c.w << "x" << c.h << " key " << keyed << " mirror " << mx << my);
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
  } cases[] = {{0, 0, 7, 5},   {3, 1, 14, 10},   {-5, -3, 14, 11}, {1, 2, 21, 15}, {-7, 0, 21, 5}, {50, 40, 21, 10},
               {2, 3, 17, 13}, {-3, 30, 40, 30}, {5, 5, 4, 3},     {0, 0, 64, 48}, {61, 1, 14, 4}, {9, 9, 22, 7}};
  const uint32_t F = 0x0F0F0F;
  for (int keyed = 0; keyed < 2; ++keyed)
    for (int onto = 0; onto < 3; ++onto)  // 0 cleared back buffer, 1 drawn one, 2 a graph
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " keyed " << keyed
                                        << " onto " << onto);
        std::vector<uint32_t> want(kScreenW * kScreenH, onto == 0 ? 0u : F);
        reference_stretch(want, kScreenW, kScreenH, src, sw, sh, c.x, c.y, c.w, c.h, keyed != 0);
        int t = -1;
        if (onto == 2) {
          t = graph(kScreenW, kScreenH, [&](int, int) { return F; });
          ASSERT_EQ(SelectDrawTarget(t), 0);
        } else {
          ASSERT_EQ(SelectDrawTarget(DRAW_TARGET_BACK_BUFFER), 0);
          // Something drawn before the clear must not show through.
          int f = graph(
              kScreenW, kScreenH, [&](int, int) { return F; }, 0);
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

// --- The kernels alone ------------------------------------------------

// A w x h buffer inside a guard band of `guard` pixels on each side, all
// pixels first `fill`.
struct Guarded {
  static constexpr int64_t kGuard = 64;
  std::vector<uint32_t> all;
  int64_t w, h;
  Guarded(int64_t w_, int64_t h_, uint32_t fill) : all(size_t(w_ * h_ + 2 * kGuard), fill), w(w_), h(h_) {}
  uint32_t* px() { return all.data() + kGuard; }
  blit::Surface surface() { return blit::Surface{px(), w, h}; }
  blit::Picture picture() { return blit::Picture{px(), w, h}; }
  bool guards_are(uint32_t v) const {
    return std::all_of(all.begin(), all.begin() + kGuard, [v](uint32_t p) { return p == v; }) &&
           std::all_of(all.end() - kGuard, all.end(), [v](uint32_t p) { return p == v; });
  }
};

// Rectangles far outside both buffers, larger than the coordinates' range,
// and mirrored, as the draw calls may pass them: the kernels keep inside the
// destination and read only the source (its guard colour never shows).
TEST(BlitKernels, NothingOutsideEitherBufferIsReadOrWritten) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  const uint32_t kDstGuard = 0x00D5D5D5, kSrcGuard = 0x00ABCDEF, kFill = 0x00102030;
  // clang-format off
  struct Case {
    int64_t x, y, sx, sy, w, h;
  } cases[] = {
      {-3, -2, 0, 0, 30, 20},           {15, 9, 0, 0, 9, 7},
      {-8, 5, -4, -3, 9, 7},            {17, -6, 5, 4, 9, 7},
      {0, 0, 8, 6, kMax, kMax},         {kMin, kMin, kMin, kMin, kMax, kMax},
      {kMax, kMax, 0, 0, kMax, kMax},   {-kMax, 3, kMax, 0, kMax, 4},
      {3, 3, -kMax, -kMax, kMax, kMax}, {2, 2, 0, 0, 1, 1},
  };
  // clang-format on
  for (const Case& c : cases)
    for (int keyed = 0; keyed < 2; ++keyed)
      for (int mirror = 0; mirror < 4; ++mirror) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " src " << c.sx << "," << c.sy << " " << c.w << "x"
                                        << c.h << " keyed " << keyed << " mirror " << mirror);
        Guarded dst(20, 12, kDstGuard), src(9, 7, kSrcGuard);
        std::fill(dst.px(), dst.px() + 20 * 12, kFill);
        for (int k = 0; k < 9 * 7; ++k) src.px()[k] = k % 4 ? 0x00010000u * uint32_t(k + 1) : 0u;
        blit::Rect out;
        blit::region(dst.surface(), src.picture(), c.x, c.y, c.sx, c.sy, c.w, c.h, keyed, mirror & 1, mirror & 2, &out);
        EXPECT_TRUE(dst.guards_are(kDstGuard));
        EXPECT_EQ(std::count(dst.px(), dst.px() + 20 * 12, kSrcGuard), 0);
        if (!out.empty()) {
          EXPECT_GE(out.x0, 0);
          EXPECT_GE(out.y0, 0);
          EXPECT_LE(out.x1, 20);
          EXPECT_LE(out.y1, 12);
        }
      }
  // The stretches: the whole source into rectangles cut by every edge.
  struct Stretch {
    int64_t x, y, w, h;
  } stretches[] = {{-5, -5, 30, 22},         {18, 10, 9, 7},
                   {-27, 0, 27, 12},         {0, -14, 20, 14},
                   {kMin, kMin, kMax, kMax}, {-kMax, -kMax, 2 * kMax, 2 * kMax},
                   {19, 11, kMax, kMax},     {3, 2, 1, 1}};
  for (const Stretch& c : stretches)
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " kind " << kind);
      Guarded dst(20, 12, kDstGuard), src(9, 7, kSrcGuard);
      std::fill(dst.px(), dst.px() + 20 * 12, kFill);
      for (int k = 0; k < 9 * 7; ++k) src.px()[k] = k % 4 ? 0x00010000u * uint32_t(k + 1) : 0u;
      if (kind == 0) blit::stretch_nearest(dst.surface(), src.picture(), c.x, c.y, c.w, c.h, false);
      if (kind == 1) blit::stretch_nearest(dst.surface(), src.picture(), c.x, c.y, c.w, c.h, true);
      if (kind == 2) blit::stretch_bilinear(dst.surface(), src.picture(), c.x, c.y, c.w, c.h, true);
      EXPECT_TRUE(dst.guards_are(kDstGuard));
      if (kind < 2) {
        EXPECT_EQ(std::count(dst.px(), dst.px() + 20 * 12, kSrcGuard), 0);
      }
    }
}

// Only a pixel's picture bits make it the key: 0xFF000000 is not drawn, 1
// and 0xFF000001 are, on the vector and the scalar paths of every kernel
// (runs of 3 and 8, mirrored, stretched 1x, 2x, 3x and in between).
TEST(BlitKernels, KeyIsThePictureBitsAlone) {
  const uint32_t kUnder = 0x00777777;
  // Source row: key with its high byte set, plain key, and two drawn ones.
  const uint32_t row[4] = {0xFF000000u, 0x00000000u, 0x00000001u, 0xFF000001u};
  auto drawn = [&](uint32_t src_pixel, uint32_t got) {
    return (src_pixel & 0x00FFFFFFu) != 0 ? got == src_pixel : got == kUnder;
  };
  struct Case {
    const char* what;
    int kind;  // 0 region, 1 mirrored region, 2 nearest stretch
    int64_t n;
  } cases[] = {{"region of 3", 0, 3}, {"region of 8", 0, 8}, {"mirrored 3", 1, 3},  {"mirrored 8", 1, 8},
               {"stretch 1x", 2, 8},  {"stretch 2x", 2, 16}, {"stretch 3x", 2, 24}, {"stretch 5/2", 2, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> s(8), d(24, kUnder);
    for (int i = 0; i < 8; ++i) s[size_t(i)] = row[i % 4];
    const int64_t sw = c.kind == 2 ? 8 : c.n;
    blit::Rect out;
    if (c.kind < 2)
      blit::region(blit::Surface{d.data(), 24, 1}, blit::Picture{s.data(), sw, 1}, 0, 0, 0, 0, c.n, 1, true,
                   c.kind == 1, false, &out);
    else
      blit::stretch_nearest(blit::Surface{d.data(), 24, 1}, blit::Picture{s.data(), sw, 1}, 0, 0, c.n, 1, true);
    for (int64_t i = 0; i < c.n; ++i) {
      int64_t from = i;
      if (c.kind == 1) from = c.n - 1 - i;
      if (c.kind == 2) from = (2 * i + 1) * sw / (2 * c.n);
      EXPECT_TRUE(drawn(s[size_t(from)], d[size_t(i)])) << "pixel " << i << " got " << std::hex << d[size_t(i)];
    }
  }
  // The bilinear stretch weighs 0xFF000000 as the key: nothing covers the
  // destination, which keeps its colour.
  std::vector<uint32_t> s(4, 0xFF000000u), d(8, kUnder);
  blit::stretch_bilinear(blit::Surface{d.data(), 8, 1}, blit::Picture{s.data(), 4, 1}, 0, 0, 8, 1, true);
  EXPECT_EQ(d, std::vector<uint32_t>(8, kUnder));
}

// Two pixels stretched to four: destination i samples the source at
// (i + 0.5) / 2 - 0.5, held at the ends: -0.25 (the first), 0.25, 0.75 and
// 1.25 (the last). With the key, a key pixel is transparent and the
// destination shows through by its share.
TEST(BlitKernels, BilinearSamplesBetweenPixelCentresWithTheEdgesHeld) {
  auto grey = [](uint32_t v) { return v << 16 | v << 8 | v; };
  struct Case {
    const char* what;
    uint32_t left, right;
    bool keyed;
    uint32_t want[4];
  } cases[] = {
      // 64 + 0.25 * 128 = 96, 64 + 0.75 * 128 = 160.
      {"plain", grey(64), grey(192), false, {grey(64), grey(96), grey(160), grey(192)}},
      // Key then white over grey 128: 0.25 * 255 + 0.75 * 128 = 159.75 and
      // 0.75 * 255 + 0.25 * 128 = 223.25, rounded.
      {"key over grey", 0, grey(255), true, {grey(128), grey(160), grey(223), grey(255)}},
      // Without the key, black is a colour like any other.
      {"black unkeyed", 0, grey(255), false, {0, grey(64), grey(191), grey(255)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t s[2] = {c.left, c.right};
    // Two rows of the same: the vertical weights are those of one row.
    std::vector<uint32_t> d(4 * 2, grey(128));
    blit::stretch_bilinear(blit::Surface{d.data(), 4, 2}, blit::Picture{s, 2, 1}, 0, 0, 4, 2, c.keyed);
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d[size_t(row * 4 + i)], c.want[i])
            << "row " << row << " pixel " << i << " got " << std::hex << d[size_t(row * 4 + i)];
  }
}

}  // namespace
