// The frame timer on the virtual clock, and the end-of-frame step.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "entry/entry.h"
#include "host/devcontext.h"
#include "host/endframe.h"
#include "host/ggame.h"
#include "host/inputcap.h"
#include "host/nimbconf.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/window.h"
#include "records/records.h"
#include "scratch_test.h"
#include "tests/common/fixtures.h"
#include "tests/host/input_fixtures.h"

namespace {

// Starts the schedule at `start` (the read that starts it is the only one).
void start_timer(uint32_t start) {
  platform_clock_set_read_step(1);
  platform_clock_set(start);
  ASSERT_EQ(frame_timer_wait(18), 1);
  ASSERT_EQ(frame_timer_last_ms, start);
  ASSERT_EQ(frame_timer_interval_ms, 18);
}

TEST(FrameTimer, WaitsForTheBoundaryOrReportsALateFrame) {
  struct row {
    const char* name;
    uint32_t start;
    uint32_t elapsed;  // time the frame took before the wait
    int32_t result;
    uint32_t slept;  // 0: no Sleep call
    uint32_t next_slot;
  };
  const std::vector<row> rows = {
      {"on time to the ms", 1000, 18, 1, 0, 1018},
      {"one ms late", 1000, 19, 0, 0, 1019},  // the schedule restarts from now
      {"far behind", 1000, 500, 0, 0, 1500},
      {"4 ms left: spin only", 1000, 14, 1, 0, 1018},
      {"5 ms left: Sleep(2)", 1000, 13, 1, 2, 1018},
      {"short frame", 1000, 1, 1, 14, 1018},
      {"tick wraps during the frame", 0xFFFFFFF8u, 10, 1, 5, 0x0000000Au},
      {"tick wraps, late", 0xFFFFFFF8u, 30, 0, 0, 0x00000016u},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    start_timer(c.start);
    platform_clock_set(c.start + c.elapsed);
    const uint64_t slept_before = platform_clock_slept_total();
    EXPECT_EQ(frame_timer_wait(-1), c.result);
    EXPECT_EQ(platform_clock_slept_total() - slept_before, c.slept);
    if (c.slept) {
      EXPECT_EQ(platform_clock_last_sleep(), c.slept);
    }
    EXPECT_EQ(frame_timer_last_ms, c.next_slot);
    // A wait that reported on time has reached the boundary.
    if (c.result == 1) {
      EXPECT_GE(timeGetTime() - c.start, 18u);
    }
  }
}

TEST(FrameTimer, BoundariesStayOnTheGridOverManyFrames) {
  // Each read costs 2 ms, so every wake-up overshoots the boundary; the
  // slots still advance by exactly the interval.
  start_timer(5000);
  platform_clock_set_read_step(2);
  for (uint32_t k = 1; k <= 200; ++k) {
    Sleep(k % 7);  // the frame's own work
    ASSERT_EQ(frame_timer_wait(-1), 1) << k;
    ASSERT_EQ(frame_timer_last_ms, 5000 + 18 * k) << k;
  }
  const uint32_t now = timeGetTime();
  EXPECT_GE(now, 5000u + 18 * 200);
  EXPECT_LT(now, 5000u + 18 * 201);
  platform_clock_set_read_step(1);
}

TEST(FrameTimer, UnsetIntervalNeverWaits) {
  frame_timer_interval_ms = -1;
  platform_clock_set(777);
  const uint64_t slept_before = platform_clock_slept_total();
  EXPECT_EQ(frame_timer_wait(-1), 1);
  EXPECT_EQ(platform_clock_slept_total(), slept_before);
}

using inputfix::hold;
using inputfix::setup_reader;

// The end-of-frame step without a drawing device: the renderer fails
// (its result is ignored) and there is nothing to flip.
class EndFrame : public scratch::ScratchFolderTest {
 protected:
  EndFrame() : ScratchFolderTest("endframe_") {}
  void SetUp() override {
    ScratchFolderTest::SetUp();
    if (HasFatalFailure()) return;
    std::memset(static_cast<void*>(&g_records), 0, sizeof g_records);
    setup_reader();
    hold("");
    frame_timer_interval_ms = -1;
    frame_late = 0;
  }
  void TearDown() override {
    hold("");
    host_input_reader().EndRecordReplay(nullptr, 0);
    frame_timer_interval_ms = -1;
    ScratchFolderTest::TearDown();
  }
};

TEST_F(EndFrame, ExtraFramesLeaveTheInputAndThePortAlone) {
  hold("LEFT X");
  input_state* in = wa_input();
  *in = {1, 1, 0, 0, 2, 5, 3, 0, 1, 0, 2, 1, 9};  // a served full-screen request
  wa_video()->pad_bits = 0x1234;
  const input_state before = *in;
  for (int i = 0; i < 3; ++i) end_frame_no_input();
  EXPECT_EQ(std::memcmp(in, &before, sizeof before), 0);
  EXPECT_EQ(wa_video()->pad_bits, 0x1234);

  end_frame();  // the normal step captures and latches
  EXPECT_EQ(wa_video()->pad_bits, 0x1200 | 0x20 | 0x02);
  EXPECT_EQ(in->direction, 4);
  EXPECT_EQ(in->a_count, 4);
  EXPECT_EQ(in->direction_count, 10);
  EXPECT_EQ(in->pause_edge, 0);
}

TEST_F(EndFrame, CountsDownTheSoundEffectWaitToZero) {
  struct row {
    int32_t before, after;
  };
  for (const row& c : std::vector<row>{{3, 2}, {1, 0}, {0, 0}, {-2, -2}}) {
    SCOPED_TRACE(c.before);
    for (int with_input = 0; with_input < 2; ++with_input) {
      wa_sound()->se_wait = c.before;
      if (with_input)
        end_frame();
      else
        end_frame_no_input();
      EXPECT_EQ(wa_sound()->se_wait, c.after);
    }
  }
}

TEST_F(EndFrame, MarksLateFramesAndPacesBeforeThat) {
  start_timer(2000);
  platform_clock_set(2000 + 30);  // a slow frame
  end_frame();
  EXPECT_EQ(frame_late, 1);
  EXPECT_EQ(frame_timer_last_ms, 2030u);
  platform_clock_set(2030 + 5);  // a quick frame waits for its boundary
  const uint64_t slept_before = platform_clock_slept_total();
  end_frame_no_input();
  EXPECT_EQ(frame_late, 0);
  EXPECT_GT(platform_clock_slept_total(), slept_before);
  EXPECT_EQ(frame_timer_last_ms, 2048u);
}

TEST_F(EndFrame, LeftShiftFastForwardsOnlyAReplay) {
  // A replay of 50 neutral frames.
  std::string bytes;
  for (int i = 0; i < 50; ++i) {
    _SINPUTFORMAT r;
    std::memset(&r, 0, sizeof r);
    r.AxisX = r.AxisY = 127;
    uint8_t out[SINPUTFORMAT_BYTES];
    SerializeInputFormat(r, out);
    bytes.append(reinterpret_cast<char*>(out), sizeof out);
  }
  fixtures::WriteFile("replay.dat", bytes);

  hold("LSHIFT");
  start_timer(3000);
  for (int replaying = 0; replaying < 2; ++replaying) {
    SCOPED_TRACE(replaying);
    if (replaying) {
      ASSERT_EQ(host_input_reader().BeginReplay("replay.dat", 0), 1);
    }
    const uint32_t slot = frame_timer_last_ms;
    // A frame with time left, then a late one.
    platform_clock_set(slot + 2);
    uint64_t slept_before = platform_clock_slept_total();
    end_frame();
    EXPECT_EQ(platform_clock_slept_total() > slept_before, replaying == 0);
    EXPECT_EQ(frame_late, 0);
    EXPECT_EQ(frame_timer_last_ms, replaying ? slot : slot + 18);

    platform_clock_set(frame_timer_last_ms + 40);
    end_frame();
    EXPECT_EQ(frame_late, replaying ? 0 : 1);
    EXPECT_EQ(host_input_reader().IsReplaying(), replaying == 1);
  }
}

TEST_F(EndFrame, ClosedWindowRaisesTheQuitFlag) {
  platform_set_quit_after("2");
  std::vector<int32_t> quit;
  for (int i = 0; i < 4; ++i) {
    end_frame();
    quit.push_back(wa_score()->quit);
  }
  platform_reload_environment();
  EXPECT_EQ(quit, (std::vector<int32_t>{0, 0, 1, 1}));
}

// ---------------------------------------------------------------------------
// With the library started and the game instance initialised, as in a run.

using fixtures::ListDir;

class EndFrameRunning : public EndFrame {
 protected:
  void SetUp() override {
    EndFrame::SetUp();
    SetGraphMode(768, 512, 32, 60);
    ChangeWindowMode(1);
    ASSERT_EQ(InitializeLibrary(), 0);
    game_ = CGGame::GetInstance();
    ASSERT_NE(game_, nullptr);
    ASSERT_TRUE(game_->Initialize());
    setup_reader();
    prepare_render_target();
  }
  void TearDown() override {
    if (game_) game_->Release();
    TerminateLibrary();
    EndFrame::TearDown();
  }
  CGGame* game_ = nullptr;
};

TEST_F(EndFrameRunning, OneScreenshotPressSavesOnePicture) {
  hold("S");
  end_frame();  // edge: one picture
  EXPECT_EQ(wa_input()->screenshot_edge, 1);
  for (int i = 0; i < 10; ++i) end_frame_no_input();  // hit-stop frames keep the edge
  EXPECT_EQ(wa_input()->screenshot_edge, 1);
  EXPECT_EQ(ListDir("ScreenShot"), (std::vector<std::string>{"SS00000.png"}));

  end_frame();  // still held: no edge
  hold("");
  end_frame();
  hold("S");
  end_frame();
  end_frame_no_input();
  EXPECT_EQ(ListDir("ScreenShot"), (std::vector<std::string>{"SS00000.png", "SS00001.png"}));
}

TEST_F(EndFrameRunning, HeldAltEnterTogglesTheScreenEverySecondFrame) {
  ASSERT_EQ(platform_window_mode(), 1);
  hold("MENU RETURN");
  std::vector<int> modes;
  for (int i = 0; i < 6; ++i) {
    end_frame();
    modes.push_back(platform_window_mode());
  }
  EXPECT_EQ(modes, (std::vector<int>{0, 0, 1, 1, 0, 0}));
  // The extra frames of slow-down serve no new request.
  end_frame_no_input();
  end_frame_no_input();
  EXPECT_EQ(platform_window_mode(), 0);
}

}  // namespace
