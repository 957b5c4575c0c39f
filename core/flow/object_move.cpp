#include "core/flow/object_move.h"

#include "core/base/digits.h"
#include "core/base/pools.h"
#include "core/base/scroll_steps.h"
#include "core/base/sprite_table.h"
#include "core/base/stage_tables.h"
#include "core/enemy/enemy.h"
#include "host/mapstore.h"

namespace {

// The camera's focus follows its target by 10 pixels a frame.
enum { FOCUS_STEP = 10 * 256 };
// The time limit loses one every 30 frames.
enum { TIME_TICK_FRAMES = 30 };
// The marker's palette blocks: an enemy within 128 pixels beyond the view's
// edge, one farther away, one inside the view.
enum { PAL_MARKER_NEAR = 7, PAL_MARKER_FAR = 6, PAL_MARKER_INSIDE = 2 };
// Its patterns, relative to sprite_base: at a corner, at the left or right
// edge, at the top or bottom edge; an enemy inside the view.
enum { PAT_MARKER_CORNER = 2, PAT_MARKER_SIDE = 3, PAT_MARKER_EDGE = 4, PAT_MARKER_INSIDE = 37 };

// At most one enemy of the group per frame.
void spawn_group(int32_t g) {
  stage_context* ctx = wa_stage();
  object_work* ow = wa_objects();
  section_spawn_table& t = ctx->spawn_table[g];
  if (t.remaining <= 0 || ow->group_alive[g] >= t.max_alive) return;

  int32_t rows[24];
  int32_t n = 0;
  for (int32_t r = 0; r < 24; ++r)
    if (t.rows[r][2] > 0) rows[n++] = r;
  if (n == 0) return;  // a to-come value that the rows do not back

  int32_t* row = t.rows[rows[rand_next() % n]];
  int32_t type = row[0], param = row[1];
  row[2] -= 1;
  t.remaining -= 1;

  int32_t slot = pool_pop_slot(ow->enemy_pool);
  if (slot >= 0) appear_enemy(slot, type, param, g);
}

template <typename T>
void update_list(T* r) {
  while (r) {
    if (r->base.update) r->base.update(r);
    r = r->next;
  }
}

void keep_in_section(enemy* e) {
  const section_bounds_entry* b = stage_section_bounds(wa_stage()->stage);
  int32_t section = wa_stage()->section;
  if (!b || section < 1 || section > SECTIONS_PER_STAGE) return;
  const box4& a = b[section - 1].camera;
  motion& m = e->base.cur;
  if (m.py < a.y1) {
    m.py = a.y1;
    m.y = a.y1 * 256;
  }
  if (m.px < a.x1) {
    m.px = a.x1;
    m.x = a.x1 * 256;
  } else if (m.px > a.x2) {
    m.px = a.x2;
    m.x = a.x2 * 256;
  }
}

void update_enemies() {
  enemy* e = wa_objects()->enemy_pool.head;
  while (e) {
    e->damaged = 0;
    if (e->base.update) e->base.update(e);
    enemy_shot_countdown(e);
    keep_in_section(e);
    e = e->next;
  }
}

void tick_time_limit() {
  stage_context* ctx = wa_stage();
  ctx->time_tick += 1;
  if (ctx->sub_state == SUB_PLAY && ctx->time_tick >= TIME_TICK_FRAMES) {
    digits_dec(wa_objects()->timelimit, 0);
    ctx->time_tick = 0;
  }
}

void decay_combo() {
  object_work* ow = wa_objects();
  if (ow->combo_lv <= 0 || wa_stage()->sub_state != SUB_PLAY) return;
  int32_t level = wa_settings()->game_level;
  ow->combo_timer -= level == GAME_LEVEL_EASY ? 1 : 2;
  if (ow->combo_timer >= 0) return;
  ow->combo_timer = 0;
  if (level == GAME_LEVEL_EASY)
    ow->combo_lv -= 1;
  else if (level == GAME_LEVEL_HARD)
    ow->combo_lv = 0;
  else
    ow->combo_lv -= 2;
  if (ow->combo_lv < 0) ow->combo_lv = 0;
  if (ow->combo_lv > 0) ow->combo_timer = COMBO_TIME;
}

}  // namespace

