// The second of the two groups the ordinary enemy types were designed in:
// types 3, 4, 5, 6, 9, 10, 11, 14, 15 and 16, the walkers, the charger, the
// follower, the turret and the flyers. The first group (types 1, 2, 7, 8,
// 12 and 13: the hoppers, the chaser, the flyer that comes from behind, the
// floor dropper and the circling turret) is in enemy_types_group1.cpp; both
// share only enemy_type_common. A new type goes beside the type it is built
// from, with its row in the file's rows of the routines table.
#include <iterator>

#include "core/base/map_collision.h"
#include "core/base/picture_layout.h"
#include "core/enemy/enemy.h"
#include "core/enemy/enemy_bullet.h"
#include "core/enemy/enemy_type_common.h"
#include "core/enemy/enemy_types.h"
#include "core/fx/effect.h"
#include "records/units.h"

using namespace enemy_types;
// The first pattern of each picture, by stage.
using picture_layout::type3_patterns, picture_layout::type4_patterns, picture_layout::type6_patterns,
    picture_layout::type9_patterns, picture_layout::type10_patterns, picture_layout::type11_patterns,
    picture_layout::type14_patterns, picture_layout::type16_patterns;

namespace {

// Speeds in 8.8 a frame; gravities and the bobs' swings in 8.8 a frame a
// frame (besides ENEMY_GRAVITY, enemy_type_common.h).
enum : int32_t {
  TALL_WALKER_SPEED = 3 * PIXEL / 16,
  TALL_WALKER_HOP_SPEED = 3 * PIXEL,  // upwards
  TALL_WALKER_GRAVITY = 3 * PIXEL / 64,
  PATROLLER_SPEED = PIXEL,
  PATROLLER_BOB = PIXEL / 16,
  PATROLLER_HARD_BOB = PIXEL / 4,
  DRIFTER_SPEED = PIXEL,
  DRIFTER_BRAKE = PIXEL / 32,  // of the vertical speed, each frame
  CHARGER_WALK_SPEED = PIXEL / 2,
  CHARGER_DASH_SPEED = 16 * PIXEL,
  CHARGER_STOP_SPEED = PIXEL / 2,  // the dash ends once below it
  CROSS_FLYER_SPEED = 2 * PIXEL,
  CROSS_FLYER_HARD_SPEED = 4 * PIXEL,
  FOLLOWER_SPEED = 3 * PIXEL,       // less up to a pixel at random
  FOLLOWER_JUMP_SPEED = 6 * PIXEL,  // upwards, and up to a pixel more at random
  FOLLOWER_GRAVITY = 3 * PIXEL / 16,
  BOBBER_SPEED = PIXEL / 2,
  BOBBER_BOB = PIXEL / 16,
  TURRET_GRAVITY = 3 * PIXEL / 2,
  // The straight shots.
  PATROLLER_SHOT_SPEED = 5 * PIXEL / 2,
  SHOT_SPEED = 4 * PIXEL,  // the drifter's, the charger's and the cross flyer's
};
// The tall walker's three heavy lobs forward, 8.8 a frame (fire_fan).
const int32_t HEAVY_LOB_FAN[3][2] = {{494, -520}, {390, -1312}, {172, -1920}};

// Walks between the section's left and right bounds (pixels, less the margin).
void patrol(enemy* e, int32_t speed, int32_t margin) {
  const box4& b = wa_stage()->section_bounds;
  motion& m = e->base.cur;
  int32_t d = facing_sign(e) * speed;
  if (fixed_to_px(m.x + d) < b.x1 + margin) {
    e->base.facing = FACING_RIGHT;
    d = speed;
  }
  if (fixed_to_px(m.x + d) > b.x2 - margin) {
    e->base.facing = FACING_LEFT;
    d = -speed;
  }
  m.vx = m.ax + d;
}

// The end of a walker's update: physics step (gravity), map move (0),
// finish, shot test (rule zero), register.
void walk_end(enemy* e, int32_t gravity, int32_t type) {
  move_and_finish(e, gravity);
  shot_test(e, type, SHOT_ZERO);
  register_enemy(e);
}

// The bob of types 5 and 14 by (frames >> 4) & 3.
int32_t bob(const enemy* e, int32_t amount) {
  const int32_t phase = (e->base.frames >> 4) & 3;
  return (phase == 0 || phase == 3) ? amount : -amount;
}

// A fixed slow fall without moving sideways (charging, waiting): the
// velocity is set to (0, ENEMY_GRAVITY) every frame, so it never gathers
// speed.
void settle(enemy* e) {
  motion& m = e->base.cur;
  m.ax = 0;
  m.ay = ENEMY_GRAVITY;
  m.vx = 0;
  m.vy = ENEMY_GRAVITY;
  motion_move(m);
  stop_at_fall_limit(m);
  map_move(e, 0);
  finish(e);
}

// The attributes a walker can stand on: the solid ones and the floor that
// holds only from above (not its slow kind).
bool is_footing(int32_t attr) { return attr_is_solid(attr) || attr == ATTR_PASSABLE; }

// Type 10's shot and type 14's downward fan: the bullet faces where it flies.
enemy_bullet* fire_facing(enemy* e, int32_t kind, int32_t vx, int32_t vy, int32_t facing) {
  enemy_bullet* b = fire_bullet(e, kind, vx, vy);
  if (b) b->base.facing = facing;
  return b;
}

// Type 3: turns at random every 128 frames and walks slowly.
int32_t enemy_type3_update(void* self) {
  enemy* e = as_enemy(self);
  if (offscreen_fall(e)) return 0;
  random_turn(e);
  walk_end(e, ENEMY_GRAVITY, ENEMY_WALKER);
  return 0;
}

void enemy_type3_draw(void* self) {
  enemy* e = as_enemy(self);
  draw_quad_walk(e, 12, type3_patterns[stage_row_index(e->param)]);
}

void enemy_type3_fire(enemy* e) { fire_fan(e, BULLET_LOB_LIGHT, LIGHT_LOB_FAN); }

// Type 4: turns to the player every 128 frames, sometimes with a hop.
int32_t enemy_type4_update(void* self) {
  enemy* e = as_enemy(self);
  if (offscreen_fall(e)) return 0;
  motion& m = e->base.cur;
  if ((e->base.frames & 127) == 0) {
    if (player_base().cur.x - m.x < 0) {
      m.vx = -TALL_WALKER_SPEED;
      e->base.facing = FACING_LEFT;
    } else {
      m.vx = TALL_WALKER_SPEED;
      e->base.facing = FACING_RIGHT;
    }
    if ((rand_next() & 1) == 0 && landed(e)) m.vy = -TALL_WALKER_HOP_SPEED;
  }
  walk_end(e, TALL_WALKER_GRAVITY, ENEMY_TALL_WALKER);
  return 0;
}

void enemy_type4_draw(void* self) {
  enemy* e = as_enemy(self);
  draw_ctx c;
  if (!draw_begin(e, 8, 12, &c)) return;
  const int32_t p = type4_patterns[stage() - 1] + 8 * ((e->base.frames >> 4) & 1);
  const bool left = facing_left(e);
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t y = -32 + 16 * i;
    draw_put(&c, left ? -16 : 0, y, p + 2 * i, !left, 0);
    draw_put(&c, left ? 0 : -16, y, p + 2 * i + 1, !left, 0);
  }
}

