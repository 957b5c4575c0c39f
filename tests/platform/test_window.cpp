// The window, headless mode and the quit count.
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/termination.h"
#include "platform/video_state.h"

namespace {

// Every test starts from a window request of resolution index 0 and an 80x60, 32-bit back buffer,
// all set before InitializeLibrary. TearDown ends the library and reloads the environment, so a
// headless or quit-count setting changed by one test does not reach the next.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ChangeWindowMode(1), 0);
    ASSERT_EQ(SelectFullScreenResolution(0), 0);
    ASSERT_EQ(SetGraphMode(80, 60, 32, 60), 0);
  }
  void TearDown() override {
    TerminateLibrary();
    platform_reload_environment();
  }
};

// Caption and vsync are accepted before the start. Ending twice returns 0 both times, and once
// ended the back buffer can no longer be read.
TEST_F(Window, StartsAndEndsMoreThanOnce) {
  EXPECT_EQ(platform_library_running(), 0);
  EXPECT_EQ(SetWindowCaption("Yeltwin"), 0);
  EXPECT_EQ(EnableVSyncWait(1), 0);
  ASSERT_EQ(InitializeLibrary(), 0);
  EXPECT_EQ(platform_library_running(), 1);
  EXPECT_EQ(platform_window_mode(), 1);
  std::vector<uint32_t> px(80 * 60);
  EXPECT_EQ(platform_read_back_buffer(px.data(), 80, 60), 0);
  EXPECT_EQ(PresentScreen(), 0);
  EXPECT_EQ(TerminateLibrary(), 0);
  EXPECT_EQ(TerminateLibrary(), 0);
  EXPECT_EQ(platform_library_running(), 0);
  EXPECT_EQ(platform_read_back_buffer(px.data(), 80, 60), -1);
  // A second start gets a fresh window and back buffer.
  ASSERT_EQ(InitializeLibrary(), 0);
  EXPECT_EQ(platform_read_back_buffer(px.data(), 80, 60), 0);
  EXPECT_EQ(PumpWindowMessages(), 0);
}

// A hint of the highest priority also beats the environment; SDL_Quit
// clears it.
TEST_F(Window, HeadlessUsesTheDummyVideoDriverWhateverTheEnvironmentSays) {
  ASSERT_TRUE(platform_headless());
  // The override-priority hint names a driver that does not exist, so the start would fail if
  // headless mode did not still choose the dummy driver.
  ASSERT_EQ(SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no_such_video_driver", SDL_HINT_OVERRIDE), SDL_TRUE);
  const int rc = InitializeLibrary();
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  TerminateLibrary();
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(driver, "dummy");
}

// The bad cases cover a zero or negative side, 8, 24 and 0 bits, and a width of 1 << 20. Each is
// refused both before and after the start, and the recorded mode stays the 80x60 from SetUp, so a
// refused call changes nothing.
TEST_F(Window, SetGraphModeRefusesBadSizesAndColourBits) {
  struct Case {
    int w, h, bits;
  } bad[] = {{0, 60, 32}, {80, 0, 32},  {-1, 60, 32}, {80, -5, 16},
             {80, 60, 8}, {80, 60, 24}, {80, 60, 0},  {1 << 20, 60, 32}};
  for (int running = 0; running < 2; ++running) {
    if (running) {
      ASSERT_EQ(InitializeLibrary(), 0);
    }
    for (const Case& c : bad) {
      EXPECT_NE(SetGraphMode(c.w, c.h, c.bits, 60), 0) << c.w << "x" << c.h << " " << c.bits;
      int w = 0, h = 0;
      platform_graph_mode(&w, &h);
      EXPECT_EQ(w, 80);
      EXPECT_EQ(h, 60);
    }
  }
}

TEST_F(Window, SetGraphModeAfterStartResizesTheBackBufferAndKeepsGraphs) {
  ASSERT_EQ(InitializeLibrary(), 0);
  int g = CreateOffscreenGraph(2, 2, 0);
  ASSERT_GT(g, 0);
  uint32_t* p = platform_graph_pixels(g, nullptr, nullptr);
  p[0] = p[1] = p[2] = p[3] = 0x345678;

  // After the start, 16 bits is accepted as well as 32.
  ASSERT_EQ(SetGraphMode(120, 90, 16, 60), 0);
  int w = 0, h = 0;
  platform_graph_mode(&w, &h);
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 90);
  std::vector<uint32_t> px(120 * 90, 0xFFFFFFFF);
  ASSERT_EQ(platform_read_back_buffer(px.data(), 120, 90), 0);
  // The buffer is filled with 0xFFFFFFFF before the read, so a 0 in the last pixel shows the
  // resized back buffer was written and begins black.
  EXPECT_EQ(px[120 * 90 - 1], 0u);
  EXPECT_EQ(platform_read_back_buffer(px.data(), 121, 90), -1);

  ASSERT_EQ(SelectDrawTarget(DRAW_TARGET_BACK_BUFFER), 0);
  // (110, 85) lies outside the old 80x60 buffer but inside the drawn area, and (110, 79) is the
  // row above it. The graph made before the resize is still drawn, at the new size's coordinates.
  ASSERT_EQ(DrawGraphStretched(100, 80, 120, 90, g, 0), 0);
  ASSERT_EQ(platform_read_back_buffer(px.data(), 120, 90), 0);
  EXPECT_EQ(px[85 * 120 + 110], 0x345678u);
  EXPECT_EQ(px[79 * 120 + 110], 0u);
  EXPECT_EQ(PresentScreen(), 0);
}

