// The screen mode.
#include "classlib/screenmode.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Fixture around the shared CGScreenMode singleton. Each test gets a freshly created instance and
// releases it afterwards, so settings made in one test never reach the next.
class ScreenMode : public ::testing::Test {
 protected:
  void SetUp() override {
    // Releasing first drops any instance left behind by earlier code, so GetInstance below builds
    // one in its initialised state.
    CGScreenMode::ReleaseInstance();
    mode_ = CGScreenMode::GetInstance();
    // A fatal failure in SetUp keeps the test body from running, so the tests dereference mode_
    // without checking it.
    ASSERT_NE(mode_, nullptr);
  }
  void TearDown() override { CGScreenMode::ReleaseInstance(); }

  // Only stores the four sizes through the setters. The destination rectangle stays as it was
  // until Update is called.
  void set_sizes(int32_t w, int32_t h, int32_t gw, int32_t gh) {
    mode_->SetWidth(w);
    mode_->SetHeight(h);
    mode_->SetGameWidth(gw);
    mode_->SetGameHeight(gh);
  }

  // Right and bottom are inclusive edges, so a 768-pixel-wide picture starting at 0 ends at 767.
  void expect_rect(int32_t l, int32_t t, int32_t r, int32_t b) {
    const GSRect* rc = mode_->GetDestRect();
    EXPECT_EQ(rc->left, l);
    EXPECT_EQ(rc->top, t);
    EXPECT_EQ(rc->right, r);
    EXPECT_EQ(rc->bottom, b);
  }

  // The state Initialize sets.
  void expect_defaults() {
    EXPECT_EQ(mode_->GetFullScreen(), 0);
    EXPECT_EQ(mode_->GetWidth(), 768);
    EXPECT_EQ(mode_->GetHeight(), 512);
    EXPECT_EQ(mode_->GetGameWidth(), 256);
    EXPECT_EQ(mode_->GetGameHeight(), 256);
    expect_rect(0, 0, 767, 511);
  }

  CGScreenMode* mode_ = nullptr;
};

// In these cases the picture keeps the shape 3·gw by 2·gh, fills one window side and is centred on
// the other, with the margin halved and truncated. Example 800 x 800: the width fills, the height
// is 800 * 512 / 768 = 533, top is (800 - 533) / 2 = 133 and bottom is 133 + 533 - 1 = 665. With
// game 320 x 240 the shape is 960:480, so a 960 x 480 window is filled exactly.
TEST_F(ScreenMode, LetterboxRectangle) {
  // clang-format off
  struct Case {
    int32_t w, h, gw, gh;
    int32_t left, top, right, bottom;
    int32_t dest_w, dest_h;
  } cases[] = {
      {768, 512, 256, 256, 0, 0, 767, 511, 768, 512},
      {1920, 1080, 256, 256, 150, 0, 1769, 1079, 1620, 1080},
      {800, 800, 256, 256, 0, 133, 799, 665, 800, 533},
      {256, 256, 256, 256, 0, 43, 255, 212, 256, 170},
      {768, 1024, 256, 256, 0, 256, 767, 767, 768, 512},     // tall window
      {1000, 500, 256, 256, 125, 0, 874, 499, 750, 500},     // wide window
      {771, 512, 256, 256, 1, 0, 768, 511, 768, 512},        // odd margin truncates
      {960, 480, 320, 240, 0, 0, 959, 479, 960, 480},        // another game size
  };
  // clang-format on
  for (const Case& c : cases) {
    // Labels any failure in this iteration with its window and game sizes.
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " game " << c.gw << "x" << c.gh);
    set_sizes(c.w, c.h, c.gw, c.gh);
    mode_->Update();
    expect_rect(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(mode_->GetDestWidth(), c.dest_w);
    EXPECT_EQ(mode_->GetDestHeight(), c.dest_h);
  }
}

// Setters return 1 and read back at once, yet the rectangle keeps its creation defaults until the
// explicit Update below.
TEST_F(ScreenMode, SettersStoreWithoutRecomputing) {
  EXPECT_EQ(mode_->SetFullScreen(1), 1);
  EXPECT_EQ(mode_->SetWidth(1920), 1);
  EXPECT_EQ(mode_->SetHeight(1080), 1);
  EXPECT_EQ(mode_->SetGameWidth(320), 1);
  EXPECT_EQ(mode_->SetGameHeight(240), 1);
  EXPECT_EQ(mode_->GetFullScreen(), 1);
  EXPECT_EQ(mode_->GetWidth(), 1920);
  EXPECT_EQ(mode_->GetHeight(), 1080);
  EXPECT_EQ(mode_->GetGameWidth(), 320);
  EXPECT_EQ(mode_->GetGameHeight(), 240);
  expect_rect(0, 0, 767, 511);

  set_sizes(1920, 1080, 256, 256);
  mode_->Update();
  expect_rect(150, 0, 1769, 1079);
}

