// What the drawing device puts on a render target: planes, sprites and
// stretched targets, read back pixel by pixel.
#include "tests/classlib/dg_device_test.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using dgfix::Code;

class DgDrawTest : public dgfix::DeviceTest {};

// C++ % keeps the sign of a, so adding m and taking % again gives a value in 0 .. m-1: Mod(-5,
// 512) is -5 + 512 = 507, and Mod(-512, 512) is 0.
int Mod(int64_t a, int64_t m) { return static_cast<int>(((a % m) + m) % m); }

// One plane draw: texture size, the viewport with inclusive corners, wrap flags per direction, and
// the scroll handed to DrawGraphic.
struct PlaneCase {
  const char* what;
  int texW, texH;
  DGRect view;
  int wrapX, wrapY;
  int sx, sy;
};

// The texture's point (sx, sy) lies on the viewport's corner, copies repeat
// in the wrapped directions, and nothing outside the viewport changes.
uint32_t ExpectedPlanePixel(const PlaneCase& c, int x, int y) {
  // The corners are inclusive. In an inverted viewport such as {100, 0, 50, 255}, every x is
  // either below left or above right, so every pixel is expected to stay 0.
  if (x < c.view.left || x > c.view.right || y < c.view.top || y > c.view.bottom) return 0;
  // The sums are kept in 64 bits. For x = 0, left = 0 and sx = -5 the result is u = -5, which
  // wraps to 507, or stays out of range when unwrapped.
  int64_t u = static_cast<int64_t>(x) - c.view.left + c.sx;
  int64_t v = static_cast<int64_t>(y) - c.view.top + c.sy;
  if (c.wrapX) u = Mod(u, c.texW);
  if (c.wrapY) v = Mod(v, c.texH);
  // Only an unwrapped direction can reach this point out of range. With sx = -10 the first 10
  // columns stay black, and with sx = 600 on a 512-wide texture the whole viewport does.
  if (u < 0 || u >= c.texW || v < 0 || v >= c.texH) return 0;
  return Code(static_cast<int>(u), static_cast<int>(v));
}

// Fields in order: label, texture width and height, viewport, wrap in x and y, scroll x and y.
const PlaneCase kPlaneCases[] = {
    {"wrapped, scroll right into the seam", 512, 512, {0, 0, 255, 255}, 1, 1, 400, 0},
    {"wrapped, negative scroll", 512, 512, {0, 0, 255, 255}, 1, 1, -5, 0},
    {"wrapped, scroll of exactly minus the width", 512, 512, {0, 0, 255, 255}, 1, 1, -512, 0},
    {"unwrapped, negative scroll leaves a gap", 512, 512, {0, 0, 255, 255}, 0, 0, -10, 0},
    {"unwrapped, scrolled past the picture", 512, 512, {0, 0, 255, 255}, 0, 0, 600, 0},
    {"small wrapped picture tiles the viewport", 100, 100, {0, 0, 255, 255}, 1, 1, 0, 0},
    {"wrapped vertically at the bottom edge", 512, 512, {0, 0, 255, 255}, 1, 1, 0, 400},
    {"wrapped both ways, both scrolls negative", 60, 40, {10, 10, 200, 150}, 1, 1, -7, -95},
    {"wrap in x only, negative y scroll", 200, 200, {20, 30, 147, 157}, 1, 0, 150, -10},
    {"wrap in y only, negative x scroll", 64, 64, {0, 0, 255, 255}, 0, 1, -20, 30},
    {"unwrapped, scrolled above and left", 64, 64, {40, 40, 200, 200}, 0, 0, -30, -20},
    {"viewport with right left of left", 64, 64, {100, 0, 50, 255}, 1, 1, 0, 0},
    {"viewport with bottom above top", 64, 64, {0, 100, 255, 50}, 1, 1, 0, 0},
};