TEST_F(Window, SwitchesBetweenWindowAndFullScreen) {
  ASSERT_EQ(InitializeLibrary(), 0);
  int g = CreateOffscreenGraph(4, 4, 1);
  ASSERT_GT(g, 0);
  // The display index must lie in 0 to the display count minus one, so -1 and the count itself are
  // refused.
  EXPECT_EQ(SetUseDirectDrawDeviceIndex(-1), -1);
  EXPECT_EQ(SetUseDirectDrawDeviceIndex(SDL_GetNumVideoDisplays()), -1);
  EXPECT_EQ(SetUseDirectDrawDeviceIndex(0), 0);
  for (int resolution = 0; resolution < 3; ++resolution) {
    SCOPED_TRACE(resolution);
    ASSERT_EQ(SelectFullScreenResolution(resolution), 0);
    // The order of the full-screen toggle: the size first, then the mode.
    EXPECT_EQ(SetGraphMode(96, 64, 32, 60), 0);
    ASSERT_EQ(ChangeWindowMode(0), 0);
    EXPECT_EQ(platform_window_mode(), 0);
    std::vector<uint32_t> px(96 * 64);
    EXPECT_EQ(platform_read_back_buffer(px.data(), 96, 64), 0);
    EXPECT_EQ(PresentScreen(), 0);
    // In exclusive full screen the display may only offer another size (1).
    int rc = SetGraphMode(80, 60, 32, 60);
    if (resolution == 2) {
      EXPECT_TRUE(rc == 0 || rc == 1) << rc;
      // Larger than every mode of the display: never the exact size.
      SDL_DisplayMode largest{};
      ASSERT_EQ(SDL_GetDisplayMode(0, 0, &largest), 0);
      EXPECT_NE(SetGraphMode(largest.w + 16, largest.h + 16, 32, 60), 0);
      // Asking for 80x60 again gives the same code as before, so the refused oversized request
      // left the mode unchanged.
      EXPECT_EQ(SetGraphMode(80, 60, 32, 60), rc);
    } else {
      EXPECT_EQ(rc, 0);
    }
    ASSERT_EQ(ChangeWindowMode(1), 0);
    EXPECT_EQ(platform_window_mode(), 1);
    EXPECT_EQ(PresentScreen(), 0);
  }
  int w = 0, h = 0;
  // A graph created before all the switches keeps its 4x4 size.
  EXPECT_EQ(QueryGraphSize(g, &w, &h), 0);
  EXPECT_EQ(w, 4);
}

TEST_F(Window, StartsInFullScreenWhenAskedBeforehand) {
  // Full screen asked for before the start is the mode the library starts in.
  ASSERT_EQ(ChangeWindowMode(0), 0);
  ASSERT_EQ(InitializeLibrary(), 0);
  EXPECT_EQ(platform_window_mode(), 0);
  std::vector<uint32_t> px(80 * 60);
  EXPECT_EQ(platform_read_back_buffer(px.data(), 80, 60), 0);
  EXPECT_EQ(PresentScreen(), 0);
}

