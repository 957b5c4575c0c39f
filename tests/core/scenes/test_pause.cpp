// The pause menu: the cursor, resuming, giving up.
#include "core/scenes/pause.h"

#include "core/player/player.h"
#include "core/scenes/stage_loop.h"
#include "host/mapstore.h"
#include "tests/core/scenes/continue_fixture.h"

namespace {

using continuetest::P;
using continuetest::scroll;
using scenes::NO_SE;
using scenes::ScenesTest;

class Pause : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    wa_stage()->sub_state = 3;
  }
  // One pause frame with the given input.
  static void frame(int32_t direction, int32_t direction_count, int32_t a = 0, int32_t pause = 0) {
    input_state* in = wa_input();
    in->direction = direction;
    in->direction_count = direction_count;
    in->a_edge = a;
    in->pause_edge = pause;
    pause_menu();
  }
};

TEST_F(Pause, CursorMovesOncePerPress) {
  frame(4, 1);
  EXPECT_EQ(wa_objects()->pause_choice, 1);
  EXPECT_EQ(last_se(), SE_CURSOR);
  // Still held: nothing more, even when something else moved the cursor.
  wa_objects()->pause_choice = 0;
  clear_se();
  frame(4, 2);
  frame(4, 30);
  EXPECT_EQ(wa_objects()->pause_choice, 0);
  EXPECT_EQ(last_se(), NO_SE);
  frame(5, 0);
  frame(4, 1);
  EXPECT_EQ(wa_objects()->pause_choice, 1);
  frame(6, 1);
  EXPECT_EQ(wa_objects()->pause_choice, 0);
  // Up, down and the diagonals leave it.
  for (int32_t d : {8, 2, 7, 1, 9, 3}) {
    clear_se();
    frame(d, 1);
    EXPECT_EQ(wa_objects()->pause_choice, 0) << d;
    EXPECT_EQ(last_se(), NO_SE) << d;
  }
  EXPECT_EQ(wa_stage()->sub_state, 3);
  EXPECT_EQ(scroll(2), P(0, 256));  // the pause picture
  EXPECT_EQ(wa_stage()->timer, 12);
}

TEST_F(Pause, AAtOnceResumesAndThePauseKeyResumes) {
  wa_objects()->pause_choice = 0;  // as the pause opens
  frame(5, 0, 1);
  EXPECT_EQ(wa_stage()->sub_state, 0);
  EXPECT_EQ(wa_stage()->result, 0);
  EXPECT_EQ(scroll(2), P(0, 0));
  EXPECT_EQ(last_se(), SE_CURSOR_OK);

  wa_stage()->sub_state = 3;
  wa_objects()->pause_choice = 1;
  clear_se();
  frame(5, 0, 0, 1);
  EXPECT_EQ(wa_stage()->sub_state, 0);
  EXPECT_EQ(wa_stage()->result, 0);
  EXPECT_EQ(scroll(2), P(0, 0));
  EXPECT_EQ(last_se(), NO_SE);
}

TEST_F(Pause, GivingUpEndsTheGameAfterNinetyFramesOfClosingFrame) {
  wa_objects()->pause_choice = 1;
  wa_stage()->slide = 0;
  const int32_t frames_before = wa_score()->frame_count;
  const uint64_t pumps = platform_pump_count();
  frame(5, 0, 1);
  EXPECT_EQ(wa_stage()->result, 2);
  EXPECT_EQ(last_se(), SE_CURSOR_OK);
  EXPECT_EQ(platform_pump_count() - pumps, 90u);
  EXPECT_EQ(wa_stage()->slide, 512);  // 32 of the 90 frames close it
  EXPECT_EQ(scroll(0), P(512, 256));
  EXPECT_EQ(wa_score()->frame_count, frames_before);  // the loop does not count frames
}

}  // namespace
