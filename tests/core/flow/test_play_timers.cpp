// The play's countdowns: the time limit and the combo decay.
#include "core/flow/play_timers.h"

#include "core/flow/object_move.h"
#include "tests/core/flow/object_move_fixture.h"

namespace {

using objmovetest::ObjectMove;

TEST_F(ObjectMove, TimeLimitTicksEvery30FramesAndStopsAt000) {
  int32_t* t = ow->timelimit;
  t[0] = 1;
  t[1] = 0;
  t[2] = 0;
  for (int f = 0; f < 29; ++f) move_objects();
  EXPECT_EQ(t[0], 1);
  move_objects();
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(ctx->time_tick, 0);
  for (int f = 0; f < 30; ++f) move_objects();
  EXPECT_EQ(t[0] + t[1] + t[2], 0);
  // 100 goes to 099.
  t[2] = 1;
  for (int f = 0; f < 30; ++f) move_objects();
  EXPECT_EQ(t[2], 0);
  EXPECT_EQ(t[1], 9);
  EXPECT_EQ(t[0], 9);
  // Outside play the tick counts on but the limit stays.
  ctx->sub_state = 1;
  for (int f = 0; f < 40; ++f) move_objects();
  EXPECT_EQ(t[0], 9);
  EXPECT_EQ(ctx->time_tick, 40);
}

// The reset writes all three digits, whatever they held: 300 again.
TEST_F(ObjectMove, TimeLimitResetSetsEveryDigit) {
  const int32_t before[][3] = {{9, 8, 7}, {0, 0, 0}, {1, 9, 2}, {9, 9, 9}};  // units first
  for (const auto& b : before) {
    int32_t* t = ow->timelimit;
    for (int i = 0; i < 3; ++i) t[i] = b[i];
    ctx->time_tick = 17;
    reset_time_limit();
    EXPECT_EQ(t[0], 0) << b[2] << b[1] << b[0];
    EXPECT_EQ(t[1], 0) << b[2] << b[1] << b[0];
    EXPECT_EQ(t[2], 3) << b[2] << b[1] << b[0];
    EXPECT_EQ(ctx->time_tick, 0);
  }
}

TEST_F(ObjectMove, ComboDecayByGameLevel) {
  struct {
    int32_t level, lv, timer;
    int32_t want_lv, want_timer;
  } cases[] = {
      {0, 3, 0, 2, 480},  // EASY: one level, another 480 frames
      {0, 3, 5, 3, 4},    // still running
      {1, 3, 1, 1, 480},  // NOVICE: two levels
      {2, 1, 0, 0, 0},    // NORMAL: below 0 becomes 0
      {3, 5, 1, 0, 0},    // HARD: at once to 0
      {3, 0, 0, 0, 0},    // no combo: nothing
  };
  for (const auto& c : cases) {
    ctx->sub_state = 0;
    wa_settings()->game_level = c.level;
    ow->combo_lv = c.lv;
    ow->combo_timer = c.timer;
    move_objects();
    EXPECT_EQ(ow->combo_lv, c.want_lv) << c.level << " " << c.lv;
    EXPECT_EQ(ow->combo_timer, c.want_timer) << c.level << " " << c.lv;
  }
  // Outside play the combo holds.
  for (int32_t sub : {1, 2}) {
    ctx->sub_state = sub;
    ow->combo_lv = 3;
    ow->combo_timer = 0;
    move_objects();
    EXPECT_EQ(ow->combo_lv, 3) << sub;
    EXPECT_EQ(ow->combo_timer, 0) << sub;
  }
}

}  // namespace
