#include "core/scenes/pause.h"

#include "core/player/player.h"
#include "core/scenes/continue_prompt.h"
#include "core/scenes/game_over.h"
#include "core/scenes/stage_loop.h"
#include "host/mapstore.h"
#include "scenes_fixture.h"

namespace {

using scenes::NO_SE;
using scenes::ScenesTest;
using P = std::pair<int32_t, int32_t>;

P scroll(int32_t page) { return {wa_video()->grp_scroll[page].x, wa_video()->grp_scroll[page].y}; }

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

class Continue : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    stage_context* ctx = wa_stage();
    ctx->main_state = 2;
    ctx->timer = 720;
    continue_choice = 1;
    score_status* sc = wa_score();
    sc->left = 0;
    sc->hp = 0;
    sc->mp = 100;
    sc->lv_blade = 1;
    sc->lv_magic = 4;
    sc->lv_charge = 0;
    set_digits(sc->socre, 9, 12349);
    wa_objects()->player.base.alive = 8;
  }
  static void frame(int32_t a, int32_t direction_count = 0, int32_t pad = 0) {
    wa_input()->a_edge = a;
    wa_input()->direction_count = direction_count;
    wa_video()->pad_bits = pad;
    exec_continue();
  }
};

TEST_F(Continue, YesIsRefusedForTheFirst120Frames) {
  for (int32_t f = 1; f <= 120; ++f) {
    clear_se();
    frame(1);
    ASSERT_EQ(wa_stage()->main_state, 2) << f;
    ASSERT_EQ(last_se(), SE_CURSOR_NG) << f;
  }
  EXPECT_EQ(wa_stage()->timer, 600);
  EXPECT_EQ(wa_score()->left, 0);
  frame(1);  // timer 599
  EXPECT_EQ(wa_stage()->main_state, 0);
  EXPECT_EQ(last_se(), SE_CURSOR_OK);
}

TEST_F(Continue, YesRestoresThePlayer) {
  wa_stage()->timer = 300;
  frame(1);
  const score_status* sc = wa_score();
  EXPECT_EQ(wa_stage()->main_state, 0);
  EXPECT_EQ(sc->left, 3);
  EXPECT_EQ(sc->hp, 5);
  EXPECT_EQ(sc->mp, 0x8000);
  EXPECT_EQ(digits(sc->socre, 9), 12350);  // the units digit carries
  EXPECT_EQ(sc->continues, 1);
  EXPECT_EQ(sc->lv_blade, 3);
  EXPECT_EQ(sc->lv_magic, 4);
  EXPECT_EQ(sc->lv_charge, 3);
  EXPECT_EQ(wa_objects()->player.base.alive, 1);
  EXPECT_EQ(wa_objects()->player.invincible, 120);
}

TEST_F(Continue, YesGivesTheInitialLivesAndRaisesEachLevelBelowThree) {
  struct Case {
    int32_t initial_life;
    int32_t before[3], after[3];  // blade, magic, charge
  };
  const Case cases[] = {
      {9, {1, 4, 0}, {3, 4, 3}},
      {5, {4, 2, 5}, {4, 3, 5}},
      {1, {3, 0, 2}, {3, 3, 3}},
  };
  score_status* sc = wa_score();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial_life);
    wa_stage()->main_state = 2;
    wa_stage()->timer = 300;
    wa_settings()->initial_life = c.initial_life;
    sc->left = 0;
    int32_t* levels[3] = {&sc->lv_blade, &sc->lv_magic, &sc->lv_charge};
    for (int32_t i = 0; i < 3; ++i) *levels[i] = c.before[i];
    frame(1);
    EXPECT_EQ(sc->left, c.initial_life);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(*levels[i], c.after[i]) << "level " << i;
  }
}

TEST_F(Continue, NoOrTheEndOfTheCountdownLeadsToTheFade) {
  wa_stage()->timer = 500;
  wa_video()->grp_scroll[0] = scroll_pos{512, 256};
  continue_choice = 0;
  frame(1);
  EXPECT_EQ(wa_stage()->main_state, 3);
  EXPECT_EQ(wa_stage()->step, 0);
  EXPECT_EQ(wa_stage()->timer, 0);
  EXPECT_EQ(scroll(0), P(0, 0));
  EXPECT_EQ(wa_score()->left, 0);
  EXPECT_EQ(last_se(), SE_CURSOR_OK);

  // Running out, with the choice left where it was.
  wa_stage()->main_state = 2;
  wa_stage()->timer = 720;
  for (int32_t f = 1; f < 720; ++f) frame(0);
  EXPECT_EQ(wa_stage()->main_state, 2);
  frame(0);
  EXPECT_EQ(wa_stage()->main_state, 3);
  EXPECT_EQ(continue_choice, 0);
  EXPECT_EQ(wa_score()->continues, 0);
}