// What the window shows after PresentScreen, read from the renderer's output.
std::vector<uint32_t> window_pixels(int* w, int* h) {
  // Reads the renderer's output at its own size as ARGB8888 with a pitch of w * 4, then masks off
  // alpha so only RGB is compared. It returns empty with both sizes 0 when there is no renderer or
  // a read fails.
  SDL_Renderer* r = platform_video().renderer;
  *w = *h = 0;
  if (!r || SDL_GetRendererOutputSize(r, w, h) != 0) return {};
  std::vector<uint32_t> px(size_t(*w) * size_t(*h));
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), *w * 4) != 0) return {};
  for (uint32_t& p : px) p &= 0xFFFFFF;
  return px;
}

// Runs a test as with a display (the dummy video driver stays).
struct NotHeadless {
  // The dummy driver still runs, but with headless off the presentation goes through the renderer,
  // which window_pixels can read. The destructor takes the headless setting back from the
  // environment.
  NotHeadless() {
    platform_reload_environment();
    platform_set_headless(false);
  }
  ~NotHeadless() { platform_reload_environment(); }
};

TEST_F(Window, WithADisplayPresentShowsTheBackBufferAtEverySize) {
  NotHeadless display;
  ASSERT_EQ(InitializeLibrary(), 0);
  // Colour of (x, y) in a w x h picture; never black.
  auto colour = [](int x, int y) { return uint32_t(0x010000 * (x + 1) + 0x000100 * (y + 1) + 0x40); };
  for (auto size : {std::pair<int, int>{80, 60}, {120, 90}, {96, 64}}) {
    const int bw = size.first, bh = size.second;
    SCOPED_TRACE(testing::Message() << bw << "x" << bh);
    ASSERT_EQ(SetGraphMode(bw, bh, 32, 60), 0);
    int g = CreateOffscreenGraph(bw, bh, 0);
    ASSERT_GT(g, 0);
    uint32_t* p = platform_graph_pixels(g, nullptr, nullptr);
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) p[y * bw + x] = colour(x, y);
    ASSERT_EQ(SelectDrawTarget(DRAW_TARGET_BACK_BUFFER), 0);
    ASSERT_EQ(DrawGraphStretched(0, 0, bw, bh, g, 0), 0);
    // A cleared part of the picture shows black, not the last frame.
    ASSERT_EQ(PresentScreen(), 0);
    // The clear after the first present makes the black lower half come from this frame's clear.
    ASSERT_EQ(ClearDrawTarget(), 0);
    ASSERT_EQ(DrawGraphStretched(0, 0, bw, bh / 2, g, 1), 0);
    ASSERT_EQ(PresentScreen(), 0);
    int ww = 0, wh = 0;
    std::vector<uint32_t> shown = window_pixels(&ww, &wh);
    ASSERT_EQ(ww, bw);
    ASSERT_EQ(wh, bh);
    std::vector<uint32_t> want(size_t(bw) * bh, 0);
    for (int y = 0; y < bh / 2; ++y)
      for (int x = 0; x < bw; ++x) want[size_t(y * bw + x)] = colour(x, (2 * y + 1) * bh / (2 * (bh / 2)));
    EXPECT_EQ(shown, want);
    // Cleared and shown as it is: black.
    ASSERT_EQ(ClearDrawTarget(), 0);
    ASSERT_EQ(PresentScreen(), 0);
    EXPECT_EQ(window_pixels(&ww, &wh), std::vector<uint32_t>(size_t(bw) * bh, 0));
    ReleaseHandle(g);
  }
  // Full screen on the desktop's size: scaled, centred, with black bars.
  ASSERT_EQ(SelectFullScreenResolution(0), 0);
  ASSERT_EQ(SetGraphMode(96, 64, 32, 60), 0);
  // As in the other test, the size is set first and then the mode.
  ASSERT_EQ(ChangeWindowMode(0), 0);
  int g = CreateOffscreenGraph(1, 1, 0);
  ASSERT_GT(g, 0);
  platform_graph_pixels(g, nullptr, nullptr)[0] = 0x2468AC;
  ASSERT_EQ(SelectDrawTarget(DRAW_TARGET_BACK_BUFFER), 0);
  ASSERT_EQ(DrawGraphStretched(0, 0, 96, 64, g, 0), 0);
  ASSERT_EQ(PresentScreen(), 0);
  int ww = 0, wh = 0;
  std::vector<uint32_t> shown = window_pixels(&ww, &wh);
  ASSERT_GT(ww, 0);
  EXPECT_EQ(shown[size_t(wh / 2 * ww + ww / 2)], 0x2468ACu);
  // The bars exist only when the window's ratio differs from 96:64. For example, 1920x1080 gives
  // 122880 against 103680, so there are bars at the sides and the corner pixel is black.
  if (int64_t(ww) * 64 != int64_t(wh) * 96) {
    // The bars are either at the sides or at the top and bottom.
    EXPECT_TRUE(shown[0] == 0u) << std::hex << shown[0];
  }
}

