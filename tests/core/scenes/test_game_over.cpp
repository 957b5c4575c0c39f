// The game-over fade after the continue prompt.
#include "core/scenes/game_over.h"

#include "tests/core/scenes/continue_fixture.h"

namespace {

using continuetest::Continue;
using continuetest::P;
using continuetest::scroll;
using scenes::NO_SE;

TEST_F(Continue, GameOverFadeTakes64FramesThenAThen32) {
  stage_context* ctx = wa_stage();
  ctx->main_state = MAIN_GAME_OVER;
  ctx->step = 0;
  ctx->timer = 0;
  ctx->slide = 0;
  // The timer rises by 4 a frame, so 63 frames give 252 and the 64th reaches 256 and moves to step
  // 1, with scroll(3)'s x following the timer; step 1 then waits for an A edge.
  for (int32_t f = 1; f <= 63; ++f) game_over_fade_step();
  EXPECT_EQ(ctx->step, 0);
  EXPECT_EQ(ctx->timer, 252);
  EXPECT_EQ(scroll(3), P(252, 256));
  game_over_fade_step();
  EXPECT_EQ(ctx->step, 1);
  EXPECT_EQ(ctx->timer, 256);
  for (int32_t f = 0; f < 10; ++f) game_over_fade_step();
  EXPECT_EQ(ctx->step, 1);
  wa_input()->a_edge = 1;
  game_over_fade_step();
  wa_input()->a_edge = 0;
  EXPECT_EQ(ctx->step, 2);
  EXPECT_EQ(ctx->slide, 0);
  // In step 2 the slide grows by 16 a frame and scroll(0)'s x follows it: 31 frames give 496, and
  // the 32nd reaches 512 and sets result 2.
  for (int32_t f = 1; f <= 31; ++f) game_over_fade_step();
  EXPECT_EQ(ctx->result, 0);
  EXPECT_EQ(scroll(0), P(496, 256));
  game_over_fade_step();
  EXPECT_EQ(ctx->result, 2);
  EXPECT_EQ(ctx->slide, 512);
  EXPECT_EQ(scroll(0), P(512, 256));
  EXPECT_EQ(scroll(3), P(256, 256));
}

TEST_F(Continue, FadeLevelNeverPassesTheEnd) {
  stage_context* ctx = wa_stage();
  ctx->step = 0;
  ctx->timer = 254;  // not on the 4-pixel grid
  // 254 plus 4 would be 258, but the level stops at 256 and the step still moves on.
  game_over_fade_step();
  EXPECT_EQ(ctx->timer, 256);
  EXPECT_EQ(ctx->step, 1);
}

}  // namespace