TEST_F(Continue, YesOnTheLastFrameOfTheCountdownIsKept) {
  wa_stage()->timer = 1;
  frame(1);
  EXPECT_EQ(wa_stage()->main_state, 0);
  EXPECT_EQ(wa_score()->continues, 1);
}

TEST_F(Continue, LeftAndRightPickTheChoice) {
  frame(0, 1, 0x10);
  EXPECT_EQ(continue_choice, 0);
  EXPECT_EQ(last_se(), SE_CURSOR);
  frame(0, 2, 0x20);  // held, not a new press
  EXPECT_EQ(continue_choice, 0);
  frame(0, 1, 0x20);
  EXPECT_EQ(continue_choice, 1);
  clear_se();
  frame(0, 1, 0x80);  // up: no choice, no sound
  EXPECT_EQ(continue_choice, 1);
  EXPECT_EQ(last_se(), NO_SE);
}

TEST_F(Continue, DisplayShowsTheSecondsAndTheCursor) {
  const sprite_entry* t = wa_video()->sprite_table;
  wa_stage()->timer = 599;  // 9 seconds
  wa_objects()->sprite_cursor = 0;
  draw_continue();
  ASSERT_EQ(wa_objects()->sprite_cursor, 2);
  EXPECT_EQ(t[0].x, 140);
  EXPECT_EQ(t[0].y, 102);
  EXPECT_EQ(t[0].attr, ((64 + 6 + 9) << 8) | (5 << 4));
  EXPECT_EQ(t[0].prio, 3);
  EXPECT_EQ(t[1].x, 90);
  EXPECT_EQ(t[1].y, 119);
  EXPECT_EQ(t[1].attr, ((64 + 5) << 8) | (5 << 4));
  EXPECT_EQ(scroll(3), P(0, 256));

  wa_stage()->timer = 59;
  continue_choice = 0;
  wa_objects()->sprite_cursor = 0;
  draw_continue();
  EXPECT_EQ(t[0].attr >> 8, 64 + 6);
  EXPECT_EQ(t[1].x, 151);

  // Over 9 seconds the 9 blinks with bit 1 of frame_count.
  wa_stage()->timer = 660;
  wa_score()->frame_count = 1;
  wa_objects()->sprite_cursor = 0;
  draw_continue();
  EXPECT_EQ(wa_objects()->sprite_cursor, 1);
  EXPECT_EQ(t[0].attr >> 8, 64 + 5);
  wa_score()->frame_count = 2;
  wa_objects()->sprite_cursor = 0;
  draw_continue();
  EXPECT_EQ(wa_objects()->sprite_cursor, 2);
  EXPECT_EQ(t[0].attr >> 8, 64 + 6 + 9);
}

TEST_F(Continue, GameOverFadeTakes64FramesThenAThen32) {
  stage_context* ctx = wa_stage();
  ctx->main_state = 3;
  ctx->step = 0;
  ctx->timer = 0;
  ctx->slide = 0;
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
  game_over_fade_step();
  EXPECT_EQ(ctx->timer, 256);
  EXPECT_EQ(ctx->step, 1);
}

// One frame of the stage loop in the continue prompt and in the game-over
// fade: their pictures on graphic page 3 stand over the magic gauge that
// the sprite build puts there.
TEST_F(Continue, PromptAndFadeKeepPageThreeAfterTheSpriteBuild) {
  wa_settings()->no_sound = 1;
  ASSERT_EQ(initialize_bgmap(640, 64), 0);
  struct Case {
    int32_t main_state, step, timer;
    P page3;
  };
  const Case cases[] = {
      {2, 0, 700, P(0, 256)},    // the prompt
      {3, 1, 256, P(256, 256)},  // the fade, waiting for A
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.main_state);
    stage_context* ctx = wa_stage();
    ctx->main_state = c.main_state;
    ctx->step = c.step;
    ctx->timer = c.timer;
    ctx->result = 0;
    wa_score()->mp = 0;  // the gauge would stand at x 128, y 0
    wa_score()->quit = 1;  // one frame
    EXPECT_EQ(exec_stage_main(1), 0);
    EXPECT_EQ(ctx->main_state, c.main_state);
    EXPECT_EQ(scroll(3), c.page3);
  }
  release_bgmap();
}

}  // namespace
