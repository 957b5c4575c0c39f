// Presenting a frame: the screenshot names, the screenshots saved on the
// press, and the full-screen switch.
#include "tests/host/video_fixture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "classlib/gstr.h"
#include "classlib/screenmode.h"
#include "host/devcontext.h"
#include "host/nimbconf.h"
#include "host/present.h"
#include "platform/graphics.h"
#include "platform/window.h"
#include "records/records.h"
#include "tests/common/fixtures.h"

namespace {

using fixtures::ReadFile;
using fixtures::WriteBmp;
using video_test::Colour;
using video_test::VideoTest;

TEST_F(VideoTest, ScreenshotPathTakesTheFirstFreeNumber) {
  CGStr first = screenshot_path();
  EXPECT_STREQ(first.GetBuffer(), "ScreenShot\\SS00000.png");
  EXPECT_TRUE(std::filesystem::is_directory("ScreenShot"));
  for (int n = 0; n < 5; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "ScreenShot/SS%05d.png", n);
    ASSERT_TRUE(WriteBmp(name, 1, 1, [](int, int) { return 0u; }));
  }
  ASSERT_TRUE(WriteBmp("ScreenShot/SS00007.png", 1, 1, [](int, int) { return 0u; }));
  EXPECT_STREQ(screenshot_path().GetBuffer(), "ScreenShot\\SS00005.png");
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(VideoTest, ScreenshotFolderThatCannotBeMade) {
  ASSERT_TRUE(WriteBmp("ScreenShot", 1, 1, [](int, int) { return 0u; }));  // a file in the way
  CGStr path = screenshot_path();
  EXPECT_EQ(path.GetLength(), 0);
  EXPECT_EQ(TakeLog(), "スクリーンショット用のディレクトリ作成に失敗しました");
  wa_input()->screenshot_edge = 1;
  present_frame();
  EXPECT_FALSE(std::filesystem::is_directory("ScreenShot"));
}

TEST_F(VideoTest, PresentFrameSavesOnePicturePerCapturedPress) {
  ctx_->sp_pattern[0][1] = SolidPattern(0x00FF8040);
  wa_video()->priority_reg = 0x54;
  wa_video()->enable_reg = 0x200;
  wa_video()->sprite_table[0] = sprite_entry{16, 16, 1 << 8, 3, 0};
  input_state* in = wa_input();
  in->screenshot_edge = 1;
  ctx_->InputCaptured();
  EXPECT_EQ(present_frame(), 0);
  ASSERT_TRUE(std::filesystem::exists("ScreenShot/SS00000.png"));
  const std::string png = ReadFile("ScreenShot/SS00000.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The same capture presented again (slow-down, hit-stop): no second picture.
  EXPECT_EQ(present_frame(), 0);
  EXPECT_FALSE(std::filesystem::exists("ScreenShot/SS00001.png"));
  // A new capture with a new press.
  ctx_->InputCaptured();
  EXPECT_EQ(present_frame(), 0);
  EXPECT_TRUE(std::filesystem::exists("ScreenShot/SS00001.png"));
  // A frame without the press, then a press again.
  in->screenshot_edge = 0;
  present_frame();
  in->screenshot_edge = 1;
  present_frame();
  EXPECT_TRUE(std::filesystem::exists("ScreenShot/SS00002.png"));
  EXPECT_FALSE(std::filesystem::exists("ScreenShot/SS00003.png"));
}

// A numbered name is taken by any entry under it in any case, a link that
// leads nowhere too.
TEST_F(VideoTest, ScreenshotNamesInAnyCaseAndLinksAreTaken) {
  ASSERT_EQ(std::system("mkdir ScreenShot && touch ScreenShot/ss00000.PNG && ln -s nowhere ScreenShot/SS00001.png"), 0);
  EXPECT_STREQ(screenshot_path().GetBuffer(), "ScreenShot\\SS00002.png");
  EXPECT_EQ(TakeLog(), "");
}

// With every numbered name taken, the shot goes into SS.png: an old one is
// replaced without a line, and so is one that is also another file's name
// (a hard link, maybe to a file outside), which keeps its bytes.
TEST_F(VideoTest, WithEveryNumberTakenTheShotReplacesSsPng) {
  ASSERT_EQ(std::system("mkdir ScreenShot && cd ScreenShot && seq -f 'SS%05g.png' 0 99999 | xargs touch"), 0);
  ASSERT_TRUE(fixtures::WriteFile("ScreenShot/SS.png", "old shot"));
  input_state* in = wa_input();
  in->screenshot_edge = 1;
  ctx_->InputCaptured();
  EXPECT_EQ(present_frame(), 0);
  const std::string png = ReadFile("ScreenShot/SS.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(TakeLog(), "");

  ASSERT_TRUE(fixtures::WriteFile("kept.txt", "outside"));
  ASSERT_EQ(std::system("rm ScreenShot/SS.png && ln kept.txt ScreenShot/SS.png"), 0);
  ctx_->InputCaptured();
  EXPECT_EQ(present_frame(), 0);
  EXPECT_EQ(ReadFile("kept.txt"), "outside");
  EXPECT_EQ(ReadFile("ScreenShot/SS.png"), png);
  EXPECT_EQ(TakeLog(), "");
  ASSERT_EQ(std::system("rm -rf ScreenShot"), 0);
}

// A window taller than it is wide, 512 x 768: the letterbox is 512 x 341 at
// top 213 (scale 512 / 768), and the screenshot is the whole window, the
// picture and the black above and below it.
TEST_F(VideoTest, ScreenshotOfATallWindowHoldsTheWholeWindow) {
  ASSERT_EQ(SetGraphMode(512, 768, 32, 60), 0);
  sm_->SetWidth(512);
  sm_->SetHeight(768);
  sm_->Update();
  const uint32_t colour = Colour(30);
  ctx_->grp_graphic[0] = Plane(colour, 0, 256, 0, 256);
  wa_video()->priority_reg = 0x54;
  wa_video()->enable_reg = 0x8000;
  wa_input()->screenshot_edge = 1;
  ctx_->InputCaptured();
  ASSERT_EQ(present_frame(), 0);
  const std::string png = ReadFile("ScreenShot/SS00000.png");
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  EXPECT_EQ(image.width, 512u);
  EXPECT_EQ(image.height, 768u);
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in this machine's order
  std::vector<uint32_t> px(size_t(image.width) * image.height);
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr));
  auto at = [&](size_t x, size_t y) { return y < image.height ? px[y * image.width + x] & 0xFFFFFFu : 1u; };
  for (size_t x : {0, 255, 511}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(at(x, 212), 0u);
    EXPECT_EQ(at(x, 213), colour);
    EXPECT_EQ(at(x, 553), colour);
    EXPECT_EQ(at(x, 554), 0u);
    EXPECT_EQ(at(x, 767), 0u);
  }
}

class FullScreenTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    saved_ = nimb_conf();
    CNimbConfParser& conf = nimb_conf();
    conf.WINDOWMODE_WIDTH = 640;
    conf.WINDOWMODE_HEIGHT = 480;
    conf.FULLSCREEN_WIDTH = 1024;
    conf.FULLSCREEN_HEIGHT = 768;
    conf.FULLSCREEN_MODE = 0;
    conf.FULLSCREEN_DISPLAY = -1;
  }
  void TearDown() override {
    nimb_conf() = saved_;
    VideoTest::TearDown();
  }
  CNimbConfParser saved_;
};