TEST_F(DgDrawTest, PlaneShowsTheScrolledPictureOnlyInsideItsViewport) {
  for (const PlaneCase& c : kPlaneCases) {
    SCOPED_TRACE(c.what);
    // Together with the release at the loop's end, each case starts with no textures or render
    // targets, so nothing from the previous case is left to draw into.
    dev_->ReleaseAllTextures();
    int32_t rt = AddClearedTarget(256, 256);
    ASSERT_GE(rt, 0);
    int32_t tex = AddCodedTexture(nullptr, "plane.bmp", c.texW, c.texH);
    ASSERT_GE(tex, 0);
    int32_t local = -1;
    // local receives the graphic's index within the texture, which the overload at the second draw
    // uses instead of g.
    int32_t g = dev_->AddGraphic("plane", tex, &local);
    ASSERT_GE(g, 0);
    ASSERT_EQ(dev_->SetGraphicRect(g, c.view), 1);
    ASSERT_EQ(dev_->SetGraphicWrap(g, c.wrapX, c.wrapY), 1);
    EXPECT_EQ(dev_->DrawGraphic(g, c.sx, c.sy, -1, 0.0f), 1);

    int w = 0, h = 0;
    std::vector<uint32_t> px = Pixels(rt, &w, &h);
    ASSERT_EQ(px.size(), 256u * 256u);
    int wrong = 0;
    // The wrong < 5 guard stops both loops after five mismatches, so a bad case reports a few
    // pixels and not 65536.
    for (int y = 0; y < h && wrong < 5; ++y) {
      for (int x = 0; x < w && wrong < 5; ++x) {
        uint32_t want = ExpectedPlanePixel(c, x, y);
        if (px[y * w + x] != want) {
          ++wrong;
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << px[y * w + x] << ", want " << want;
        }
      }
    }
    // The overload through the texture and the stretch at 1.0 draw the same.
    ASSERT_EQ(dev_->Clear(), 1);
    // This draws with the texture and local index and must match px pixel for pixel, cleared
    // target included.
    EXPECT_EQ(dev_->DrawGraphic(tex, local, c.sx, c.sy, -1, 0.0f), 1);
    EXPECT_EQ(Pixels(rt, &w, &h), px);
    ASSERT_EQ(dev_->Clear(), 1);
    // A stretch by 1.0 in both directions must leave exactly the same pixels as the plain draw.
    EXPECT_EQ(dev_->DrawGraphicStretch(g, c.sx, c.sy, 1.0f, 1.0f, -1, 0.0f), 1);
    EXPECT_EQ(Pixels(rt, &w, &h), px);
    dev_->ReleaseAllRenderTargets();
  }
}

TEST_F(DgDrawTest, StretchWithAFractionalScaleDrawsNothing) {
  int32_t rt = AddClearedTarget(64, 64);
  int32_t tex = AddCodedTexture(nullptr, "p.bmp", 64, 64);
  int32_t g = dev_->AddGraphic(nullptr, tex, nullptr);
  ASSERT_EQ(dev_->SetGraphicRect(g, DGRect{0, 0, 63, 63}), 1);
  // The loop tries half, zero and negative scales, each on x and on y separately. Every call still
  // returns 1.
  for (float scale : {0.5f, 0.0f, -0.5f}) {
    EXPECT_EQ(dev_->DrawGraphicStretch(g, 0, 0, scale, 1.0f, -1, 0.0f), 1);
    EXPECT_EQ(dev_->DrawGraphicStretch(g, 0, 0, 1.0f, scale, -1, 0.0f), 1);
  }
  int w, h;
  // None of the six stretches may have touched the target.
  for (uint32_t p : Pixels(rt, &w, &h)) ASSERT_EQ(p, 0u);
}

struct SpriteCase {
  const char* what;
  DGRect rect;
  int mirrorX, mirrorY;
};

