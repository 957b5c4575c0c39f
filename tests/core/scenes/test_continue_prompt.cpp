// The continue prompt: the countdown, the refused first frames, YES and NO,
// the display, and page 3 kept after the sprite build.
#include "core/scenes/continue_prompt.h"

#include "core/player/player.h"
#include "core/scenes/game_over.h"
#include "core/scenes/stage_loop.h"
#include "host/mapstore.h"
#include "tests/core/scenes/continue_fixture.h"

namespace {

using continuetest::Continue;
using continuetest::P;
using continuetest::scroll;
using scenes::NO_SE;

TEST_F(Continue, YesIsRefusedForTheFirst120Frames) {
  for (int32_t f = 1; f <= 120; ++f) {
    clear_se();
    frame(1);
    ASSERT_EQ(wa_stage()->main_state, MAIN_CONTINUE) << f;
    ASSERT_EQ(last_se(), SE_CURSOR_NG) << f;
  }
  EXPECT_EQ(wa_stage()->timer, 600);
  EXPECT_EQ(wa_score()->left, 0);
  frame(1);  // timer 599
  EXPECT_EQ(wa_stage()->main_state, MAIN_PLAY);
  EXPECT_EQ(last_se(), SE_CURSOR_OK);
}

TEST_F(Continue, YesRestoresThePlayer) {
  wa_stage()->timer = 300;
  frame(1);
  const score_status* sc = wa_score();
  EXPECT_EQ(wa_stage()->main_state, MAIN_PLAY);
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
    wa_stage()->main_state = MAIN_CONTINUE;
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
  EXPECT_EQ(wa_stage()->main_state, MAIN_GAME_OVER);
  EXPECT_EQ(wa_stage()->step, 0);
  EXPECT_EQ(wa_stage()->timer, 0);
  EXPECT_EQ(scroll(0), P(0, 0));
  EXPECT_EQ(wa_score()->left, 0);
  EXPECT_EQ(last_se(), SE_CURSOR_OK);

  // Running out, with the choice left where it was.
  wa_stage()->main_state = MAIN_CONTINUE;
  wa_stage()->timer = 720;
  for (int32_t f = 1; f < 720; ++f) frame(0);
  EXPECT_EQ(wa_stage()->main_state, MAIN_CONTINUE);
  frame(0);
  EXPECT_EQ(wa_stage()->main_state, MAIN_GAME_OVER);
  EXPECT_EQ(continue_choice, 0);
  EXPECT_EQ(wa_score()->continues, 0);
}

TEST_F(Continue, YesOnTheLastFrameOfTheCountdownIsKept) {
  wa_stage()->timer = 1;
  frame(1);
  EXPECT_EQ(wa_stage()->main_state, MAIN_PLAY);
  EXPECT_EQ(wa_score()->continues, 1);
}

// The countdown stops at 0: the frame that brings it there opens the fade,
// and a prompt found at 0 stays at 0 (a YES there is taken, the timer is not
// counted below 0). At 0 the seconds show the digit 0.
TEST_F(Continue, TheCountdownEndsAtZero) {
  struct Case {
    int32_t timer, a, choice;
    int32_t main_state, timer_after;
  };
  const Case cases[] = {
      {2, 0, 1, MAIN_CONTINUE, 1},  {1, 0, 1, MAIN_GAME_OVER, 0}, {1, 0, 0, MAIN_GAME_OVER, 0},
      {0, 0, 1, MAIN_GAME_OVER, 0}, {0, 1, 1, MAIN_PLAY, 0},      {0, 1, 0, MAIN_GAME_OVER, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "timer " << c.timer << ", A " << c.a << ", choice " << c.choice);
    wa_stage()->main_state = MAIN_CONTINUE;
    wa_stage()->step = 5;
    wa_stage()->timer = c.timer;
    wa_video()->grp_scroll[0] = scroll_pos{512, 256};
    continue_choice = c.choice;
    frame(c.a);
    EXPECT_EQ(wa_stage()->main_state, c.main_state);
    EXPECT_EQ(wa_stage()->timer, c.timer_after);
    if (c.main_state == MAIN_GAME_OVER) {
      EXPECT_EQ(wa_stage()->step, 0);
      EXPECT_EQ(scroll(0), P(0, 0));
    }
  }

  const sprite_entry* t = wa_video()->sprite_table;
  wa_stage()->timer = 0;
  wa_score()->frame_count = 1;  // the blink's bit clear
  wa_objects()->sprite_cursor = 0;
  draw_continue();
  ASSERT_EQ(wa_objects()->sprite_cursor, 2);
  EXPECT_EQ(t[0].x, 140);
  EXPECT_EQ(t[0].attr, ((64 + 6) << 8) | (5 << 4));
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
      {MAIN_CONTINUE, 0, 700, P(0, 256)},     // the prompt
      {MAIN_GAME_OVER, 1, 256, P(256, 256)},  // the fade, waiting for A
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.main_state);
    stage_context* ctx = wa_stage();
    ctx->main_state = c.main_state;
    ctx->step = c.step;
    ctx->timer = c.timer;
    ctx->result = 0;
    wa_score()->mp = 0;    // the gauge would stand at x 128, y 0
    wa_score()->quit = 1;  // one frame
    EXPECT_EQ(exec_stage_main(1), 0);
    EXPECT_EQ(ctx->main_state, c.main_state);
    EXPECT_EQ(scroll(3), c.page3);
  }
  release_bgmap();
}

}  // namespace
