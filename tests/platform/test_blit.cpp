// Blit kernels: region blits with the key, the mirrors and the clipping,
// and the nearest stretch, drawn into graphs through the draw calls and
// compared with their definitions pixel by pixel.
#include "platform/blit.h"

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