int32_t move_objects() {
  stage_context* ctx = wa_stage();
  object_work* ow = wa_objects();

  if (ctx->move_hook) ctx->move_hook();
  spawn_group(0);
  spawn_group(1);

  if (ow->player.base.alive && ow->player.base.update) ow->player.base.update(&ow->player);
  if (ow->blade.base.alive && ow->blade.base.update) ow->blade.base.update(&ow->blade);
  if (ow->ring.base.alive && ow->ring.base.update) ow->ring.base.update(&ow->ring);
  update_list(ow->subweapon_pool.head);
  update_enemies();
  update_list(ow->bullet_pool.head);
  update_list(ow->explosion_pool.head);
  update_list(ow->item_pool.head);
  update_list(ow->effect_pool.head);

  slide_page0();

  update_camera();
  if (ctx->frame_hook) ctx->frame_hook();
  tick_time_limit();
  decay_combo();
  return 0;
}

void update_camera() {
  stage_context* ctx = wa_stage();
  const player_record& p = wa_objects()->player;
  if (!p.base.alive) return;

  ctx->prev_camera_x = ctx->camera_x;
  ctx->prev_camera_y = ctx->camera_y;
  int32_t dx = p.base.cur.x - ctx->camera_x;
  int32_t dy = p.base.cur.y - ctx->camera_y;
  ctx->player_screen_x = dx;
  ctx->player_screen_y = dy;

  ctx->focus_x = step_towards(ctx->focus_x, ctx->focus_target_x, FOCUS_STEP);
  ctx->focus_y = step_towards(ctx->focus_y, ctx->focus_target_y, FOCUS_STEP);
  ctx->camera_x -= (ctx->focus_x - dx) >> 4;
  ctx->camera_y -= (ctx->focus_y - dy) >> 4;

  const box4& b = ctx->section_bounds;
  if (ctx->camera_x < b.x1 * 256) ctx->camera_x = b.x1 * 256;
  if (ctx->camera_y < b.y1 * 256) ctx->camera_y = b.y1 * 256;
  if (ctx->camera_x > (b.x2 - 255) * 256) ctx->camera_x = (b.x2 - 255) * 256;
  if (ctx->camera_y > (b.y2 - 255) * 256) ctx->camera_y = (b.y2 - 255) * 256;

  ctx->player_screen_x = p.base.cur.x - ctx->camera_x;
  ctx->player_screen_y = p.base.cur.y - ctx->camera_y;
  refresh_bgmap();

  video_regs* v = wa_video();
  v->bg_scroll[0].x = 0;
  v->bg_scroll[0].y = 0;
  v->bg_scroll[1].x = static_cast<uint16_t>((ctx->camera_x >> 8) & 0x1FF);
  v->bg_scroll[1].y = static_cast<uint16_t>((ctx->camera_y >> 8) & 0x1FF);
}

void draw_offscreen_marker(enemy* e) {
  if (!e) return;
  const stage_context* ctx = wa_stage();
  sprite_entry* s = sprite_take(1);
  if (!s) return;
  const screen_pos p = screen_of(e->base.cur);
  const int32_t sx = p.sx, sy = p.sy;
  bool top = sy < 24, bottom = sy >= 232;
  int32_t x, y, pat, pal, mirror = 0, flip = bottom ? 1 : 0;
  bool near_y = top ? sy > -128 : (bottom ? sy < 384 : true);
  if (sx < 8 || sx >= 248) {
    bool left = sx < 8;
    mirror = left ? 1 : 0;
    x = left ? 16 : 255;
    bool near_x = left ? sx > -128 : sx < 384;
    pat = (top || bottom) ? PAT_MARKER_CORNER : PAT_MARKER_SIDE;
    y = top ? 32 : (bottom ? 239 : sy + 8);
    pal = near_x && near_y ? PAL_MARKER_NEAR : PAL_MARKER_FAR;
  } else if (top || bottom) {
    x = sx + 8;
    y = top ? 32 : 239;
    pat = PAT_MARKER_EDGE;
    pal = near_y ? PAL_MARKER_NEAR : PAL_MARKER_FAR;
  } else {
    x = sx + 8;
    y = sy + 8;
    pat = PAT_MARKER_INSIDE;
    pal = PAL_MARKER_INSIDE;
  }
  sprite_put(s, x, y, ctx->sprite_base + pat, pal, mirror, flip);
}
