// The first of the two groups the ordinary enemy types were designed in:
// types 1, 2, 7, 8, 12 and 13, the hoppers, the chaser, the flyer that comes
// from behind, the floor dropper and the circling turret. The second group
// (types 3 to 6, 9 to 11 and 14 to 16: the walkers, the charger, the
// follower, the turret and the flyers) is in enemy_types_group2.cpp; both
// share only enemy_type_common. A new type goes beside the type it is built
// from, with its row in the file's rows of the routines table.
#include <iterator>

#include "core/base/motion.h"
#include "core/base/picture_layout.h"
#include "core/enemy/enemy.h"
#include "core/enemy/enemy_bullet.h"
#include "core/enemy/enemy_type_common.h"
#include "core/enemy/enemy_types.h"
#include "records/units.h"

using namespace enemy_types;
// The first pattern of each picture, by stage.
using picture_layout::hopper_patterns, picture_layout::type7_patterns, picture_layout::type8_patterns,
    picture_layout::type12_patterns, picture_layout::type13_patterns;

namespace {

// Speeds in 8.8 a frame; gravities in 8.8 a frame a frame (besides
// ENEMY_GRAVITY, enemy_type_common.h).
enum : int32_t {
  HOP_SPEED = 2 * PIXEL,  // upwards, whenever a hopper stands
  HOPPER_WALK_SPEED = PIXEL / 2,
  WANDER_SPEED = PIXEL,           // the chaser's while the player is far
  CHASE_SPEED = 5 * PIXEL / 4,    // plus the first work word
  CHASER_JUMP_SPEED = 5 * PIXEL,  // upwards
  JUMPER_GRAVITY = 3 * PIXEL / 16,
  JUMPER_JUMP_SPEED = 6 * PIXEL,  // upwards, and up to a pixel more at random
};
// The chaser's two lobs forward, 8.8 a frame (fire_fan).
const int32_t CHASER_LOBS[2][2] = {{666, -504}, {540, -720}};

// The end of the updates of types 7, 8 and 12: the shot test (rule zero),
// finish, register.
void shot_end(enemy* e, int32_t type) {
  shot_test(e, type, SHOT_ZERO);
  finish_and_register(e);
}

// Types 1 and 2: a hop whenever landed, and every 64 frames a stop or, one
// time in four, a slow walk.
void hopper_update(enemy* e, bool shoots) {
  if (offscreen_fall(e)) return;
  motion& m = e->base.cur;
  if (landed(e)) m.vy = -HOP_SPEED;
  if ((e->base.frames & 63) == 0) {
    m.vx = 0;
    const int32_t r = rand_next();
    if ((r & 255) < 64) m.vx = (r & 1) ? HOPPER_WALK_SPEED : -HOPPER_WALK_SPEED;
  }
  physics_step(m, ENEMY_GRAVITY);
  map_move(e, 0);
  if (shoots) shot_test(e, ENEMY_SHOOTING_HOPPER, SHOT_ZERO);
  finish_and_register(e);
}

void hopper_draw(enemy* e, int32_t pal) {
  draw_ctx c;
  if (!draw_begin(e, 2, pal, &c)) return;
  const int32_t p = hopper_patterns[stage() - 1] + 2 * ((e->base.frames >> 4) & 1);
  draw_put(&c, -8, -16, p, 0, 0);
  draw_put(&c, -8, 0, p + 1, 0, 0);
}

int32_t enemy_type1_update(void* self) {
  hopper_update(as_enemy(self), false);
  return 0;
}

int32_t enemy_type2_update(void* self) {
  hopper_update(as_enemy(self), true);
  return 0;
}

void enemy_type1_draw(void* self) { hopper_draw(as_enemy(self), 12); }
void enemy_type2_draw(void* self) { hopper_draw(as_enemy(self), 13); }

void enemy_type2_fire(enemy* e) {
  const int32_t r1 = rand_next();
  const int32_t r2 = rand_next();
  const int32_t s = (r1 & 31) + (r2 & 15);
  const int32_t a = player_base().cur.px - e->base.cur.px <= 0 ? s + 255 : -s;
  const int32_t angles[3] = {a, a + 64, a - 64};
  for (int32_t angle : angles) {
    const int32_t w = angle_wrap(angle);
    const int32_t c = cos_table[w];
    const int32_t t = sin_table[w];
    fire_bullet(e, BULLET_ROUND, c + (c >> 1), t + (t >> 1));
  }
}

// Type 7: wanders while the player is far, otherwise runs at it every 32
// frames, jumping up to it or dropping through floors down to it.
int32_t enemy_type7_update(void* self) {
  enemy* e = as_enemy(self);
  if (offscreen_fall(e)) return 0;
  motion& m = e->base.cur;
  const object_base& pl = player_base();
  if (iabs(pl.cur.x - m.x) >= px_to_fixed(200) || iabs(pl.cur.y - m.y) >= px_to_fixed(200)) {
    if ((e->base.frames & 63) == 0) {
      switch (rand_next() & 3) {
        case 0:
          e->base.facing = FACING_LEFT;
          m.vx = -WANDER_SPEED;
          break;
        case 1:
          e->base.facing = FACING_LEFT;
          m.vx = 0;
          break;
        case 2:
          e->base.facing = FACING_RIGHT;
          m.vx = 0;
          break;
        default:
          e->base.facing = FACING_RIGHT;
          m.vx = WANDER_SPEED;
          break;
      }
    }
    physics_step(m, ENEMY_GRAVITY);
    map_move(e, 0);
  } else {
    if ((e->base.frames & 31) == 0) {
      const int32_t s = CHASE_SPEED + e->work[0];
      if (m.x - pl.cur.x <= 0) {
        m.vx = s;
        e->base.facing = FACING_RIGHT;
      } else {
        m.vx = -s;
        e->base.facing = FACING_LEFT;
      }
      const int32_t d = m.y - pl.cur.y;
      if (d > px_to_fixed(16) && landed(e)) {
        m.vy = -CHASER_JUMP_SPEED;
        e->base.alive = ENEMY_ACTIVE;
      } else if (d >= -px_to_fixed(16)) {
        e->base.alive = ENEMY_ACTIVE;
      } else {
        e->base.alive = ENEMY_DROPPING;
      }
    }
    physics_step(m, ENEMY_GRAVITY);
    map_move_dropping(e);
  }
  shot_end(e, ENEMY_CHASER);
  return 0;
}

void enemy_type7_draw(void* self) {
  enemy* e = as_enemy(self);
  draw_ctx c;
  if (!draw_begin(e, 6, 12, &c)) return;
  const int32_t p = type7_patterns[stage_row_index(e->param)] + ((e->base.frames & 16) ? 6 : 0);
  const bool left = facing_left(e);
  const int32_t even_x = left ? -16 : 0;
  const int32_t odd_x = left ? 0 : -16;
  const int32_t mirror = left ? 0 : 1;
  for (int32_t row = 0; row < 3; ++row) {
    draw_put(&c, even_x, -24 + 16 * row, p + 2 * row, mirror, 0);
    draw_put(&c, odd_x, -24 + 16 * row, p + 2 * row + 1, mirror, 0);
  }
}

void enemy_type7_fire(enemy* e) { fire_fan(e, BULLET_LOB, CHASER_LOBS); }

// Type 8: flies straight at the player, creeping while the player looks at it.
int32_t enemy_type8_update(void* self) {
  enemy* e = as_enemy(self);
  motion& m = e->base.cur;
  if (e->base.offscreen) {
    motion_stop(m);
    recompute_pixels(m);
    finish(e);
    register_enemy(e);
    return 0;
  }
  const object_base& pl = player_base();
  const int32_t c = e->work[0];
  const int32_t dx = m.x - pl.cur.x;
  const int32_t dy = m.y - pl.cur.y;
  if (dx < 0) m.vx = c;
  if (dx > 0) m.vx = -c;
  if (dy < 0) m.vy = c;
  if (dy > 0) m.vy = -c;
  if (iabs(dx) < px_to_fixed(4)) m.vx = 0;
  if (iabs(dy) < px_to_fixed(4)) m.vy = 0;
  e->base.facing = dx <= 0 ? FACING_RIGHT : FACING_LEFT;
  if (pl.facing != e->base.facing) m.vx >>= 2;
  move_step(m);
  shot_end(e, ENEMY_STALKER);
  return 0;
}

void enemy_type8_draw(void* self) { draw_quad_walk(as_enemy(self), 14, type8_patterns[stage() - 1]); }

void enemy_type8_fire(enemy* e) {
  const object_base& pl = player_base();
  fire_bullet(e, BULLET_BURST, -((e->base.cur.x - pl.cur.x) >> 7), -((e->base.cur.y - pl.cur.y) >> 7));
}

// Type 12: turns every 128 frames, every 64 frames on the ground jumps high
// or drops through the floor.
int32_t enemy_type12_update(void* self) {
  enemy* e = as_enemy(self);
  if (offscreen_fall(e)) return 0;
  motion& m = e->base.cur;
  random_turn(e);
  if ((e->base.frames & 63) == 0 && landed(e)) {
    const int32_t r = rand_next();
    e->base.alive = ENEMY_ACTIVE;
    if ((r & 3) == 0) m.vy = -JUMPER_JUMP_SPEED - (rand_next() & (PIXEL - 1));
    if ((r & 3) == 1) e->base.alive = ENEMY_DROPPING;
  }
  physics_step(m, JUMPER_GRAVITY);
  map_move_dropping(e);
  shot_end(e, ENEMY_JUMPER);
  return 0;
}

void enemy_type12_draw(void* self) { draw_quad_walk(as_enemy(self), 14, type12_patterns[stage() - 1]); }

void enemy_type12_fire(enemy* e) {
  for (int32_t k = 0; k < 8; ++k) {
    const int32_t a = angle_wrap(e->base.frames + ANGLE_STEPS / 8 * k);
    fire_bullet(e, BULLET_ROUND, 2 * cos_table[a], 2 * sin_table[a]);
  }
  if (is_hard()) fire_fan(e, BULLET_LOB_LIGHT, LIGHT_LOB_FAN);
}

// Type 13: circles in place, shooting homing bullets in four directions.
int32_t enemy_type13_update(void* self) {
  enemy* e = as_enemy(self);
  motion& m = e->base.cur;
  const int32_t a = (e->base.frames & 31) * 16;
  m.ax = m.ay = 0;
  m.vx = cos_table[a];
  m.vy = sin_table[a];
  move_step(m);
  hover_end(e, ENEMY_CIRCLER);
  return 0;
}

void enemy_type13_draw(void* self) {
  enemy* e = as_enemy(self);
  draw_round(e, 11, type13_patterns[stage() - 1]);
}

void enemy_type13_fire(enemy* e) {
  for (int32_t a = 0; a < ANGLE_STEPS; a += ANGLE_STEPS / 4) fire_bullet(e, BULLET_HOMING, cos_table[a], sin_table[a]);
}

// This group's rows of the routines table.
const enemy_type_row rows[] = {
    {ENEMY_HOPPER, {enemy_type1_update, enemy_type1_draw, nullptr}},
    {ENEMY_SHOOTING_HOPPER, {enemy_type2_update, enemy_type2_draw, enemy_type2_fire}},
    {ENEMY_CHASER, {enemy_type7_update, enemy_type7_draw, enemy_type7_fire}},
    {ENEMY_STALKER, {enemy_type8_update, enemy_type8_draw, enemy_type8_fire}},
    {ENEMY_JUMPER, {enemy_type12_update, enemy_type12_draw, enemy_type12_fire}},
    {ENEMY_CIRCLER, {enemy_type13_update, enemy_type13_draw, enemy_type13_fire}},
};

}  // namespace

const enemy_type_group enemy_types_group1 = {rows, std::size(rows)};
