// The stage set-up: each stage's loads, hooks, start and camera focus.
#include "core/flow/stage_setup.h"

#include <string>

#include "core/base/map_collision.h"
#include "core/base/stage_tables.h"
#include "core/flow/stage_hooks.h"
#include "core/player/player.h"
#include "core/player/ring.h"
#include "host/mapstore.h"
#include "records/units.h"
#include "tests/core/common/stage_fixture.h"

namespace {

// Each stage as the set-up puts it in place: the stage table's map size in
// cells and sprite bases, the most alive of section 1's two groups, the
// camera focus across (pixels), and the hooks the stage installs.
struct StageRow {
  int32_t stage;
  int32_t map_width, map_height;
  int32_t sprite_base, alt_sprite_base;
  int32_t group0_max, group1_max;
  int32_t focus_x;
  stage_hook_fn frame, move;
  section_hook_fn section;
};
const StageRow kStages[] = {
    {1, 640, 64, 64, 144, 6, 0, 85, st1_scroll_hook, st1_anim_hook, nullptr},
    {2, 640, 96, 64, 144, 6, 0, 85, default_scroll_hook, st2_anim_hook, nullptr},
    {3, 640, 96, 64, 144, 1, 2, 85, st3_scroll_hook, st3_anim_hook, st3_event_hook},
    {4, 64, 480, 48, 128, 3, 2, 170, st4_scroll_hook, st4_anim_hook, nullptr},
    {5, 256, 288, 64, 144, 5, 1, 85, st5_scroll_hook, st5_anim_hook, st5_event_hook},
    {6, 768, 64, 64, 144, 5, 2, 85, st6_scroll_hook, st6_anim_hook, nullptr},
};

class StageSetup : public stagetest::StageTest {
 protected:
  void TearDown() override {
    bgmap_fail_allocation(0);
    release_bgmap();
    StageTest::TearDown();
  }
};

TEST_F(StageSetup, PreparationPutsTheStageInPlace) {
  for (const StageRow& c : kStages) {
    const int s = c.stage;
    SCOPED_TRACE(s);
    object_work* ow = wa_objects();
    ow->combo_lv = 4;
    ow->player.base.alive = 1;
    wa_video()->sprite_table[200].attr = 0x1234;
    wa_video()->sp_transfer_count = 3;
    wa_stage()->result = 1;  // as the previous stage left it
    wa_stage()->sub_state = 2;
    wa_stage()->step = 3;
    ASSERT_EQ(prepare_stage_context(s), 0);
    stage_context* ctx = wa_stage();
    EXPECT_EQ(ctx->section, 1);
    EXPECT_EQ(ctx->result, 0);
    EXPECT_EQ(ctx->sub_state, 0);
    EXPECT_EQ(ctx->step, 0);
    EXPECT_EQ(ow->combo_lv, 0);
    EXPECT_EQ(ow->timelimit[2] * 100 + ow->timelimit[1] * 10 + ow->timelimit[0], 300);
    EXPECT_EQ(ow->enemy_pool.top, 15);
    EXPECT_EQ(ow->effect_pool.free_stack[15], 0);
    EXPECT_EQ(wa_video()->sprite_table[200].attr, 0);
    EXPECT_EQ(wa_video()->sp_transfer_count, 0);
    EXPECT_EQ(ctx->sprite_base, c.sprite_base);
    EXPECT_EQ(ctx->alt_sprite_base, c.alt_sprite_base);
    EXPECT_EQ(ctx->spawn_table[0].max_alive, c.group0_max);
    EXPECT_EQ(ctx->spawn_table[1].max_alive, c.group1_max);
    EXPECT_EQ(ctx->map_width, c.map_width);
    EXPECT_EQ(ctx->map_height, c.map_height);
    EXPECT_EQ(wa_video()->enable_reg & 0xF600, 0xF600);
    EXPECT_EQ(wa_video()->enable_reg & 0x800, 0);
    EXPECT_NE(ctx->frame_hook, nullptr);
    EXPECT_NE(ctx->move_hook, nullptr);
  }
}

// Each stage loads its own resources (the loader names itself in the log
// when the files are missing) and installs its own hooks.
TEST_F(StageSetup, EachStageLoadsItsResourcesAndInstallsItsHooks) {
  for (const StageRow& c : kStages) {
    SCOPED_TRACE(c.stage);
    scratch::take_core_log();
    ASSERT_EQ(prepare_stage_context(c.stage), 0);
    stage_context* ctx = wa_stage();
    EXPECT_EQ(ctx->frame_hook, c.frame);
    EXPECT_EQ(ctx->move_hook, c.move);
    EXPECT_EQ(ctx->section_hook, c.section);
    const std::string log = scratch::take_core_log();
    for (int other = 1; other <= 6; ++other)
      EXPECT_EQ(log.find("resource_load_st" + std::to_string(other) + " :") != std::string::npos, other == c.stage)
          << other;
  }
}

// The layer registers keep only the bits outside their masks; each starts
// with its mask bits set and its value bits clear.
TEST_F(StageSetup, PreparationAndStartSetTheLayerRegisters) {
  video_regs* v = wa_video();
  v->enable_reg = 0x09FF;
  v->priority_reg = 0xE4DB;
  v->bg_control = 0xFBBF;
  for (scroll_pos& s : v->grp_scroll) s = {5, 6};
  ASSERT_EQ(prepare_stage_context(2), 0);
  EXPECT_EQ(v->enable_reg, 0xF7FF);
  EXPECT_EQ(v->priority_reg, 0x1B27);
  EXPECT_EQ(v->bg_control, 0x07FF);  // both planes off
  // Page 0 is the loader's, which sets it to 0, 256.
  for (int page = 1; page < 4; ++page) {
    EXPECT_EQ(v->grp_scroll[page].x, 0) << page;
    EXPECT_EQ(v->grp_scroll[page].y, 0) << page;
  }
  v->enable_reg = 0;
  v->priority_reg = 0;
  wa_stage()->sub_state = 2;
  ASSERT_EQ(stage_init(2), 0);
  EXPECT_EQ(wa_stage()->sub_state, 0);
  EXPECT_EQ(v->enable_reg, 0xF600);
  EXPECT_EQ(v->priority_reg, 0x1B24);
  EXPECT_EQ(v->bg_control, 0x17FF);  // plane 1 on, plane 0 off
}

TEST_F(StageSetup, EasyAndNoviceStartEveryStageFull) {
  for (int level = 0; level < 4; ++level) {
    wa_settings()->game_level = level;
    wa_score()->hp = 2;
    wa_score()->mp = 100;
    ASSERT_EQ(prepare_stage_context(2), 0);
    EXPECT_EQ(wa_score()->hp, level <= 1 ? 5 : 2) << level;
    EXPECT_EQ(wa_score()->mp, level <= 1 ? 0x8000 : 100) << level;
  }
}

TEST_F(StageSetup, FailedMapPagesStopThePreparation) {
  bgmap_fail_allocation(1);
  EXPECT_EQ(prepare_stage_context(1), -1);
  EXPECT_EQ(wa_stage()->map_pages, nullptr);
}

TEST_F(StageSetup, StageStartPlacesCameraFocusAndSection) {
  for (const StageRow& c : kStages) {
    const int s = c.stage;
    SCOPED_TRACE(s);
    ASSERT_EQ(prepare_stage_context(s), 0);
    ASSERT_EQ(stage_init(s), 0);
    stage_context* ctx = wa_stage();
    const section_bounds_entry& b = stage_section_bounds(s)[0];
    EXPECT_EQ(ctx->focus_target_x, px_to_fixed(c.focus_x));
    EXPECT_EQ(ctx->focus_target_y, px_to_fixed(170));
    EXPECT_EQ(ctx->section_bounds.x1, b.camera.x1);
    EXPECT_EQ(ctx->section_bounds.y2, b.camera.y2);
    EXPECT_EQ(ctx->spawn_area.x1, b.placement.x1);
    EXPECT_GE(ctx->camera_x, px_to_fixed(b.camera.x1));
    EXPECT_LE(ctx->camera_x, px_to_fixed(b.camera.x2 - 255));
    EXPECT_GE(ctx->camera_y, px_to_fixed(b.camera.y1));
    EXPECT_LE(ctx->camera_y, px_to_fixed(b.camera.y2 - 255));
    EXPECT_EQ(ctx->slide, 512);
    EXPECT_EQ(wa_video()->grp_scroll[0].x, 512);
    EXPECT_EQ(wa_video()->grp_scroll[0].y, 256);
    EXPECT_EQ(wa_video()->bg_control & 0x9000, 0x1000);
  }
}

// The player at the stage's start, the ring on it, and the camera after its
// first move: one sixteenth of the way from the start towards the focus,
// held to the first section.
TEST_F(StageSetup, StageStartPlacesPlayerRingAndCamera) {
  // clang-format off
  struct {
    int32_t stage, player_x, player_y, facing;
    int32_t start_x, start_y;    // camera start, pixels
    int32_t camera_x, camera_y;  // after the first move, 8.8
  } cases[] = {
      {1, 50, 450, 6, 0, 0, 0, 4480},                 // x held at 0
      {2, 128, 680, 6, 0, 0, 688, 8160},
      {3, 5040, 512, 6, 4864, 512, 1245184, 128352},  // x held at 4864 px
      {4, 128, 3660, 4, 0, 3584, 2048, 915456},       // held at 8 px and at 3576 px
      {5, 80, 2245, 6, 0, 2048, 0, 524288},           // held at 0 and at 2048 px
      {6, 128, 430, 6, 0, 256, 688, 65536},           // y held at 256 px
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    wa_score()->lv_magic = 2;
    ASSERT_EQ(prepare_stage_context(c.stage), 0);
    ASSERT_EQ(stage_init(c.stage), 0);
    const stage_context* ctx = wa_stage();
    const player_record& p = wa_objects()->player;
    EXPECT_EQ(p.base.cur.px, c.player_x);
    EXPECT_EQ(p.base.cur.py, c.player_y);
    EXPECT_EQ(p.base.cur.x, px_to_fixed(c.player_x));
    EXPECT_EQ(p.base.cur.y, px_to_fixed(c.player_y));
    EXPECT_EQ(p.base.prev.y, px_to_fixed(c.player_y));
    EXPECT_EQ(p.base.facing, c.facing);
    EXPECT_EQ(p.base.alive, 1);
    EXPECT_EQ(p.invincible, 120);
    EXPECT_EQ(p.base.map_box.x1, -8);
    EXPECT_EQ(p.base.map_box.y2, 23);
    EXPECT_EQ(p.base.hit_box.x1, -10);
    EXPECT_EQ(p.base.hit_box.y1, -9);
    EXPECT_EQ(p.base.update, jiki_update);
    EXPECT_EQ(p.base.draw, jiki_draw);
    EXPECT_EQ(p.base.map_move, move_hit_map_water);
    EXPECT_EQ(p.base.hit, jiki_on_hit);
    const ring_record& r = wa_objects()->ring;
    EXPECT_EQ(r.base.alive, 1);
    EXPECT_EQ(r.base.cur.x, p.base.cur.x);
    EXPECT_EQ(r.base.cur.y, p.base.cur.y);
    EXPECT_EQ(r.base.update, magic_update);
    EXPECT_EQ(r.damage, 200);
    EXPECT_EQ(ctx->prev_camera_x, px_to_fixed(c.start_x));
    EXPECT_EQ(ctx->prev_camera_y, px_to_fixed(c.start_y));
    EXPECT_EQ(ctx->section_bounds.y1, stage_section_bounds(c.stage)[0].camera.y1);
    EXPECT_EQ(ctx->spawn_area.y1, stage_section_bounds(c.stage)[0].placement.y1);
    EXPECT_EQ(ctx->camera_x, c.camera_x);
    EXPECT_EQ(ctx->camera_y, c.camera_y);
    EXPECT_EQ(wa_video()->bg_scroll[1].x, (c.camera_x >> 8) & 0x1FF);
    EXPECT_EQ(wa_video()->bg_scroll[1].y, (c.camera_y >> 8) & 0x1FF);
  }
}

}  // namespace
