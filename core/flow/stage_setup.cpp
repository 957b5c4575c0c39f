#include "core/flow/stage_setup.h"

#include <cstring>

#include "core/base/pools.h"
#include "core/base/scroll_steps.h"
#include "core/base/stage_tables.h"
#include "core/flow/object_move.h"
#include "core/flow/stage_hooks.h"
#include "core/player/player.h"
#include "core/player/ring.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "host/mapstore.h"
#include "host/sceneload.h"
#include "records/records.h"

namespace {

void set_layer_registers(video_regs* v) {
  v->enable_reg = (v->enable_reg & ~0x800) | 0xF600;
  v->priority_reg = (v->priority_reg & ~0xE4D8) | 0x1B24;
}

struct stage_resources {
  int32_t (*load)();
  stage_hook_fn frame_hook;
  stage_hook_fn move_hook;
  section_hook_fn section_hook;
};

const stage_resources resources[STAGE_COUNT] = {
    {resource_load_st1, st1_scroll_hook, st1_anim_hook, nullptr},
    {resource_load_st2, default_scroll_hook, st2_anim_hook, nullptr},
    {resource_load_st3, st3_scroll_hook, st3_anim_hook, st3_event_hook},
    {resource_load_st4, st4_scroll_hook, st4_anim_hook, nullptr},
    {resource_load_st5, st5_scroll_hook, st5_anim_hook, st5_event_hook},
    {resource_load_st6, st6_scroll_hook, st6_anim_hook, nullptr},
};

}  // namespace

void reset_time_limit() {
  int32_t* digits = wa_objects()->timelimit;
  digits[0] = 0;
  digits[1] = 0;
  digits[2] = 3;
  wa_stage()->time_tick = 0;
}

int32_t prepare_stage_context(int32_t stage) {
  stage_context* ctx = wa_stage();
  video_regs* v = wa_video();
  object_work* ow = wa_objects();
  const stage_table_entry* table = stage_table(stage);

  ctx->stage = stage;
  ctx->section = 1;
  ctx->sub_state = SUB_PLAY;
  ctx->result = RESULT_RUNNING;

  if (prepare_render_target() != 0) {
    core_log("prepare_stage_context : 画面の初期化に失敗しました。stage_no = %d\n", stage);
    return -1;
  }

  set_layer_registers(v);
  for (scroll_pos& s : v->grp_scroll) s = {0, 0};
  v->bg_control = (v->bg_control & ~0xF800) | 0x440;

  std::memset(static_cast<void*>(ow), 0, sizeof *ow);
  reset_time_limit();
  ow->shop_used = 0;

  init_object_pools();

  std::memset(v->sprite_table, 0, sizeof v->sprite_table);
  v->sp_transfer_count = 0;
  v->pal_transfer_count = 0;

  std::memset(ctx->spawn_table, 0, sizeof ctx->spawn_table);
  if (table) {
    ctx->sprite_base = table->sprite_base;
    ctx->alt_sprite_base = table->alt_sprite_base;
    const section_spawn_table* spawn = stage_spawn_tables(stage);
    ctx->spawn_table[0] = spawn[0];
    ctx->spawn_table[1] = spawn[1];
  }
  ctx->step = 0;

  // Loading a map into pages that do not exist would write through nothing.
  if (table && initialize_bgmap(table->map_width, table->map_height) != 0) return -1;

  ctx->attr_page = 0;
  ctx->frame_hook = default_scroll_hook;
  ctx->move_hook = nullptr;
  ctx->section_hook = nullptr;

  if (table) {
    const stage_resources& r = resources[stage - 1];
    r.load();
    ctx->frame_hook = r.frame_hook;
    ctx->move_hook = r.move_hook;
    ctx->section_hook = r.section_hook;
  } else {
    core_log("ステージの初期化処理中にエラーが発生しました。stage_no = %d\n", stage);
  }

  if (wa_settings()->game_level <= GAME_LEVEL_NOVICE) {
    wa_score()->hp = HP_FULL;
    wa_score()->mp = MP_FULL;
  }
  return 0;
}

int32_t stage_init(int32_t stage) {
  stage_context* ctx = wa_stage();
  video_regs* v = wa_video();
  const stage_table_entry* table = stage_table(stage);
  const section_bounds_entry* bounds = stage_section_bounds(stage);

  ctx->sub_state = SUB_PLAY;
  set_layer_registers(v);
  v->bg_control = (v->bg_control & ~0x8000) | 0x1000;

  if (table) jiki_setup(table->player_x, table->player_y, table->player_facing);
  magic_setup();

  int32_t focus_x = (stage == 4 ? 170 : 85) * 256;
  ctx->focus_target_x = ctx->focus_x = focus_x;
  ctx->focus_target_y = ctx->focus_y = 170 * 256;

  if (table) {
    ctx->camera_x = ctx->prev_camera_x = table->camera_x * 256;
    ctx->camera_y = ctx->prev_camera_y = table->camera_y * 256;
    ctx->section_bounds = bounds[0].camera;
    ctx->spawn_area = bounds[0].placement;
  }

  update_camera();
  refresh_bgmap_all();

  ctx->slide = SLIDE_CLOSED;
  slide_page0();
  return 0;
}
