/*
 * Exercises section_clear_check, stage_frame, bomb_cut_in and prepare_stage_context on stage 1,
 * section 1, with the camera bounds of that stage's first section. Each test sets fields of the
 * stage context, object work, score and input directly, runs a call or a counted run of frames,
 * and reads the state back. The sub_state values used are 0 in play, 1 section cleared, 2 stage
 * cleared and 3 paused. main_state 4 is the bomb cut-in.
 */
#include "core/scenes/stage_loop.h"

#include "core/base/stage_tables.h"
#include "core/flow/stage_setup.h"
#include "tests/core/stage/stage_fixture.h"

namespace {

class StageLoop : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    ctx = wa_stage();
    ow = wa_objects();
    ctx->stage = 1;
    ctx->section = 1;
    // The bounds come from the real stage table, so the clear and section-change tests see the
    // same edges as the game.
    ctx->section_bounds = stage_section_bounds(1)[0].camera;
  }
  stage_context* ctx = nullptr;
  object_work* ow = nullptr;
};

// Group 1 still has an enemy to come, so nothing clears yet, although group 0's table is empty.
TEST_F(StageLoop, SectionClearWaitsForEveryEnemyAndBothGroups) {
  ctx->spawn_table[1].remaining = 1;
  section_clear_check();
  EXPECT_EQ(ctx->sub_state, 0);
  ctx->spawn_table[1].remaining = 0;
  // Any live enemy blocks it, spawned or not.
  enemy* e = pool_appear(ow->enemy_pool);
  // A group of -1 marks an enemy that no table spawned. It still holds the clear back.
  e->group = -1;
  section_clear_check();
  EXPECT_EQ(ctx->sub_state, 0);
  // Returns the record to its pool so that the next check sees no live enemy.
  stack_push(e);

  ow->slow_flag = 1;
  ow->shop_used = 1;
  wa_settings()->game_level = 1;
  wa_score()->hp = 3;
  section_clear_check();
  EXPECT_EQ(ctx->sub_state, 1);
  EXPECT_EQ(ow->slow_flag, 0);
  EXPECT_EQ(ow->shop_used, 0);
  // On game level 1 the clear adds one hp, 3 to 4, and resets the slow and shop flags.
  EXPECT_EQ(wa_score()->hp, 4);
  // The camera may now show this section and the next.
  EXPECT_EQ(ctx->section_bounds.x2, 2047);
  EXPECT_EQ(ctx->section_bounds.x1, 0);
}

// Section 5 is stage 1's last section, so the clear goes straight to sub_state 2. On level 2 hp
// stays at 3.
TEST_F(StageLoop, BossSectionClearsTheStageAndKeepsHpOnNormal) {
  ctx->section = 5;
  wa_settings()->game_level = 2;
  wa_score()->hp = 3;
  section_clear_check();
  EXPECT_EQ(ctx->sub_state, 2);
  EXPECT_EQ(ctx->timer, 0);
  EXPECT_EQ(wa_score()->hp, 3);
}

TEST_F(StageLoop, NextSectionBeginsOnlyWithTheWholeViewInside) {
  ctx->sub_state = 1;
  ctx->section_bounds = stage_section_bounds(1)[0].clear;
  // 1023 << 8 is one pixel left of the next section's x1 of 1024, so the change waits.
  // grp_scroll[2].x reads 256 while it waits.
  ctx->camera_x = 1023 << 8;  // one pixel short
  stage_frame();
  EXPECT_EQ(ctx->sub_state, 1);
  EXPECT_EQ(wa_video()->grp_scroll[2].x, 256);

  ctx->camera_x = 1024 << 8;
  ow->timelimit[0] = 4;
  ctx->time_tick = 17;
  // Emptying the table shows that max_alive 6 and the row type 2 are loaded by the change itself.
  ctx->spawn_table[0] = {};
  stage_frame();
  EXPECT_EQ(ctx->sub_state, 0);
  EXPECT_EQ(ctx->section, 2);
  EXPECT_EQ(ctx->section_bounds.x1, 1024);
  EXPECT_EQ(ctx->section_bounds.x2, 2047);
  EXPECT_EQ(ctx->spawn_area.x1, 1024);
  EXPECT_EQ(ctx->spawn_table[0].max_alive, 6);
  EXPECT_EQ(ctx->spawn_table[0].rows[1][0], 2);
  // The time limit is held as three digits, here ones, tens and hundreds, and the change resets it
  // to 300.
  EXPECT_EQ(ow->timelimit[2] * 100 + ow->timelimit[1] * 10 + ow->timelimit[0], 300);
  EXPECT_EQ(ctx->time_tick, 0);
  EXPECT_EQ(ow->player.invincible, 120);
  EXPECT_EQ(wa_video()->grp_scroll[2].x, 0);
}