// The region {8, 8, 23, 15} is 16 wide and 8 high. The centre (3, 5) drawn at (50, 60) puts the
// region's top left at (47, 55).
TEST_F(DgDrawTest, SpriteLandsOnItsCentreAndMirrorsInPlace) {
  const SpriteCase cases[] = {
      {"plain", {8, 8, 23, 15}, 0, 0},
      {"mirrored in x", {8, 8, 23, 15}, 1, 0},
      {"mirrored in y", {8, 8, 23, 15}, 0, 1},
      {"mirrored both ways", {8, 8, 23, 15}, 1, 1},
      {"corners given in reverse", {23, 15, 8, 8}, 0, 0},
      {"reverse corners, mirrored in x", {23, 15, 8, 8}, 1, 0},
  };
  const int cx = 3, cy = 5, at_x = 50, at_y = 60;
  int32_t rt = AddClearedTarget(128, 128);
  int32_t tex = AddCodedTexture(nullptr, "s.bmp", 64, 64);
  for (const SpriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(dev_->Clear(), 1);
    int32_t local = -1;
    // A fresh sprite for each case, removed at the loop's end, so the cases do not pile up sprites
    // on the texture.
    int32_t sp = dev_->AddSprite(nullptr, tex, &local);
    ASSERT_GE(sp, 0);
    ASSERT_EQ(dev_->SetSpriteRect(sp, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom), 1);
    ASSERT_EQ(dev_->SetSpriteCenter(sp, cx, cy), 1);
    ASSERT_EQ(dev_->DrawSprite(sp, at_x, at_y, c.mirrorX, c.mirrorY, -1, 0.0f), 1);
    int w, h;
    std::vector<uint32_t> px = Pixels(rt, &w, &h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // i and j are the offsets from the sprite's top left. At pixel (47, 55) both are 0.
        int i = x - (at_x - cx), j = y - (at_y - cy);
        uint32_t want = 0;
        // Mirroring in x maps i = 0 to texel 8 + 15 = 23. The reversed-corner cases expect the
        // same pixels as their unreversed ones, so the corners must come out ordered.
        if (i >= 0 && i < 16 && j >= 0 && j < 8) want = Code(8 + (c.mirrorX ? 15 - i : i), 8 + (c.mirrorY ? 7 - j : j));
        ASSERT_EQ(px[y * w + x], want) << "at (" << x << ", " << y << ")";
      }
    }
    // Through the texture and local index the same picture comes out.
    ASSERT_EQ(dev_->Clear(), 1);
    ASSERT_EQ(dev_->DrawSprite(tex, local, at_x, at_y, c.mirrorX, c.mirrorY, -1, 0.0f), 1);
    EXPECT_EQ(Pixels(rt, &w, &h), px);
    ASSERT_EQ(dev_->RemoveSprite(sp), 1);
  }
}

TEST_F(DgDrawTest, ExtremeRectanglesAndCentresDoNotOverflow) {
  int32_t rt = AddClearedTarget(64, 64);
  int32_t tex = AddCodedTexture(nullptr, "e.bmp", 16, 16);
  int32_t sp = dev_->AddSprite(nullptr, tex, nullptr);
  ASSERT_GE(sp, 0);
  // A region from 0 to the largest corner is the whole texture.
  ASSERT_EQ(dev_->SetSpriteRect(sp, 0, 0, INT32_MAX, INT32_MAX), 1);
  // With centre (0, 0) the texel (0, 0) lands on the draw point (4, 6). The 16-by-16 texture then
  // fills x 4..19 and y 6..21, as checked below.
  ASSERT_EQ(dev_->SetSpriteCenter(sp, 0, 0), 1);
  ASSERT_EQ(dev_->DrawSprite(sp, 4, 6, 0, 0, -1, 0.0f), 1);
  int w, h;
  std::vector<uint32_t> px = Pixels(rt, &w, &h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool in = x >= 4 && x < 20 && y >= 6 && y < 22;
      ASSERT_EQ(px[y * w + x], in ? Code(x - 4, y - 6) : 0u) << "at (" << x << ", " << y << ")";
    }
  // Positions and regions that only exist beyond 32 bits draw nothing.
  const struct {
    const char* what;
    DGRect rect;
    int32_t cx, cy, x, y;
  } far[] = {
      {"corners at both ends", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 0, 0, 0, 0},
      {"centre at the lowest value", {0, 0, 15, 15}, INT32_MIN, INT32_MIN, 0, 0},
      {"centre at the highest value", {0, 0, 15, 15}, INT32_MAX, 0, INT32_MIN, 0},
  };
  // Each case draws mirrored both ways and expects the target untouched. The draw still returns 1.
  for (const auto& c : far) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(dev_->Clear(), 1);
    ASSERT_EQ(dev_->SetSpriteRect(sp, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom), 1);
    ASSERT_EQ(dev_->SetSpriteCenter(sp, c.cx, c.cy), 1);
    EXPECT_EQ(dev_->DrawSprite(sp, c.x, c.y, 1, 1, -1, 0.0f), 1);
    EXPECT_EQ(Pixels(rt, &w, &h), std::vector<uint32_t>(size_t(64 * 64), 0u));
  }
}

