/*
 * Tests stage preparation and start for stage 1 and stage 4, whose layouts differ, and a failing
 * map-page allocation. prepare_stage_context resets the object work, video state, spawn tables and
 * map size. stage_init then places the camera, focus, section bounds and slide. TearDown turns the
 * forced allocation failure off and releases the map, so no test leaves map pages or the failure
 * switch behind.
 */
#include "core/flow/stage_setup.h"

#include "core/base/stage_tables.h"
#include "host/mapstore.h"
#include "tests/core/stage/stage_fixture.h"

namespace {

class StageSetup : public stagetest::StageTest {
 protected:
  void TearDown() override {
    bgmap_fail_allocation(0);
    release_bgmap();
    StageTest::TearDown();
  }
};

TEST_F(StageSetup, PreparationPutsTheStageInPlace) {
  for (int s : {1, 4}) {
    SCOPED_TRACE(s);
    object_work* ow = wa_objects();
    ow->combo_lv = 4;
    ow->player.base.alive = 1;
    // Stale sprite, transfer and combo values are planted so the test can see that preparation
    // clears them.
    wa_video()->sprite_table[200].attr = 0x1234;
    wa_video()->sp_transfer_count = 3;
    ASSERT_EQ(prepare_stage_context(s), 0);
    stage_context* ctx = wa_stage();
    EXPECT_EQ(ctx->section, 1);
    EXPECT_EQ(ow->combo_lv, 0);
    EXPECT_EQ(ow->timelimit[2] * 100 + ow->timelimit[1] * 10 + ow->timelimit[0], 300);
    EXPECT_EQ(ow->enemy_pool.top, 15);
    EXPECT_EQ(ow->effect_pool.free_stack[15], 0);
    EXPECT_EQ(wa_video()->sprite_table[200].attr, 0);
    EXPECT_EQ(wa_video()->sp_transfer_count, 0);
    // Stage 4 uses its own sprite bases (48 and 128) and a tall 64 x 480 map, against 640 x 64 for
    // stage 1.
    EXPECT_EQ(ctx->sprite_base, s == 4 ? 48 : 64);
    EXPECT_EQ(ctx->alt_sprite_base, s == 4 ? 128 : 144);
    EXPECT_EQ(ctx->spawn_table[0].max_alive, s == 4 ? 3 : 6);
    EXPECT_EQ(ctx->spawn_table[1].max_alive, s == 4 ? 2 : 0);
    EXPECT_EQ(ctx->map_width, s == 4 ? 64 : 640);
    EXPECT_EQ(ctx->map_height, s == 4 ? 480 : 64);
    // Preparation sets bits 0xF600 of the enable register and leaves bit 0x800 clear.
    EXPECT_EQ(wa_video()->enable_reg & 0xF600, 0xF600);
    EXPECT_EQ(wa_video()->enable_reg & 0x800, 0);
    EXPECT_NE(ctx->frame_hook, nullptr);
    EXPECT_NE(ctx->move_hook, nullptr);
  }
}

TEST_F(StageSetup, EasyAndNoviceStartEveryStageFull) {
  for (int level = 0; level < 4; ++level) {
    wa_settings()->game_level = level;
    wa_score()->hp = 2;
    wa_score()->mp = 100;
    ASSERT_EQ(prepare_stage_context(2), 0);
    // Levels 0 and 1 refill hp to 5 and mp to 0x8000. Harder levels keep what the player had.
    EXPECT_EQ(wa_score()->hp, level <= 1 ? 5 : 2) << level;
    EXPECT_EQ(wa_score()->mp, level <= 1 ? 0x8000 : 100) << level;
  }
}

TEST_F(StageSetup, FailedMapPagesStopThePreparation) {
  bgmap_fail_allocation(1);
  // When allocation fails, preparation stops with -1 and leaves map_pages null.
  EXPECT_EQ(prepare_stage_context(1), -1);
  EXPECT_EQ(wa_stage()->map_pages, nullptr);
}

TEST_F(StageSetup, StageStartPlacesCameraFocusAndSection) {
  for (int s : {1, 4}) {
    SCOPED_TRACE(s);
    ASSERT_EQ(prepare_stage_context(s), 0);
    ASSERT_EQ(stage_init(s), 0);
    stage_context* ctx = wa_stage();
    const section_bounds_entry& b = stage_section_bounds(s)[0];
    // The focus starts at x 85 for stage 1 and x 170 for stage 4, with y 170 in both, in 8.8 fixed
    // point.
    EXPECT_EQ(ctx->focus_target_x, (s == 4 ? 170 : 85) << 8);
    EXPECT_EQ(ctx->focus_target_y, 170 << 8);
    EXPECT_EQ(ctx->section_bounds.x1, b.camera.x1);
    EXPECT_EQ(ctx->section_bounds.y2, b.camera.y2);
    EXPECT_EQ(ctx->spawn_area.x1, b.placement.x1);
    // The camera is in 8.8 fixed point and must show a whole 256-pixel view inside the section.
    // Its left edge therefore lies between x1 and x2 - 255, and the same holds for y.
    EXPECT_GE(ctx->camera_x, b.camera.x1 << 8);
    EXPECT_LE(ctx->camera_x, (b.camera.x2 - 255) << 8);
    EXPECT_GE(ctx->camera_y, b.camera.y1 << 8);
    EXPECT_LE(ctx->camera_y, (b.camera.y2 - 255) << 8);
    EXPECT_EQ(ctx->slide, 512);
    EXPECT_EQ(wa_video()->grp_scroll[0].x, 512);
    EXPECT_EQ(wa_video()->grp_scroll[0].y, 256);
    // Of bits 0x9000 of bg_control, stage start sets 0x1000 and leaves 0x8000 clear.
    EXPECT_EQ(wa_video()->bg_control & 0x9000, 0x1000);
  }
}

}  // namespace
