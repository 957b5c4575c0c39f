// Pieces shared by the ordinary enemy types: table rows, the physics and
// map steps, the off-screen fall, the shot test, bullets and the draws.
#include "core/enemy/enemy_type_common.h"

#include <algorithm>

#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/motion.h"
#include "core/base/sprite_table.h"
#include "core/enemy/enemy.h"
#include "core/enemy/enemy_bullet.h"
#include "records/units.h"

namespace enemy_types {

int32_t level() { return enemy_level_index(); }
int32_t stage() { return enemy_stage_index(); }
// Stage 3 with param 1 reads row 2 + 6 = 8. A param below 0 reads the first six rows, and a param
// above 1 reads the second six.
int32_t stage_row_index(int32_t param) { return stage() - 1 + 6 * std::clamp(param, 0, 1); }

// An out-of-range type reads the first or last column.
int32_t fire_mask(int32_t type) { return enemy_fire_mask_table[level()][std::clamp(type, 0, ENEMY_TYPE_COUNT - 1)]; }

void move_step(motion& m) {
  motion_step(m);
  stop_at_fall_limit(m);
}

void physics_step(motion& m, int32_t g) {
  m.ay = g;
  move_step(m);
}

void map_move(enemy* e, int32_t flag) { object_map_move(e->base, flag); }

// Runs last, so prev holds this frame's final position for the next frame.
void finish(enemy* e) {
  e->base.prev = e->base.cur;
  e->base.frames += 1;
}

void move_and_finish(enemy* e, int32_t g) {
  physics_step(e->base.cur, g);
  map_move(e, 0);
  finish(e);
}

void register_enemy(enemy* e) { grid_entry_enemy(&e->base); }

void random_turn(enemy* e) {
  // Acts only when frames is a multiple of 128 (0, 128, 256...), and the low bit of one draw picks
  // the side.
  if ((e->base.frames & 127) != 0) return;
  const bool right = (rand_next() & 1) != 0;
  e->base.cur.vx = right ? TURN_WALK_SPEED : -TURN_WALK_SPEED;
  e->base.facing = right ? FACING_RIGHT : FACING_LEFT;
}

namespace {

// The off-screen fall of one frame.
void fall_out_of_view(enemy* e) {
  motion& m = e->base.cur;
  // The position moves directly rather than through the velocity. vy is then set to the fall
  // speed, or to 0 once the fall limit stops it.
  m.y += OFFSCREEN_FALL_SPEED;
  const bool stopped = stop_at_fall_limit(m);
  m.py = fixed_to_px(m.y);
  m.vx = 0;
  m.vy = stopped ? 0 : OFFSCREEN_FALL_SPEED;
  map_move(e, 0);
  finish(e);
}

}  // namespace

bool offscreen_fall(enemy* e) {
  if (!e->base.offscreen) return false;
  // Once standing, the enemy waits, and it is still registered each frame.
  if (e->base.map_hit.floor == 0) fall_out_of_view(e);
  register_enemy(e);
  return true;
}

void shot_test(enemy* e, int32_t type, int32_t rule) {
  // Example: with mask 0x3F the draw is 0 to 63, so SHOT_ZERO fires on 1 draw in 64 and
  // SHOT_BELOW_3 on 3 in 64. A mask of 0x1 with SHOT_BELOW_3 fires on every call.
  const int32_t r = rand_next() & fire_mask(type);
  if (rule == SHOT_ZERO ? r == 0 : r < 3) enemy_schedule_shot(e, 0, 0);
}

void hover_end(enemy* e, int32_t type) {
  map_move(e, 0);
  finish(e);
  if (!e->base.offscreen) shot_test(e, type, SHOT_BELOW_3);
  register_enemy(e);
}

enemy_bullet* fire_bullet(const enemy* e, int32_t kind, int32_t vx, int32_t vy) {
  return appear_enemy_bullet(kind, e->base.cur.x, e->base.cur.y, vx, vy);
}

bool draw_begin(const enemy* e, int32_t n, int32_t pal, draw_ctx* c) {
  c->s = sprite_take(n);
  if (c->s == nullptr) return false;
  const screen_pos p = screen_of(e->base.cur);
  c->sx = p.sx;
  c->sy = p.sy;
  c->pal = e->damaged ? ENEMY_FLASH_BLOCK : pal;
  return true;
}

void draw_put(draw_ctx* c, int32_t dx, int32_t dy, int32_t pattern, int32_t mirror_x, int32_t flip_y) {
  // Each call uses the next entry of the block, so a caller must put no more sprites than
  // draw_begin took.
  sprite_put_corner(c->s++, c->sx + dx, c->sy + dy, pattern, c->pal, mirror_x, flip_y);
}

void draw_quad(const enemy* e, int32_t pal, int32_t first) {
  draw_ctx c;
  if (!draw_begin(e, 4, pal, &c)) return;
  const bool as_given = facing_left(e);
  // Facing left, the columns sit at -16 and 0 unmirrored. Otherwise they swap and mirror, which
  // flips the picture about the enemy's x.
  const int32_t left = as_given ? -16 : 0;
  const int32_t right = as_given ? 0 : -16;
  const int32_t m = as_given ? 0 : 1;
  draw_put(&c, left, -16, first, m, 0);
  draw_put(&c, right, -16, first + 1, m, 0);
  draw_put(&c, left, 0, first + 2, m, 0);
  draw_put(&c, right, 0, first + 3, m, 0);
}

void draw_quad_walk(const enemy* e, int32_t pal, int32_t first) {
  // Frames 0 to 15 draw first, frames 16 to 31 draw first + 4, and so on.
  draw_quad(e, pal, first + 4 * ((e->base.frames >> 4) & 1));
}

void draw_round(const enemy* e, int32_t pal, int32_t first) {
  draw_ctx c;
  if (!draw_begin(e, 9, pal, &c)) return;
  // k flips every 4 frames, which swaps the bottom corners between first + 4 and first + 6.
  const int32_t k = (e->base.frames >> 2) & 1;
  draw_put(&c, -24, -24, first, 0, 0);
  draw_put(&c, -8, -24, first + 1, 0, 0);
  draw_put(&c, 8, -24, first, 1, 0);
  draw_put(&c, -24, -8, first + 2, 0, 0);
  draw_put(&c, -8, -8, first + 3, 0, 0);
  draw_put(&c, 8, -8, first + 2, 1, 0);
  draw_put(&c, -24, 8, first + 4 + 2 * k, 0, 0);
  draw_put(&c, -8, 8, first + 5, 0, 0);
  draw_put(&c, 8, 8, first + 4 + 2 * k, 1, 0);
}

}  // namespace enemy_types