void enemy_type4_fire(enemy* e) { fire_fan(e, BULLET_LOB_HEAVY, HEAVY_LOB_FAN); }

// Type 5: patrols the whole section width, bobbing.
int32_t enemy_type5_update(void* self) {
  enemy* e = as_enemy(self);
  motion& m = e->base.cur;
  m.ay = bob(e, is_hard() ? PATROLLER_HARD_BOB : PATROLLER_BOB);
  patrol(e, PATROLLER_SPEED, 0);
  m.vy += m.ay;
  motion_move(m);
  finish_and_register(e);
  shot_test(e, ENEMY_PATROLLER, SHOT_BELOW_3);
  return 0;
}

void enemy_type5_draw(void* self) {
  enemy* e = as_enemy(self);
  static const int32_t steps[4] = {0, 1, 2, 1};
  draw_quad(e, 12, wa_stage()->alt_sprite_base + picture_layout::type5_offset + 4 * steps[(e->base.frames >> 4) & 3]);
}

void enemy_type5_fire(enemy* e) { fire_bullet(e, BULLET_TALL, facing_sign(e) * PATROLLER_SHOT_SPEED, 0); }

// Type 6: drifts sideways between the bounds, bouncing off the top and bottom.
int32_t enemy_type6_update(void* self) {
  enemy* e = as_enemy(self);
  motion& m = e->base.cur;
  const box4& b = wa_stage()->section_bounds;
  const int32_t f = e->base.frames;
  if ((f & 63) == 0) {
    m.ay = (rand_next() & 15) + 1;
    const int32_t phase = (f >> 6) & 3;
    if (phase == 1 || phase == 2) m.ay = -m.ay;
    if (rand_next() & 1) turn_around(e);
  }
  if (m.vy >= DRIFTER_BRAKE) {
    m.vy -= DRIFTER_BRAKE;
  } else if (m.vy < 0) {
    m.vy += DRIFTER_BRAKE;
  }
  int32_t d = facing_sign(e) * DRIFTER_SPEED;
  if ((fixed_to_px(m.x + d) < b.x1 + 32 && e->base.facing == FACING_LEFT) ||
      (fixed_to_px(m.x + d) > b.x2 - 32 && e->base.facing == FACING_RIGHT)) {
    turn_around(e);
    d = -d;
  }
  m.vx = d;
  if (fixed_to_px(m.y + m.vy) < b.y1 + 32 || fixed_to_px(m.y + m.vy) > b.y2 - 32) m.vy = -m.vy;
  m.vy += m.ay;
  motion_move(m);
  finish(e);
  if (!e->base.offscreen) shot_test(e, ENEMY_DRIFTER, SHOT_BELOW_3);
  register_enemy(e);
  return 0;
}

