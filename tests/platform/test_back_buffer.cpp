// The back buffer: its lazy clear, stretches and region blits into it with
// the key and the smooth filter, read back pixel by pixel.
#include "platform/back_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/window.h"
#include "tests/platform/graphics_fixture.h"

namespace {

using gfx_test::Graphics;
using gfx_test::kScreenH;
using gfx_test::kScreenW;
using gfx_test::pattern;
using gfx_test::reference_blit;
using gfx_test::reference_stretch;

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
      if (x >= 5 && x < 17 && y >= 4 && y < 13) want = x >= 11 ? W : pattern((x - 5) / 3, (y - 4) / 3);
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
  int g = graph(
      2, 1, [](int x, int) { return x ? 0xFFFFFFu : 0x010101u; }, 0);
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
        reference_blit(want, kScreenW, kScreenH, pixels(g), 5, 4, 3, 3, 0, 0, 5, 4, true, false, false);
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
  int under = graph(
      1, 1, [&](int, int) { return grey; }, 0);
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
  } cases[] = {
      {10, 10, 1, 1, 4, 3, 0, 0}, {-2, 40, 0, 0, 6, 5, 1, 0}, {60, -1, 0, 0, 6, 5, 1, 1}, {20, 20, 3, 2, 6, 6, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " mirror " << c.mx << c.my);
    ASSERT_EQ(SelectDrawTarget(DRAW_TARGET_BACK_BUFFER), 0);
    ASSERT_EQ(ClearDrawTarget(), 0);
    std::vector<uint32_t> want(kScreenW * kScreenH, 0);
    reference_blit(want, kScreenW, kScreenH, src, 6, 5, c.x, c.y, c.sx, c.sy, c.w, c.h, true, c.mx, c.my);
    ASSERT_EQ(DrawGraphRegion(c.x, c.y, c.sx, c.sy, c.w, c.h, s, 1, c.mx, c.my), 0);
    EXPECT_EQ(screen(), want);
  }
}

}  // namespace