TEST_F(FullScreenTest, RequestIsServedOnceAndSwitchesModeAndSize) {
  struct Step {
    int32_t request_before;
    int32_t fullscreen_mode;
    int32_t want_full, want_w, want_h;
  };
  // clang-format off
  const Step steps[] = {
      {1, 0, 1, 768, 512},  // entering with the fixed size
      {2, 0, 1, 768, 512},  // already served
      {0, 0, 1, 768, 512},
      {1, 0, 0, 640, 480},  // leaving: the window size
      {1, 1, 1, 1024, 768},  // entering with the settings' size
  };
  // clang-format on
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.request_before << " " << s.want_w);
    nimb_conf().FULLSCREEN_MODE = s.fullscreen_mode;
    wa_input()->fullscreen_request = s.request_before;
    present_frame();
    EXPECT_EQ(wa_input()->fullscreen_request, s.request_before == 1 ? 2 : s.request_before);
    EXPECT_EQ(sm_->GetFullScreen(), s.want_full);
    EXPECT_EQ(sm_->GetWidth(), s.want_w);
    EXPECT_EQ(sm_->GetHeight(), s.want_h);
    EXPECT_EQ(platform_window_mode(), s.want_full ? 0 : 1);
    int w = 0, h = 0;
    platform_graph_mode(&w, &h);
    EXPECT_EQ(w, s.want_w);
    EXPECT_EQ(h, s.want_h);
  }
  // The letterbox rectangle follows the new size (1024 x 768: 1024 x 682 at top 43).
  EXPECT_EQ(sm_->GetDestWidth(), 1024);
  EXPECT_EQ(sm_->GetDestRect()->top, 43);
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(FullScreenTest, FailedDisplayChoiceStopsTheSwitchButKeepsTheNewMode) {
  nimb_conf().FULLSCREEN_DISPLAY = 99;
  toggle_fullscreen();
  EXPECT_EQ(TakeLog(), "toggle_fullscreen : SetUseDirectDrawDeviceIndexに失敗しました。\n");
  EXPECT_EQ(sm_->GetFullScreen(), 1);
  EXPECT_EQ(sm_->GetWidth(), 768);
  EXPECT_EQ(platform_window_mode(), 1);  // the window itself did not switch
}

}  // namespace