void enemy_type6_draw(void* self) { draw_quad_walk(as_enemy(self), 12, type6_patterns[stage() - 1]); }

void enemy_type6_fire(enemy* e) { fire_bullet(e, BULLET_FLAME, facing_sign(e) * SHOT_SPEED, 0); }

// Type 9: walks along its floor, and when level with the player stands for
// a moment, then dashes with a tall bullet.
int32_t enemy_type9_update(void* self) {
  enemy* e = as_enemy(self);
  if (offscreen_fall(e)) return 0;
  motion& m = e->base.cur;
  object_base& b = e->base;
  if (b.alive == TYPE9_CHARGING) {
    settle(e);
    if (b.frames > 60) {
      b.frames = 0;
      b.alive = TYPE9_DASHING;
      m.vx = facing_sign(e) * CHARGER_DASH_SPEED;
      fire_bullet(e, BULLET_TALL, facing_sign(e) * SHOT_SPEED, 0);
    }
  } else if (b.alive == TYPE9_DASHING) {
    m.vx = (m.vx >> 2) + (m.vx >> 1);
    move_and_finish(e, ENEMY_GRAVITY);
    if (iabs(m.vx) < CHARGER_STOP_SPEED) {
      m.vx = 0;
      b.alive = ENEMY_ACTIVE;
    }
  } else {
    if (landed(e)) {
      const int32_t ahead = fixed_to_px(m.x + m.vx) + 4 * facing_sign(e);
      if (!is_footing(map_attr_clamped(ahead, m.py + b.map_box.y2 + 4))) turn_around(e);
    }
    const object_base& pl = player_base();
    if (m.py + b.map_box.y2 == pl.cur.py + pl.map_box.y2) {
      const int32_t dx = m.px - pl.cur.px;
      bool attack;
      if (is_hard()) {
        b.facing = dx > 0 ? FACING_LEFT : FACING_RIGHT;
        attack = dx != 0;
      } else {
        attack = (dx > 0 && b.facing == FACING_LEFT) || (dx < 0 && b.facing == FACING_RIGHT);
      }
      if (attack) {
        b.alive = TYPE9_CHARGING;
        b.frames = 0;
        appear_esp_vec(EFFECT_MUZZLE_FLASH, m.x, m.y, 0, 0);
      }
    }
    const box4& sb = wa_stage()->section_bounds;
    int32_t d = facing_sign(e) * CHARGER_WALK_SPEED;
    if ((m.x < px_to_fixed(sb.x1 - b.map_box.x1) && b.facing == FACING_LEFT) ||
        (m.x > px_to_fixed(sb.x2 - b.map_box.x2) && b.facing == FACING_RIGHT)) {
      turn_around(e);
      d = -d;
    }
    m.vx = d;
    move_and_finish(e, ENEMY_GRAVITY);
  }
  if (landed(e)) m.vy = 0;
  register_enemy(e);
  return 0;
}