TEST_F(StageLoop, BombNeedsAFullChargeInPlay) {
  wa_input()->both_edge = 1;
  // Without this, the frame's clear check could end the section and change sub_state.
  ctx->spawn_table[0].remaining = 1;  // keep the section going
  // A charge of 14 is one short of the 15 needed, so the frame neither starts the cut-in nor
  // spends the charge.
  wa_score()->bomb_charge = 14;
  stage_frame();
  EXPECT_EQ(ctx->main_state, 0);
  EXPECT_EQ(wa_score()->bomb_charge, 14);

  wa_score()->bomb_charge = 15;
  // A full charge is still refused outside play, in sub_states 1 to 3.
  for (int sub : {1, 2, 3}) {
    ctx->sub_state = sub;
    stage_frame();
    EXPECT_EQ(ctx->main_state, 0) << sub;
    EXPECT_EQ(wa_score()->bomb_charge, 15) << sub;
  }
  ctx->sub_state = 0;
  ctx->step = 2;
  ctx->timer = 9;
  // The bomb starts the cut-in (main_state 4), spends the whole charge and resets step and timer.
  stage_frame();
  EXPECT_EQ(ctx->main_state, 4);
  EXPECT_EQ(wa_score()->bomb_charge, 0);
  EXPECT_EQ(ctx->step, 0);
  EXPECT_EQ(ctx->timer, 0);
}

TEST_F(StageLoop, CutInDropsSlidesStaysAndLeavesIn126Frames) {
  ctx->main_state = 4;
  scroll_pos& s = wa_video()->grp_scroll[1];
  // The drop moves 8 pixels a frame: 63 * 8 = 504, and frame 64 ends it. The steps then take 16
  // frames of sliding (1024 to 768), 30 of holding and 16 of leaving. 64 + 16 + 30 + 16 = 126.
  for (int f = 1; f <= 63; ++f) bomb_cut_in();
  EXPECT_EQ(s.y, 504);
  bomb_cut_in();  // 64: dropped in
  EXPECT_EQ(ctx->step, 1);
  EXPECT_EQ(s.x, 1024);
  for (int f = 0; f < 16; ++f) bomb_cut_in();
  EXPECT_EQ(ctx->step, 2);
  EXPECT_EQ(s.x, 768);
  for (int f = 0; f < 30; ++f) bomb_cut_in();
  EXPECT_EQ(ctx->step, 3);
  for (int f = 0; f < 15; ++f) bomb_cut_in();
  EXPECT_EQ(ctx->main_state, 4);
  // 768 - 15 * 16 = 528 after 15 leaving frames. The 16th frame resets both scroll values and
  // returns to main_state 0.
  EXPECT_EQ(s.x, 528);
  bomb_cut_in();
  EXPECT_EQ(ctx->main_state, 0);
  EXPECT_EQ(ctx->step, 0);
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.y, 0);
}

TEST_F(StageLoop, StageClearTakes420FramesThenTheSlideThenOneMore) {
  ctx->sub_state = 2;
  ctx->slide = 0;
  // 452 frames = 420 frames of waiting plus 32 frames moving the slide from 0 to 512. result must
  // stay 0 through all of them.
  for (int f = 0; f < 452; ++f) {
    stage_frame();
    ASSERT_EQ(ctx->result, 0) << f;
  }
  EXPECT_EQ(ctx->slide, 512);
  EXPECT_EQ(wa_video()->grp_scroll[0].x, 512);
  EXPECT_EQ(wa_video()->grp_scroll[0].y, 256);
  stage_frame();
  EXPECT_EQ(ctx->result, 1);
}

// The pause opens on entry 0 whatever was chosen before, and the slide goes from 40 to 24.
TEST_F(StageLoop, PauseEdgeOpensThePauseOnTheRightEntry) {
  ctx->spawn_table[0].remaining = 1;
  ow->pause_choice = 1;
  ctx->slide = 40;
  wa_input()->pause_edge = 1;
  stage_frame();
  EXPECT_EQ(ctx->sub_state, 3);
  EXPECT_EQ(ow->pause_choice, 0);
  EXPECT_EQ(ctx->slide, 24);
}

TEST_F(StageLoop, BadStageNumberLogsAndReadsNoTable) {
  // Stage 9 has no table, yet preparation still returns 0. It fills the pools (tops 15, 7 and 31),
  // sets the time limit and a frame hook, and logs the error line with stage_no = 9.
  ASSERT_EQ(prepare_stage_context(9), 0);
  EXPECT_EQ(ctx->stage, 9);
  EXPECT_EQ(ctx->spawn_table[0].max_alive, 0);
  EXPECT_EQ(ow->timelimit[2], 3);
  EXPECT_EQ(ow->enemy_pool.top, 15);
  EXPECT_EQ(ow->subweapon_pool.top, 7);
  EXPECT_EQ(ow->item_pool.top, 31);
  EXPECT_EQ(ctx->move_hook, nullptr);
  EXPECT_NE(ctx->frame_hook, nullptr);
  EXPECT_NE(e2e::take_core_log().find("ステージの初期化処理中にエラーが発生しました。stage_no = 9\n"),
            std::string::npos);
  // Without a table the stage ends at the first clear check.
  section_clear_check();
  // With no sections, the first clear check counts as the stage's end.
  EXPECT_EQ(ctx->sub_state, 2);
}

}  // namespace
