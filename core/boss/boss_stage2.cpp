// The boss of stage 2 (type 18): rises, then hovers with delayed side shots
// and stands to fan out homing shots.
#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/sprite_table.h"
#include "core/boss/boss.h"
#include "core/boss/boss_bullet.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"
#include "core/enemy/enemy_bullet.h"
#include "records/units.h"

namespace {

// The rise's pushes in 8.8 a frame a frame, up and to the left; the side
// shots' speeds in 8.8 a frame.
enum : int32_t {
  RISE_LIFT = PIXEL / 32,
  RISE_DRIFT = 3 * PIXEL / 256,
  SIDE_SHOT_SPEED = 6 * PIXEL,
  SIDE_SHOT_SPREAD = PIXEL,  // up and down
};

enum { W_DRIFT = 0, W_SWING = 1 };
enum { BODY_SLOTS = 144, GAUGE_FIRST = 232, GAUGE_SLOTS = 133, STRIP_DY = -68 };
// The rise speeds up until RISE_SLOWS and slows until RISE_ENDS; the boss
// turns within SIDE_MARGIN pixels of the section's sides; the spread fires
// nine bullets every 4th frame from SPREAD_FROM.
enum { RISE_SLOWS = 90, RISE_ENDS = 180, SIDE_MARGIN = 48, SPREAD_FROM = 60 };

const boss_state_change state_changes[] = {
    {BOSS_SPAWNED, FRAMES_OVER, 90, BOSS2_RISING},
    {BOSS2_RISING, FRAMES_OVER, 180, BOSS2_HOVERING},
    {BOSS2_HOVERING, FRAMES_AT, 200, BOSS2_SPREADING},
    {BOSS2_SPREADING, FRAMES_AT, 200, BOSS2_HOVERING},
};

int32_t type18_anim(const enemy* e) { return boss_pose_cycle(e->base.frames >> 4); }

void type18_pose(enemy* e) {
  e->base.anim = type18_anim(e);
  boss_transfer(48 * e->base.anim, BODY_SLOTS, 48);
  draw_boss_gauge(e, GAUGE_FIRST, GAUGE_SLOTS);
}

// Turns at the section's sides; remembers the drift for the end of the
// spread.
void type18_sides(enemy* e) {
  object_base& b = e->base;
  const box4& sb = wa_stage()->section_bounds;
  if (b.cur.px < sb.x1 + SIDE_MARGIN) {
    b.cur.vx = -b.cur.vx;
    b.facing = FACING_RIGHT;
  }
  if (b.cur.px > sb.x2 - SIDE_MARGIN) {
    b.cur.vx = -b.cur.vx;
    b.facing = FACING_LEFT;
  }
  e->work[W_DRIFT] = b.cur.vx;
}

void type18_state_change(enemy* e) {
  const boss_state_change* c = boss_state_change_due(e, state_changes);
  if (!c) return;
  boss_set_state(e, c->next);
  if (c->state == BOSS2_SPREADING) e->base.cur.vx = e->work[W_DRIFT];
}

// The swing of the hover and the spread: vy from the phase, which moves on.
void type18_swing(enemy* e) {
  e->base.cur.vy = sin_table[angle_wrap(e->work[W_SWING])] >> 1;
  e->work[W_SWING] += 1;
}

void boss_type18_rise(enemy* e) {
  object_base& b = e->base;
  if (b.frames < RISE_SLOWS) {
    b.cur.ay = -RISE_LIFT;
    b.cur.ax = -RISE_DRIFT;
  } else {
    b.cur.ax = 0;
    b.cur.ay = b.frames < RISE_ENDS ? RISE_LIFT : 0;
  }
  type18_sides(e);
  boss_move(e);
  type18_pose(e);
}

void boss_type18_hover(enemy* e) {
  object_base& b = e->base;
  type18_swing(e);
  type18_sides(e);
  boss_move(e);
  if ((rand_next() & 63) < 3) enemy_schedule_shot(e, px_to_fixed(b.facing == FACING_LEFT ? -32 : 32), px_to_fixed(4));
  type18_pose(e);
}

void boss_type18_spread(enemy* e) {
  object_base& b = e->base;
  b.cur.vx = 0;
  type18_swing(e);
  boss_move(e);
  if (b.frames >= SPREAD_FROM && (b.frames & 3) == 0) {
    int32_t k = (b.frames - SPREAD_FROM) >> 2;
    if (k <= 8) appear_boss_bullet(BOSS_BULLET_HOMING, b.cur.x, b.cur.y, 4 * cos_table[32 * k], 4 * sin_table[32 * k]);
  }
  b.anim = type18_anim(e);
  boss_transfer(24 * (b.anim + 6), BODY_SLOTS, 24);
  draw_boss_gauge(e, GAUGE_FIRST, GAUGE_SLOTS);
}

void boss_type18_dying(enemy* e) { boss_dying_sequence(e, type18_pose); }

int32_t update_boss_type18(void* self) {
  enemy* e = boss_of(self);
  object_base& b = e->base;
  type18_state_change(e);
  switch (b.alive) {
    case BOSS_DYING: boss_type18_dying(e); return 0;
    case BOSS2_RISING: boss_type18_rise(e); break;
    case BOSS2_HOVERING: boss_type18_hover(e); break;
    case BOSS2_SPREADING: boss_type18_spread(e); break;
    default:  // BOSS_SPAWNED: waiting
      boss_stop(e);
      boss_move(e);
      type18_pose(e);
      break;
  }
  grid_entry_enemy(&b);
  return 0;
}

}  // namespace

void fire_boss_type18(enemy* e) {
  const int32_t vys[3] = {-SIDE_SHOT_SPREAD, 0, SIDE_SHOT_SPREAD};
  int32_t x = e->base.cur.x, y = e->base.cur.y;
  for (int32_t vy : vys)
    appear_enemy_bullet(BULLET_TALL, x - px_to_fixed(32), y + px_to_fixed(4), -SIDE_SHOT_SPEED, vy);
  for (int32_t vy : vys) appear_enemy_bullet(BULLET_TALL, x + px_to_fixed(32), y + px_to_fixed(4), SIDE_SHOT_SPEED, vy);
}

namespace {

// The spread shows the boss from the front.
void draw_boss_type18(void* self) {
  enemy* e = boss_of(self);
  draw_boss_body48(e, BODY_SLOTS, e->base.alive == BOSS2_SPREADING, STRIP_DY, GAUGE_SLOTS);
}

}  // namespace

// 128 pixels to the right of the player.
// clang-format off
const boss_setup_row setup_row = {
    // map and hit box         start           x    y    facing       state         update              draw
       box4{-40, -50, 39, 49}, START_PLAYER_X, 128, 608, FACING_LEFT, BOSS_SPAWNED, update_boss_type18, draw_boss_type18,
    // map move       fire              work[0] start-up transfers (first, target, count) palette debris   burst
       move_hit_cell, fire_boss_type18, 0,      {{224, 62, 2}},                           false,  nullptr, true,
};
// clang-format on

void setup_boss_type18(int32_t slot) { boss_setup(slot, setup_row); }