void enemy_type9_draw(void* self) {
  enemy* e = as_enemy(self);
  draw_ctx c;
  if (!draw_begin(e, 8, 12, &c)) return;
  const int32_t p = type9_patterns[stage() - 1];
  const int32_t cc = (e->base.frames >> 4) & 1;
  // The jitter reads the random table without a draw, so drawing moves no
  // random index and a replay draws as the play did; & 504 (multiples of 8
  // below 512) changes it every 8 frames and keeps j[5] inside the table.
  const int32_t* j = &rand_table[wa_objects()->stage_count & 504];
  const int32_t state = e->base.alive;
  if (facing_left(e)) {
    // Facing left the back piece shakes over 0 to 3 pixels, facing right over
    // 0 and 1 only: the game's two sides were drawn apart, and play shows them so.
    draw_put(&c, j[0] & 3, 4 + (j[1] & 3), p + 11, 0, 0);
    draw_put(&c, -8 + (j[4] & 1), 8 + (j[5] & 1), p + 10, 0, 0);
    draw_put(&c, -18, -17 - 2 * cc, p + 4, 0, 0);
    draw_put(&c, -2, -17 - 2 * cc, p + 5, 0, 0);
    draw_put(&c, -18, -1 - 2 * cc, p + 6 + 2 * cc, 0, 0);
    draw_put(&c, -2, -1 - 2 * cc, p + 7 + 2 * cc, 0, 0);
    if (state == TYPE9_CHARGING) {
      draw_put(&c, -16, -30, p + 2, 0, 0);
      draw_put(&c, 0, -30, p + 3, 0, 0);
    } else if (state == TYPE9_DASHING) {
      draw_put(&c, -15, 8, p + 2, 1, 1);
      draw_put(&c, -31, 8, p + 3, 1, 1);
    } else {
      draw_put(&c, -22 + (j[2] & 1), -20 + (j[3] & 1), p, 0, 0);
      draw_put(&c, -22 + (j[2] & 1), -4 + (j[3] & 1), p + 1, 0, 0);
    }
  } else {
    draw_put(&c, -16 + (j[0] & 1), 4 + (j[1] & 1), p + 11, 1, 0);
    draw_put(&c, -8 + (j[4] & 1), 8 + (j[5] & 1), p + 10, 1, 0);
    draw_put(&c, 2, -17 - 2 * cc, p + 4, 1, 0);
    draw_put(&c, -14, -17 - 2 * cc, p + 5, 1, 0);
    draw_put(&c, 2, -1 - 2 * cc, p + 6 + 2 * cc, 1, 0);
    draw_put(&c, -14, -1 - 2 * cc, p + 7 + 2 * cc, 1, 0);
    if (state == TYPE9_CHARGING) {
      draw_put(&c, 0, -30, p + 2, 1, 0);
      draw_put(&c, -16, -30, p + 3, 1, 0);
    } else if (state == TYPE9_DASHING) {
      draw_put(&c, -1, 8, p + 2, 0, 1);
      draw_put(&c, 15, 8, p + 3, 0, 1);
    } else {
      draw_put(&c, 6 + (j[2] & 1), -20 + (j[3] & 1), p, 1, 0);
      draw_put(&c, 6 + (j[2] & 1), -4 + (j[3] & 1), p + 1, 1, 0);
    }
  }
}

