// The stage loop: one frame per turn by main state, the play frame by sub
// state, the section and stage clears, and the bomb's cut-in.
#include "core/scenes/stage_loop.h"

#include "core/base/hit_grid.h"
#include "core/base/pools.h"
#include "core/base/scroll_steps.h"
#include "core/base/sound_rules.h"
#include "core/base/stage_tables.h"
#include "core/flow/collision.h"
#include "core/flow/object_move.h"
#include "core/flow/play_timers.h"
#include "core/flow/score_log.h"
#include "core/flow/sprite_build.h"
#include "core/flow/stage_setup.h"
#include "core/player/blade.h"
#include "core/player/player.h"
#include "core/scenes/continue_prompt.h"
#include "core/scenes/game_over.h"
#include "core/scenes/pause.h"
#include "core/scenes/shop.h"
#include "host/corelog.h"
#include "host/endframe.h"
#include "host/resource_settings.h"
#include "host/transfer.h"
#include "records/records.h"
#include "records/units.h"

namespace {

// The frames of the stage clear before the frame closes, and the extra
// frames of a slow-down and of a hit-stop.
enum { STAGE_CLEAR_FRAMES = 420, SLOW_EXTRA_FRAMES = 2, HITSTOP_EXTRA_FRAMES = 10 };
// The bomb's cut-in (`step`): the picture drops in, slides in, holds for 30
// frames and slides out.
enum { CUT_IN_DROP = 0, CUT_IN_SLIDE_IN = 1, CUT_IN_HOLD = 2, CUT_IN_SLIDE_OUT = 3, CUT_IN_HOLD_FRAMES = 30 };
// The core log's once-per-run number of a failed stage frame.
enum { LOG_ONCE_STAGE_FRAME = 1 };

// The frame's object move. When it cost the player's last life (the player
// switched main_state to the continue), the prompt opens at once, before
// the rest of the frame reads its countdown.
int32_t move_play_objects() {
  stage_context* ctx = wa_stage();
  const int32_t before = ctx->main_state;
  const int32_t res = move_objects();
  if (before != MAIN_CONTINUE && ctx->main_state == MAIN_CONTINUE) continue_open();
  return res;
}

bool view_inside(const box4& a) {
  const stage_context* ctx = wa_stage();
  int32_t left = fixed_to_px(ctx->camera_x), top = fixed_to_px(ctx->camera_y);
  int32_t right = left + VIEW_PX - 1, bottom = top + VIEW_PX - 1;
  return a.x1 <= left && right <= a.x2 && a.y1 <= top && bottom <= a.y2;
}

// The camera scrolls on into the next section; it begins once the whole
// view lies inside its area.
void section_scroll() {
  stage_context* ctx = wa_stage();
  object_work* ow = wa_objects();
  video_regs* v = wa_video();

  ctx->slide = slide_opening(ctx->slide);
  v->grp_scroll[2].x = VIEW_PX;
  move_play_objects();

  const section_bounds_entry* bounds = stage_section_bounds(ctx->stage);
  const section_spawn_table* spawn = stage_spawn_tables(ctx->stage);
  int32_t next = ctx->section + 1;
  if (bounds && spawn && next >= 2 && next <= SECTIONS_PER_STAGE && view_inside(bounds[next - 1].camera)) {
    ctx->section = next;
    ctx->sub_state = SUB_PLAY;
    ctx->spawn_table[0] = spawn[2 * (next - 1)];
    ctx->spawn_table[1] = spawn[2 * (next - 1) + 1];
    ctx->section_bounds = bounds[next - 1].camera;
    ctx->spawn_area = bounds[next - 1].placement;
    v->grp_scroll[2].x = 0;
    reset_time_limit();
    ow->player.invincible = INVINCIBLE_START;
  }
  check_item_pickup();
}

void stage_clear_frame() {
  stage_context* ctx = wa_stage();
  video_regs* v = wa_video();
  v->grp_scroll[2] = {VIEW_PX, 0};
  move_play_objects();
  if (ctx->timer >= STAGE_CLEAR_FRAMES) {
    if (ctx->slide >= SLIDE_CLOSED) {
      ctx->result = RESULT_STAGE_CLEAR;
    } else {
      ctx->slide = slide_closing(ctx->slide);
      slide_page0();
    }
  }
  ctx->timer += 1;
  check_item_pickup();
}

// The stage music and the stage palette.
void start_stage_music_and_palette(int32_t stage) {
  stage_context* ctx = wa_stage();
  if (stage < 1 || stage > STAGE_COUNT) {
    core_log("exec_stage_main : stage_noが不正です。stage_no = %d\n", stage);
    return;
  }
  if (!wa_settings()->no_sound) sound_play_bgm(wa_sound()->bgm_index[BGM_MAIN]);
  stack_transfer_pal(ctx->pal_slot, ctx->pal_stage, 0, 1);
}

// The cut-in picture slides left by 16 on row 0; true once its x has come
// down to `x`.
bool cut_in_slid_left_to(scroll_pos& s, int32_t x) {
  s.x = static_cast<uint16_t>(s.x - 16);
  s.y = 0;
  return s.x <= x;
}

}  // namespace

