// Stage preparation: the records, pools, map and resources of a stage and
// its hooks; each stage's own parts in one row; the start of its play.
#include "core/flow/stage_setup.h"

#include <cstring>

#include "core/base/pools.h"
#include "core/base/scroll_steps.h"
#include "core/base/stage_tables.h"
#include "core/flow/camera.h"
#include "core/flow/play_timers.h"
#include "core/flow/stage_hooks.h"
#include "core/flow/video_layers.h"
#include "core/player/player.h"
#include "core/player/ring.h"
#include "host/corelog.h"
#include "host/devcontext.h"
#include "host/mapstore.h"
#include "host/sceneload.h"
#include "records/records.h"
#include "records/units.h"

namespace {

// What each stage has of its own: its loader and hooks, its start (run by
// exec_stage_main before the music), and the x of the camera's focus.
struct stage_extras {
  int32_t (*load)();
  stage_hook_fn frame_hook;
  stage_hook_fn move_hook;
  section_hook_fn section_hook;
  stage_hook_fn start;
  int32_t focus_x;  // pixels
};

// Stage 4 climbs facing left: its focus stands farther right.
enum { FOCUS_X = 85, FOCUS_X_FACING_LEFT = 170, FOCUS_Y = 170 };

// clang-format off
const stage_extras extras[STAGE_COUNT] = {
  // load              frame_hook           move_hook      section_hook    start             focus_x
    {resource_load_st1, st1_scroll_hook,     st1_anim_hook, nullptr,        nullptr,          FOCUS_X},
    {resource_load_st2, default_scroll_hook, st2_anim_hook, nullptr,        nullptr,          FOCUS_X},
    {resource_load_st3, st3_scroll_hook,     st3_anim_hook, st3_event_hook, st3_stage_start,  FOCUS_X},
    {resource_load_st4, st4_scroll_hook,     st4_anim_hook, nullptr,        st4_anim_reset,   FOCUS_X_FACING_LEFT},
    {resource_load_st5, st5_scroll_hook,     st5_anim_hook, st5_event_hook, st5_scroll_reset, FOCUS_X},
    {resource_load_st6, st6_scroll_hook,     st6_anim_hook, nullptr,        nullptr,          FOCUS_X},
};
// clang-format on

const stage_extras* extras_of(int32_t stage) {
  // Stage numbers count from 1. Any number outside 1..STAGE_COUNT gives null, and each caller then
  // falls back: prepare_stage_context keeps the default scroll hook, stage_init uses FOCUS_X, and
  // start_stage_extras does nothing.
  return stage >= 1 && stage <= STAGE_COUNT ? &extras[stage - 1] : nullptr;
}

}  // namespace

// The stage, section 1, play sub-state and running result are written first. They stay set even
// when a later step fails and the function returns -1.
int32_t prepare_stage_context(int32_t stage) {
  stage_context* ctx = wa_stage();
  video_regs* v = wa_video();
  object_work* ow = wa_objects();
  const stage_table_entry* table = stage_table(stage);

  ctx->stage = stage;
  ctx->section = 1;
  ctx->sub_state = SUB_PLAY;
  ctx->result = RESULT_RUNNING;

  // On this failure no work area has been cleared yet. The layers, pools and sprite table are left
  // as they were.
  if (prepare_render_target() != 0) {
    core_log("prepare_stage_context : 画面の初期化に失敗しました。stage_no = %d\n", stage);
    return -1;
  }

  set_stage_layers(v);
  set_stage_priorities(v);
  for (scroll_pos& s : v->grp_scroll) s = {0, 0};
  reset_bg_control(v);

  // Zeroing the whole object work drops every object and counter, including the stage_count and
  // shop_used the stage hooks read. The pools are rebuilt after it by init_object_pools.
  std::memset(static_cast<void*>(ow), 0, sizeof *ow);
  reset_time_limit();
  ow->shop_used = 0;

  init_object_pools();

  // Clearing the sprite table and both transfer counts means no pattern or palette transfer queued
  // before the stage is carried out.
  std::memset(v->sprite_table, 0, sizeof v->sprite_table);
  v->sp_transfer_count = 0;
  v->pal_transfer_count = 0;

  // The spawn table is emptied first. Only a stage with a table entry copies its two spawn tables
  // in and gets a map. Without one, the map pages are not initialised and the function still goes
  // on.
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
  if (table && initialize_bgmap(table->map.width, table->map.height) != 0) return -1;

  ctx->attr_page = 0;
  ctx->frame_hook = default_scroll_hook;
  ctx->move_hook = nullptr;
  ctx->section_hook = nullptr;

  // The loader runs only after the map pages exist. A stage with no extras row is logged but still
  // returns 0, with the default scroll hook and no move or section hook.
  if (const stage_extras* x = extras_of(stage)) {
    x->load();
    ctx->frame_hook = x->frame_hook;
    ctx->move_hook = x->move_hook;
    ctx->section_hook = x->section_hook;
  } else {
    core_log("ステージの初期化処理中にエラーが発生しました。stage_no = %d\n", stage);
  }

  // At novice level or below, hp and mp are refilled each time a stage is prepared.
  if (wa_settings()->game_level <= GAME_LEVEL_NOVICE) {
    wa_score()->hp = HP_FULL;
    wa_score()->mp = MP_FULL;
  }
  return 0;
}

// Always returns 0. The player, camera and first section's bounds are placed only when the stage
// has a table entry, then the camera is updated and the whole map redrawn from it.
int32_t stage_init(int32_t stage) {
  stage_context* ctx = wa_stage();
  video_regs* v = wa_video();
  const stage_table_entry* table = stage_table(stage);
  const section_bounds_entry* bounds = stage_section_bounds(stage);

  ctx->sub_state = SUB_PLAY;
  set_stage_layers(v);
  set_stage_priorities(v);
  show_bg_plane1(v);

  if (table) jiki_setup(table->player_x, table->player_y, table->player_facing);
  magic_setup();

  const stage_extras* x = extras_of(stage);
  // Focus and focus target start at the same point. For stage 4 that point is 170 pixels across,
  // and for every other stage it is 85; both use the same y.
  ctx->focus_target_x = ctx->focus_x = px_to_fixed(x ? x->focus_x : FOCUS_X);
  ctx->focus_target_y = ctx->focus_y = px_to_fixed(FOCUS_Y);

  if (table) {
    // The previous camera position is set equal to the new one, and the first section's entry
    // supplies the camera bounds and the spawn area.
    ctx->camera_x = ctx->prev_camera_x = px_to_fixed(table->camera_x);
    ctx->camera_y = ctx->prev_camera_y = px_to_fixed(table->camera_y);
    ctx->section_bounds = bounds[0].camera;
    ctx->spawn_area = bounds[0].placement;
  }

  // The camera must be settled before refresh_bgmap_all, which redraws the map for the camera's
  // current position.
  update_camera();
  refresh_bgmap_all();

  ctx->slide = SLIDE_CLOSED;
  slide_page0();
  return 0;
}

// Runs only the row's start function. Stages 1, 2 and 6 have none, and out-of-range stages have no
// row.
void start_stage_extras(int32_t stage) {
  const stage_extras* x = extras_of(stage);
  if (x && x->start) x->start();
}