// Type 10: every 16 frames (HARD 8) picks a direction towards the player,
// moving in one window and pausing in the next.
int32_t enemy_type10_update(void* self) {
  enemy* e = as_enemy(self);
  motion& m = e->base.cur;
  object_base& b = e->base;
  if (b.offscreen) {
    motion_stop(m);
    recompute_pixels(m);
    map_move(e, 0);
    finish(e);
    register_enemy(e);
    return 0;
  }
  const bool hard = is_hard();
  if ((b.frames & (hard ? 7 : 15)) == 0) {
    const int32_t phase = (b.frames >> (hard ? 3 : 4)) & 1;
    const object_base& pl = player_base();
    const bool looks_left = points_left(b.facing);
    if ((rand_next() & 1) == 0) {
      b.facing = pl.cur.x - m.x >= 0 ? FACING_RIGHT : FACING_LEFT;
    } else if (pl.cur.y - m.y < 0) {
      b.facing = looks_left ? DIR_UP_LEFT : DIR_UP;
    } else {
      b.facing = looks_left ? DIR_DOWN_LEFT : DIR_DOWN_RIGHT;
    }
    m.vx = m.vy = 0;
    if (phase == 1) {
      const int32_t s = hard ? CROSS_FLYER_HARD_SPEED : CROSS_FLYER_SPEED;
      switch (b.facing) {
        case DIR_DOWN_LEFT:
        case DIR_DOWN:
        case DIR_DOWN_RIGHT: m.vy = s; break;
        case DIR_LEFT: m.vx = -s; break;
        case DIR_RIGHT: m.vx = s; break;
        case DIR_UP_LEFT:
        case DIR_UP:
        case DIR_UP_RIGHT: m.vy = -s; break;
        default: break;
      }
    }
  }
  move_step(m);
  map_move(e, 0);
  finish(e);
  if ((b.frames & fire_mask(ENEMY_CROSS_FLYER)) == 0) enemy_schedule_shot(e, 0, 0);
  register_enemy(e);
  return 0;
}

void enemy_type10_draw(void* self) {
  enemy* e = as_enemy(self);
  draw_ctx c;
  if (!draw_begin(e, 4, 12, &c)) return;
  static const int32_t squeeze[4][2] = {{0, 0}, {0, 1}, {2, 1}, {2, 0}};
  const int32_t a = squeeze[(e->base.frames >> 3) & 3][0];
  const int32_t bb = squeeze[(e->base.frames >> 3) & 3][1];
  const int32_t p = type10_patterns[stage() - 1];
  const int32_t f = e->base.facing;
  const bool plain = points_left(f);
  const int32_t corners[4][2] = {{a - 16, bb - 16}, {-a, bb - 16}, {a - 16, -bb}, {-a, -bb}};
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t x = plain ? corners[i][0] : -corners[i][0] - 16;
    draw_put(&c, x, corners[i][1], p + i, !plain, 0);
  }
}