TEST_F(DgDrawTest, PatternCentreConventionAndColourKey) {
  // A 16 x 16 pattern with centre (16, 16) drawn at (16, 16) starts at (0, 0);
  // its black pixels leave what was drawn before.
  std::string path = Path("keyed.bmp");
  // A checkerboard: cells with even x + y are 0 and odd ones are 0x00FF00. The 0 cells are the
  // ones the draw must skip.
  ASSERT_TRUE(dgfix::WriteBmp(path, 16, 16, [](int x, int y) { return ((x + y) % 2 == 0) ? 0u : 0x00FF00u; }));
  int32_t rt = AddClearedTarget(32, 32);
  int32_t back = AddCodedTexture(nullptr, "back.bmp", 32, 32);
  int32_t keyed = dev_->AddTextureForSprite(nullptr, path.c_str(), 0, 1);
  ASSERT_GE(keyed, 0);
  int32_t bg = dev_->AddGraphic(nullptr, back, nullptr);
  ASSERT_EQ(dev_->SetGraphicRect(bg, DGRect{0, 0, 31, 31}), 1);
  int32_t sp = dev_->AddSprite(nullptr, keyed, nullptr);
  ASSERT_EQ(dev_->SetSpriteRect(sp, 0, 0, 15, 15), 1);
  // Centre (16, 16) drawn at (16, 16) puts the sprite's top left at (0, 0).
  ASSERT_EQ(dev_->SetSpriteCenter(sp, 16, 16), 1);
  // The background is drawn first, so the skipped cells show Code(x, y) rather than 0.
  ASSERT_EQ(dev_->DrawGraphic(bg, 0, 0, -1, 0.0f), 1);
  ASSERT_EQ(dev_->DrawSprite(sp, 16, 16, 0, 0, -1, 0.0f), 1);
  int w, h;
  std::vector<uint32_t> px = Pixels(rt, &w, &h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Only odd-parity pixels inside the 16-by-16 square are green. Every other pixel, inside or
      // outside, keeps the background.
      bool inSprite = x < 16 && y < 16 && (x + y) % 2 == 1;
      ASSERT_EQ(px[y * w + x], inSprite ? 0x00FF00u : Code(x, y)) << x << ", " << y;
    }
  }
}

TEST_F(DgDrawTest, RenderTargetIsStretchedOntoTheCurrentTarget) {
  int32_t small = AddClearedTarget(8, 8);
  int32_t tex = AddCodedTexture(nullptr, "t.bmp", 8, 8);
  int32_t g = dev_->AddGraphic(nullptr, tex, nullptr);
  ASSERT_EQ(dev_->SetGraphicRect(g, DGRect{0, 0, 7, 7}), 1);
  ASSERT_EQ(dev_->DrawGraphic(g, 0, 0, -1, 0.0f), 1);
  int32_t big = AddClearedTarget(32, 32);
  // Adding the second target makes it the current one, which is where the stretch below lands.
  ASSERT_EQ(dev_->GetRenderTarget(), big);
  // 3 wide and 2 high per pixel, placed at (4, 6).
  ASSERT_EQ(dev_->DrawRenderTargetTexture(small, 4, 6, 24, 16), 1);
  int w, h;
  std::vector<uint32_t> px = Pixels(big, &w, &h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t want = 0;
      // The 8 texels span 24 columns, so each covers 3. For example x = 10 gives (10 - 4) / 3 =
      // texel 2, and y = 9 gives (9 - 6) / 2 = row 1.
      if (x >= 4 && x < 28 && y >= 6 && y < 22) want = Code((x - 4) / 3, (y - 6) / 2);
      ASSERT_EQ(px[y * w + x], want) << x << ", " << y;
    }
  }
}

TEST_F(DgDrawTest, ClearAndFlip) {
  int32_t rt = AddClearedTarget(16, 16);
  int32_t tex = AddCodedTexture(nullptr, "c.bmp", 16, 16);
  int32_t g = dev_->AddGraphic(nullptr, tex, nullptr);
  ASSERT_EQ(dev_->SetGraphicRect(g, DGRect{0, 0, 15, 15}), 1);
  ASSERT_EQ(dev_->DrawGraphic(g, 0, 0, -1, 0.0f), 1);
  ASSERT_EQ(dev_->Clear(), 1);
  int w, h;
  for (uint32_t p : Pixels(rt, &w, &h)) ASSERT_EQ(p, 0u);
  // Flip presents the back buffer and clears the current target.
  ASSERT_EQ(dev_->DrawGraphic(g, 0, 0, -1, 0.0f), 1);
  // After a draw, Flip returns 1 and the loop below checks that the target reads back all zero.
  EXPECT_EQ(dev_->Flip(), 1);
  for (uint32_t p : Pixels(rt, &w, &h)) ASSERT_EQ(p, 0u);
  ASSERT_EQ(dev_->SetRenderTargetAsBackBuffer(), 1);
  EXPECT_EQ(platform_draw_target(), DRAW_TARGET_BACK_BUFFER);
  EXPECT_EQ(dev_->Flip(), 1);
  // No step in this sequence may have logged anything.
  EXPECT_EQ(TakeLog(), "");
}

}  // namespace