TEST_F(Window, PumpReportsTheQuitCountAndCloseRequests) {
  // With a count of "3", the first three pumps return 0 and later ones -1. The pump count of 5
  // includes the two pumps that reported the quit.
  platform_set_quit_after("3");
  ASSERT_EQ(InitializeLibrary(), 0);
  EXPECT_EQ(PumpWindowMessages(), 0);
  EXPECT_EQ(PumpWindowMessages(), 0);
  EXPECT_EQ(PumpWindowMessages(), 0);
  EXPECT_EQ(PumpWindowMessages(), -1);
  EXPECT_EQ(PumpWindowMessages(), -1);
  EXPECT_EQ(platform_pump_count(), 5u);

  // nullptr switches the count off, so only the pushed SDL_QUIT event closes the window.
  platform_set_quit_after(nullptr);
  EXPECT_EQ(PumpWindowMessages(), 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_EQ(PumpWindowMessages(), -1);
  // Closed for good, until the library starts again.
  EXPECT_EQ(PumpWindowMessages(), -1);
  TerminateLibrary();
  // A new start clears the closed state that the quit event left.
  ASSERT_EQ(InitializeLibrary(), 0);
  EXPECT_EQ(PumpWindowMessages(), 0);
}

// The platform's handlers stand in for SDL's, which made SIGINT and SIGTERM
// a quit event: each of the three signals closes the window at the next
// pump, and the handlers before the start come back at its end.
TEST_F(Window, ATerminationSignalClosesTheWindowUntilTheEnd) {
  // Each signal raises the termination flag, so the flag is lowered at the end of every pass;
  // otherwise the next start's first pump would already return -1.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    struct sigaction before {};
    ASSERT_EQ(sigaction(sig, nullptr, &before), 0);
    ASSERT_EQ(InitializeLibrary(), 0);
    EXPECT_EQ(PumpWindowMessages(), 0);
    ASSERT_EQ(raise(sig), 0);
    EXPECT_EQ(PumpWindowMessages(), -1);
    EXPECT_EQ(PumpWindowMessages(), -1);
    TerminateLibrary();
    struct sigaction after {};
    ASSERT_EQ(sigaction(sig, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    platform_reset_termination();
  }
  // With the flag lowered, a new start has an open window.
  ASSERT_EQ(InitializeLibrary(), 0);
  EXPECT_EQ(PumpWindowMessages(), 0);
}

TEST_F(Window, MalformedQuitCountIsReportedAndIgnored) {
  // The values are a trailing letter, a negative number, a word, a sign alone and a number too
  // large. Each must be named on stderr with the variable, leave the count at -1 (off) and let
  // pumps return 0.
  for (const char* value : {"3x", "-1", "ten", "+", "99999999999999999999"}) {
    testing::internal::CaptureStderr();
    platform_set_quit_after(value);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("YELTWIN_QUIT_AFTER=") + value), std::string::npos) << err;
    EXPECT_EQ(platform_quit_after(), -1) << value;
    EXPECT_EQ(PumpWindowMessages(), 0) << value;
  }
}

TEST_F(Window, PumpCountsBeforeStartToo) {
  // Pumps before InitializeLibrary count toward the quit: with "1", the second pump already
  // returns -1.
  platform_set_quit_after("1");
  EXPECT_EQ(PumpWindowMessages(), 0);
  EXPECT_EQ(PumpWindowMessages(), -1);
}

// Runs without the fixture, so the library is never started. In headless mode the box returns 1
// and writes "caption: text" and a newline to stderr. The UTF-8 bytes pass through unchanged, and
// a null text is written as empty.
TEST(WindowMessageBox, HeadlessWritesCaptionAndTextToStderr) {
  ASSERT_TRUE(platform_headless());
  struct Case {
    const char* text;
    const char* caption;
    const char* want;
  } cases[] = {
      {"Version 1.0", "Yeltwin", "Yeltwin: Version 1.0\n"},
      {"設定ファイルがありません。", "エラー", u8"エラー: 設定ファイルがありません。\n"},
      {nullptr, "Yeltwin", "Yeltwin: \n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, c.text, c.caption, MB_OK | MB_ICONERROR), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.want);
  }
}

}  // namespace