void enemy_type10_fire(enemy* e) {
  switch (e->base.facing) {
    case DIR_LEFT: fire_facing(e, BULLET_POINTED, -SHOT_SPEED, 0, DIR_LEFT); break;
    case DIR_RIGHT: fire_facing(e, BULLET_POINTED, SHOT_SPEED, 0, DIR_RIGHT); break;
    case DIR_DOWN_LEFT:
    case DIR_DOWN:
    case DIR_DOWN_RIGHT: fire_facing(e, BULLET_POINTED, 0, SHOT_SPEED, DIR_DOWN); break;
    case DIR_UP_LEFT:
    case DIR_UP:
    case DIR_UP_RIGHT: fire_facing(e, BULLET_POINTED, 0, -SHOT_SPEED, DIR_UP); break;
    default: fire_facing(e, BULLET_POINTED, SHOT_SPEED, 0, DIR_LEFT); break;
  }
}

// Type 11: near the player hops after it every 32 stage frames, jumping up
// to it or dropping through floors down to it; far away it waits.
int32_t enemy_type11_update(void* self) {
  enemy* e = as_enemy(self);
  motion& m = e->base.cur;
  object_base& b = e->base;
  const object_base& pl = player_base();
  if (iabs(m.px - pl.cur.px) <= VIEW_PX && iabs(m.py - pl.cur.py) <= VIEW_PX) {
    if ((wa_objects()->stage_count & 31) == 0) {
      const int32_t r = rand_next() & (PIXEL - 1);
      if (pl.cur.px - m.px < 0) {
        m.vx = r - FOLLOWER_SPEED;
        b.facing = FACING_LEFT;
      } else {
        m.vx = FOLLOWER_SPEED - r;
        b.facing = FACING_RIGHT;
      }
      if (landed(e)) {
        b.alive = ENEMY_ACTIVE;
        const int32_t f = (m.py + b.map_box.y2) - (pl.cur.py + pl.map_box.y2);
        if (f > 0) m.vy = -FOLLOWER_JUMP_SPEED - (rand_next() & (PIXEL - 1));
        if (f < 0) b.alive = ENEMY_DROPPING;
      }
    }
    physics_step(m, FOLLOWER_GRAVITY);
    map_move_dropping(e);
    finish(e);
  } else {
    settle(e);
  }
  register_enemy(e);
  return 0;
}

void enemy_type11_draw(void* self) { draw_quad_walk(as_enemy(self), 12, type11_patterns[stage() - 1]); }

// Types 14 and 15 share their picture; 14 patrols and bobs, 15 hovers.
int32_t enemy_type14_update(void* self) {
  enemy* e = as_enemy(self);
  motion& m = e->base.cur;
  m.ay = bob(e, BOBBER_BOB);
  patrol(e, BOBBER_SPEED, 32);
  m.vy += m.ay;
  motion_move(m);
  hover_end(e, ENEMY_BOBBER);
  return 0;
}

void enemy_type14_draw(void* self) { draw_round(as_enemy(self), 12, type14_patterns[stage() - 1]); }

// The fan of three downwards; false when the pool refused one of them.
bool type14_fan(enemy* e) {
  return fire_facing(e, BULLET_POINTED, 720, 720, DIR_DOWN_RIGHT) &&
         fire_facing(e, BULLET_POINTED, 0, 1020, DIR_DOWN) && fire_facing(e, BULLET_POINTED, -720, 720, DIR_DOWN_LEFT);
}

void enemy_type14_fire_first(enemy* e) {
  if (!type14_fan(e)) return;
  fire_bullet(e, BULLET_HOMING, -PIXEL, -PIXEL);
  fire_bullet(e, BULLET_HOMING, PIXEL, -PIXEL);
}

void enemy_type14_fire_second(enemy* e) { type14_fan(e); }

int32_t enemy_type15_update(void* self) {
  enemy* e = as_enemy(self);
  motion& m = e->base.cur;
  m.ax = m.ay = m.vx = 0;
  m.vy = sin_table[(e->base.frames & 63) * 8];
  motion_move(m);
  hover_end(e, ENEMY_HOVERER);
  return 0;
}