int32_t exec_stage_main(int32_t stage) {
  stage_context* ctx = wa_stage();
  object_work* ow = wa_objects();
  score_status* sc = wa_score();

  stage_init(stage);
  start_stage_extras(stage);
  start_stage_music_and_palette(stage);

  do {
    ow->sprite_cursor = 0;
    switch (ctx->main_state) {
      case MAIN_SHOP: {
        int32_t step = ctx->step;
        shop_step(step);
        draw_shop(step);
        break;
      }
      case MAIN_CONTINUE:
        exec_continue();
        draw_continue();
        build_frame_sprites();
        continue_after_sprites();
        break;
      case MAIN_GAME_OVER:
        game_over_fade_step();
        build_frame_sprites();
        game_over_after_sprites();
        break;
      case MAIN_BOMB:
        bomb_cut_in();
        build_frame_sprites();
        break;
      default:
        stage_frame();
        build_frame_sprites();
        break;
    }
    end_frame();
    if (ow->slow_flag)
      for (int i = 0; i < SLOW_EXTRA_FRAMES; ++i) end_frame_no_input();
    if (ow->hitstop_flag) {
      for (int i = 0; i < HITSTOP_EXTRA_FRAMES; ++i) end_frame_no_input();
      ow->hitstop_flag = 0;
    }
    write_score_log_frame_row();
    ow->stage_count += 1;
    sc->frame_count += 1;
  } while (ctx->result == RESULT_RUNNING && sc->quit == 0);

  sound_stop_all_bgm();
  return 0;
}

int32_t stage_frame() {
  stage_context* ctx = wa_stage();
  object_work* ow = wa_objects();
  score_status* sc = wa_score();
  const input_state* in = wa_input();

  if (in->both_edge && ctx->main_state == MAIN_PLAY && ctx->sub_state == SUB_PLAY &&
      sc->bomb_charge == BOMB_CHARGE_FULL) {
    ctx->step = CUT_IN_DROP;
    ctx->timer = 0;
    ctx->main_state = MAIN_BOMB;
    sc->bomb_charge = 0;
    sound_play_se(SE_BOMB);
  }
  if (ctx->sub_state == SUB_PLAY) section_clear_check();
  clear_hit_grids();

  int32_t res = 0;
  switch (ctx->sub_state) {
    case SUB_SECTION_CLEAR: section_scroll(); return 0;
    case SUB_STAGE_CLEAR: stage_clear_frame(); return 0;
    case SUB_PAUSE: res = pause_menu(); break;
    default:
      ctx->slide = slide_opening(ctx->slide);
      res = move_play_objects();
      check_collisions();
      if (in->pause_edge) {
        ctx->sub_state = SUB_PAUSE;
        ow->pause_choice = 0;
      }
      break;
  }
  if (res != 0)
    core_log_once(LOG_ONCE_STAGE_FRAME, "ステージの1フレーム分の移動処理でエラーが発生しました。res = %d\n", res);
  return 0;
}

void section_clear_check() {
  stage_context* ctx = wa_stage();
  object_work* ow = wa_objects();
  if (pool_in_use(ow->enemy_pool) != 0 || ctx->spawn_table[0].remaining != 0 || ctx->spawn_table[1].remaining != 0)
    return;

  ow->slow_flag = 0;
  const int32_t* kinds = stage_section_kinds(ctx->stage);
  const section_bounds_entry* bounds = stage_section_bounds(ctx->stage);
  bool known = kinds && bounds && ctx->section >= 1 && ctx->section <= SECTIONS_PER_STAGE;
  // Without a stage table there is no next section: the stage ends here.
  if (!known || kinds[ctx->section - 1] == SECTION_KIND_BOSS) {
    ctx->sub_state = SUB_STAGE_CLEAR;
    ctx->timer = 0;
    section_clear_score();
    sound_play_se(SE_STAGE_CLEAR);
  } else {
    ctx->sub_state = SUB_SECTION_CLEAR;
    ctx->section_bounds = bounds[ctx->section - 1].clear;
    section_clear_score();
    if (ctx->section_hook) ctx->section_hook(ctx->section + 1);
    sound_play_se(SE_SECTION_CLEAR);
    int32_t column = BGM_SEC0 + ctx->section + 1;
    if (column < BGM_COLUMNS && resource_settings.bgm_file[ctx->stage][column]) {
      sound_stop_all_bgm();
      sound_play_bgm(wa_sound()->bgm_index[column]);
    }
  }
  score_status* sc = wa_score();
  if (wa_settings()->game_level <= GAME_LEVEL_NOVICE && sc->hp < HP_FULL) sc->hp += 1;
  ow->shop_used = 0;
}

int32_t bomb_cut_in() {
  stage_context* ctx = wa_stage();
  scroll_pos& s = wa_video()->grp_scroll[1];
  switch (ctx->step) {
    case CUT_IN_DROP:
      s.x = 0;
      s.y = static_cast<uint16_t>(s.y + 8);
      if (s.y >= 512) {
        ctx->step = CUT_IN_SLIDE_IN;
        s = {1024, 0};
      }
      break;
    case CUT_IN_SLIDE_IN:
      if (cut_in_slid_left_to(s, 768)) {
        ctx->step = CUT_IN_HOLD;
        s = {768, 0};
      }
      break;
    case CUT_IN_HOLD:
      s = {768, 0};
      ctx->timer += 1;
      if (ctx->timer >= CUT_IN_HOLD_FRAMES) {
        ctx->step = CUT_IN_SLIDE_OUT;
        ctx->timer = 0;
      }
      break;
    case CUT_IN_SLIDE_OUT:
      if (cut_in_slid_left_to(s, 512)) {
        ctx->step = CUT_IN_DROP;
        ctx->timer = 0;
        s = {0, 0};
        ctx->main_state = MAIN_PLAY;
        appear_subeweapon(SUBWEAPON_BOMB, ctx->camera_x + px_to_fixed(VIEW_PX / 2),
                          ctx->camera_y + px_to_fixed(VIEW_PX / 2), 0, 0);
      }
      break;
    default: break;
  }
  return 0;
}