// Each case first recomputes the default rectangle, then applies a zero or negative game size or a
// 0 x 0 window. The second Update must leave that previous rectangle untouched.
TEST_F(ScreenMode, ZeroGameSizeKeepsRectangle) {
  // clang-format off
  struct Case {
    int32_t w, h, gw, gh;
  } cases[] = {
      {1920, 1080, 0, 0},
      {1920, 1080, 0, 256},
      {1920, 1080, 256, 0},
      {0, 0, 0, 256},      // 0 / 0 for the width
      {0, 0, 256, 0},
      {1920, 1080, -256, 256},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " game " << c.gw << "x" << c.gh);
    set_sizes(768, 512, 256, 256);
    mode_->Update();
    set_sizes(c.w, c.h, c.gw, c.gh);
    mode_->Update();
    expect_rect(0, 0, 767, 511);
  }
}

TEST_F(ScreenMode, ResetZeroesSizesAndKeepsRectangle) {
  set_sizes(1920, 1080, 256, 256);
  mode_->SetFullScreen(1);
  mode_->Update();
  // Reset clears fullscreen and all four sizes to zero but not the destination rectangle, which
  // still holds the 1920 x 1080 result.
  EXPECT_EQ(mode_->Reset(), 1);
  EXPECT_EQ(mode_->GetFullScreen(), 0);
  EXPECT_EQ(mode_->GetWidth(), 0);
  EXPECT_EQ(mode_->GetHeight(), 0);
  EXPECT_EQ(mode_->GetGameWidth(), 0);
  EXPECT_EQ(mode_->GetGameHeight(), 0);
  expect_rect(150, 0, 1769, 1079);

  // Initialize brings back the defaults.
  mode_->SetFullScreen(1);
  // Initialize returns 1 and brings back every default, rectangle included, even after Reset.
  EXPECT_EQ(mode_->Initialize(), 1);
  expect_defaults();
}

TEST_F(ScreenMode, ExtremeWindowSizesStayInRange) {
  // A zero window leaves an empty picture.
  set_sizes(0, 0, 256, 256);
  mode_->Update();
  EXPECT_EQ(mode_->GetDestWidth(), 0);
  EXPECT_EQ(mode_->GetDestHeight(), 0);

  // The largest window: the picture fits inside it with the 3:2 shape.
  set_sizes(INT32_MAX, INT32_MAX, 256, 256);
  mode_->Update();
  const GSRect* rc = mode_->GetDestRect();
  EXPECT_EQ(rc->left, 0);
  EXPECT_GE(rc->top, 0);
  EXPECT_LT(rc->right, INT32_MAX);
  EXPECT_LT(rc->bottom, INT32_MAX);
  EXPECT_NEAR(static_cast<double>(mode_->GetDestWidth()) / mode_->GetDestHeight(), 1.5, 1e-6);

  // Negative sizes compute without overflow and never a negative corner.
  set_sizes(-1000, INT32_MAX, 1, INT32_MAX / 2);
  mode_->Update();
  EXPECT_GE(mode_->GetDestRect()->left, 0);
  EXPECT_GE(mode_->GetDestRect()->top, 0);
}

TEST_F(ScreenMode, SingletonIsCreatedInitialisedAndReleased) {
  EXPECT_EQ(CGScreenMode::GetInstance(), mode_);
  // Created initialised: window mode, 768 x 512, game 256 x 256.
  expect_defaults();

  // Changes are seen through the next lookup.
  mode_->SetWidth(1920);
  EXPECT_EQ(CGScreenMode::GetInstance()->GetWidth(), 1920);

  // After a release the next lookup makes a fresh object.
  EXPECT_EQ(CGScreenMode::ReleaseInstance(), 1);
  // A second release, with no instance left, still returns 1.
  EXPECT_EQ(CGScreenMode::ReleaseInstance(), 1);
  CGScreenMode* again = CGScreenMode::GetInstance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetWidth(), 768);
  // Points the fixture at the new instance so mode_ no longer refers to the released one.
  mode_ = again;
}

}  // namespace