void enemy_type15_draw(void* self) { draw_round(as_enemy(self), 10, type14_patterns[stage() - 1]); }

void enemy_type15_fire(enemy* e) {
  const object_base& pl = player_base();
  const int32_t dx = (pl.cur.x - e->base.cur.x) >> 7;
  const int32_t dy = (pl.cur.y - e->base.cur.y) >> 7;
  fire_bullet(e, BULLET_SPIN, dx, dy);
  // Two more, each straying from the aim by the difference of two draws of
  // under 2 pixels a frame.
  for (int32_t n = 0; n < 2; ++n) {
    const int32_t r0 = rand_next() & (2 * PIXEL - 1);
    const int32_t r1 = rand_next() & (2 * PIXEL - 1);
    const int32_t r2 = rand_next() & (2 * PIXEL - 1);
    const int32_t r3 = rand_next() & (2 * PIXEL - 1);
    fire_bullet(e, BULLET_SPIN, dx + r2 - r3, dy + r0 - r1);
  }
}

// Type 16: a heavy turret that fires in bursts every other 64 frames.
int32_t enemy_type16_update(void* self) {
  enemy* e = as_enemy(self);
  move_and_finish(e, TURRET_GRAVITY);
  // 71 is bits 0 to 2 and bit 6: a shot every 8 frames, in the even 64-frame
  // windows only (frames 8 to 56, 128 to 184, ...), and no random draw.
  if (!e->base.offscreen && (e->base.frames & 71) == 0) enemy_schedule_shot(e, 0, 0);
  register_enemy(e);
  return 0;
}

void enemy_type16_draw(void* self) {
  enemy* e = as_enemy(self);
  draw_ctx c;
  if (!draw_begin(e, 9, 12, &c)) return;
  const int32_t p = type16_patterns[stage() - 1];
  const bool left = facing_left(e);
  for (int32_t i = 0; i < 9; ++i) {
    const int32_t x = -24 + 16 * (i % 3);
    draw_put(&c, left ? x : -x - 16, -24 + 16 * (i / 3), p + i, !left, 0);
  }
}

void enemy_type16_fire(enemy* e) {
  fire_bullet(e, BULLET_SMALL, facing_sign(e) * 1020, 0);
  fire_bullet(e, BULLET_SMALL, facing_sign(e) * 1016, -facing_sign(e) * 76);
}

// This group's rows of the routines table.
const enemy_type_row rows[] = {
    {ENEMY_WALKER, {enemy_type3_update, enemy_type3_draw, enemy_type3_fire}},
    {ENEMY_TALL_WALKER, {enemy_type4_update, enemy_type4_draw, enemy_type4_fire}},
    {ENEMY_PATROLLER, {enemy_type5_update, enemy_type5_draw, enemy_type5_fire}},
    {ENEMY_DRIFTER, {enemy_type6_update, enemy_type6_draw, enemy_type6_fire}},
    {ENEMY_CHARGER, {enemy_type9_update, enemy_type9_draw, nullptr}},
    {ENEMY_CROSS_FLYER, {enemy_type10_update, enemy_type10_draw, enemy_type10_fire}},
    {ENEMY_FOLLOWER, {enemy_type11_update, enemy_type11_draw, nullptr}},
    {ENEMY_BOBBER, {enemy_type14_update, enemy_type14_draw, enemy_type14_fire_first}},
    {ENEMY_HOVERER, {enemy_type15_update, enemy_type15_draw, enemy_type15_fire}},
    {ENEMY_TURRET, {enemy_type16_update, enemy_type16_draw, enemy_type16_fire}},
};

}  // namespace

const enemy_type_group enemy_types_group2 = {rows, std::size(rows)};

enemy_fire_fn type14_fire_routine(int32_t index) {
  return index == 1 ? enemy_type14_fire_second : enemy_type14_fire_first;
}
