// The boss of stage 3 (type 19): drops in, pauses, then lobs bombs, dashes
// or leaps; runs away when defeated.
#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "core/boss/boss.h"
#include "core/boss/boss_bullet.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"
#include "core/fx/effect.h"
#include "records/records.h"
#include "records/units.h"

namespace {

// Speeds in 8.8 a frame, gravities in 8.8 a frame a frame. The drop, the
// pause, the stand and the lob fall at a fixed speed equal to their gravity.
enum : int32_t {
  DROP_SPEED = 3 * PIXEL / 8,
  SINK_SPEED = 3 * PIXEL / 32,
  LOB_SINK_SPEED = 3 * PIXEL / 64,
  DASH_SPEED = 8 * PIXEL,
  DASH_GRAVITY = 3 * PIXEL / 64,
  LEAP_WALK_SPEED = 3 * PIXEL / 2,
  LEAP_BACK_SPEED = PIXEL,
  LEAP_JUMP_SPEED = 1900,  // upwards, about 7.4 pixels
  LEAP_RISE_GRAVITY = 3 * PIXEL / 16,
  LEAP_FALL_GRAVITY = 3 * PIXEL / 32,
  RUN_AWAY_SPEED = 4 * PIXEL,
};

// The next state of a row that picks an attack at random.
enum { ANY_ATTACK = -1 };
enum { BODY_SLOTS = 144, EXTRA_SLOTS = 176, GAUGE_FIRST = 160, GAUGE_SLOTS = 157, STRIP_DY = -35 };
// Poses of the body (bank patterns 12n to 12n + 11).
enum { POSE_CROUCH = 2, POSE_DASH = 3, POSE_AIR = 5, POSE_PAUSE = 7, POSE_LOB = 7, POSE_WALK = 9 };
// The dash: a crouch until DASH_FROM, the dash until DASH_TO. The leap:
// the walk until LEAP_FRAME, the jump there, the fan of bombs from FAN_FROM.
enum { DASH_FROM = 90, DASH_TO = 120, LEAP_FRAME = 90, FAN_FROM = 115 };
// The boss pauses once the player comes within NEAR_PLAYER pixels across.
enum { NEAR_PLAYER = 165 };
// The dying boss is drawn while its pixel x is within these.
enum { DYING_SHOWN_X1 = 182, DYING_SHOWN_X2 = 1017 };

const boss_state_change state_changes[] = {
    {BOSS3_PAUSING, FRAMES_OVER, 300, BOSS3_STANDING}, {BOSS3_STANDING, FRAMES_OVER, 90, ANY_ATTACK},
    {BOSS3_LOBBING, FRAMES_OVER, 300, BOSS3_STANDING}, {BOSS3_DASHING, FRAMES_OVER, 140, BOSS3_STANDING},
    {BOSS3_LEAPING, FRAMES_OVER, 260, BOSS3_STANDING},
};
const int32_t attack_choice[16] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0};

void type19_pose(enemy* e, int32_t n) {
  e->base.anim = n;
  boss_transfer(12 * n, BODY_SLOTS, 12);
  draw_boss_gauge(e, GAUGE_FIRST, GAUGE_SLOTS);
}

// A fixed fall: velocity (0, vy) with no acceleration added.
void type19_sink(enemy* e, int32_t vy) {
  motion& m = e->base.cur;
  m.ax = 0;
  m.ay = vy;
  m.vx = 0;
  m.vy = vy;
  boss_move_rest(e);
}

void type19_state_change(enemy* e) {
  object_base& b = e->base;
  if (b.alive == BOSS_SPAWNED) {
    boss_set_state(e, BOSS3_DROPPING_IN);
  } else if (b.alive == BOSS3_DROPPING_IN) {
    int32_t d = boss_player()->base.cur.px - b.cur.px;
    if (d > -NEAR_PLAYER && d < NEAR_PLAYER) boss_set_state(e, BOSS3_PAUSING);
  } else if (const boss_state_change* c = boss_state_change_due(e, state_changes)) {
    boss_set_state(e, c->next == ANY_ATTACK ? BOSS3_LOBBING + attack_choice[rand_next() & 15] : c->next);
  }
}

void boss_type19_lob(enemy* e) {
  object_base& b = e->base;
  boss_face_player(e);
  type19_sink(e, LOB_SINK_SPEED);
  if ((b.frames & 15) == 0) {
    int32_t r = rand_next();
    int32_t a = b.facing == FACING_RIGHT ? 388 + (r & 31) : 380 - (r & 31);
    appear_boss_bullet(BOSS_BULLET_BOMB, b.cur.x, b.cur.y, 3 * cos_table[a], 3 * sin_table[a]);
  }
  type19_pose(e, POSE_LOB + ((b.frames >> 4) & 1));
}

void boss_type19_dash(enemy* e) {
  object_base& b = e->base;
  int32_t f = b.frames;
  if (f >= DASH_FROM && f < DASH_TO) {
    b.cur.vx = b.facing == FACING_LEFT ? -DASH_SPEED : DASH_SPEED;
    b.cur.vy = 0;
  } else {
    b.cur.vx = 0;
    b.cur.vy = 0;
    boss_face_player(e);
  }
  b.cur.ay = DASH_GRAVITY;
  boss_move(e);
  int32_t n;
  if (f < DASH_FROM)
    n = POSE_CROUCH;
  else if (f < DASH_TO)
    n = POSE_DASH + ((b.frames >> 2) & 1);
  else
    n = (b.frames >> 3) & 1;
  type19_pose(e, n);
}

void boss_type19_leap(enemy* e) {
  object_base& b = e->base;
  motion& m = b.cur;
  int32_t f = b.frames;
  enum { WALK, AIR, STAND } pose = AIR;
  if (f < LEAP_FRAME) {
    boss_face_player(e);
    m.vx = boss_player()->base.cur.x > m.x ? LEAP_WALK_SPEED : -LEAP_WALK_SPEED;
    m.vy = 0;
    pose = WALK;
  } else if (f == LEAP_FRAME) {
    m.vx = b.facing == FACING_LEFT ? LEAP_BACK_SPEED : -LEAP_BACK_SPEED;
    m.vy = -LEAP_JUMP_SPEED;
  } else if (b.map_hit.floor) {
    m.vx = 0;
    m.vy = 0;
    boss_face_player(e);
    pose = STAND;
  }
  m.ay = m.vy < 0 ? LEAP_RISE_GRAVITY : LEAP_FALL_GRAVITY;  // heavier on the way up
  boss_move(e);
  if (b.frames >= FAN_FROM && ((b.frames - FAN_FROM) & 3) == 0) {
    int32_t k = (b.frames - FAN_FROM) >> 2;
    if (k <= 8) {
      int32_t a = b.facing == FACING_RIGHT ? angle_wrap(ANGLE_DOWN - 32 * k) : angle_wrap(32 * k + ANGLE_DOWN);
      appear_boss_bullet(BOSS_BULLET_BOMB, m.x, m.y, 2 * cos_table[a], 2 * sin_table[a]);
    }
  }
  // The pose follows the frame count from before the move.
  int32_t n =
      pose == WALK ? POSE_WALK + boss_pose_cycle(f >> 4) : (pose == AIR ? POSE_AIR + ((f >> 2) & 1) : (f >> 3) & 1);
  type19_pose(e, n);
}

// The dying frame differs from the exploding types' in three steps: the
// boss runs away after BOSS_DYING_EFFECT_FRAMES, turns to the player after
// the move, and its effects are puffs with SE_ENEMY_DAMAGE.
void type19_run_away(enemy* e) {
  object_base& b = e->base;
  if (b.frames > BOSS_DYING_EFFECT_FRAMES) b.cur.vx = b.facing == FACING_LEFT ? RUN_AWAY_SPEED : -RUN_AWAY_SPEED;
}

void type19_dying_pose(enemy* e) {
  object_base& b = e->base;
  boss_face_player(e);
  type19_pose(e, b.frames <= BOSS_DYING_EFFECT_FRAMES ? (b.frames >> 4) & 1 : POSE_AIR + ((b.frames >> 2) & 1));
}

void type19_dying_puff(enemy* e) {
  object_base& b = e->base;
  int32_t r0 = rand_next();
  int32_t r1 = rand_next();
  int32_t a = rand_angle();
  appear_esp_vec(EFFECT_PUFF, b.cur.x + px_to_fixed((r0 & 63) - 32), b.cur.y + px_to_fixed((r1 & 63) - 32),
                 2 * cos_table[a], 2 * sin_table[a]);
  sound_play_se(SE_ENEMY_DAMAGE);
}

const boss_dying_steps dying_steps = {type19_run_away, type19_dying_pose, type19_dying_puff, BOSS_DYING_FRAMES};

void boss_type19_dying(enemy* e) { boss_dying_sequence(e, dying_steps); }

void boss_type19_step(enemy* e) {
  object_base& b = e->base;
  switch (b.alive) {
    case BOSS_DYING: boss_type19_dying(e); return;
    case BOSS3_DROPPING_IN:
      type19_sink(e, DROP_SPEED);
      type19_pose(e, (b.frames >> 4) & 1);
      break;
    case BOSS3_PAUSING: {
      type19_sink(e, SINK_SPEED);
      // Poses 0 and 7, and the extra picture.
      int32_t n = (b.frames >> 4) & 1;
      b.anim = n;
      boss_transfer(12 * POSE_PAUSE * n, BODY_SLOTS, 12);
      boss_transfer(144, EXTRA_SLOTS, 7);
      draw_boss_gauge(e, GAUGE_FIRST, GAUGE_SLOTS);
      break;
    }
    case BOSS3_STANDING:
      boss_face_player(e);
      type19_sink(e, SINK_SPEED);
      type19_pose(e, (b.frames >> 3) & 1);
      break;
    case BOSS3_LOBBING: boss_type19_lob(e); break;
    case BOSS3_DASHING: boss_type19_dash(e); break;
    case BOSS3_LEAPING: boss_type19_leap(e); break;
    default: return;
  }
  // Only the fighting states can be hit.
  if (b.alive >= BOSS3_STANDING && b.alive <= BOSS3_LEAPING) grid_entry_enemy(&b);
}

int32_t update_boss_type19(void* self) {
  enemy* e = boss_of(self);
  if (e->base.alive != BOSS_DYING) type19_state_change(e);
  boss_type19_step(e);
  return 0;
}

void draw_boss_type19_body(enemy* e) {
  object_base& b = e->base;
  if (b.alive == BOSS_DYING && (b.cur.px < DYING_SHOWN_X1 || b.cur.px > DYING_SHOWN_X2)) return;
  sprite_entry* s = sprite_take(12);
  if (s) {
    screen_pos p = screen_of(b.cur);
    boss_put_grid(s, p.sx, p.sy - 40, BODY_SLOTS, 4, 3, boss_palette(e), b.facing != FACING_RIGHT);
  }
  draw_boss_parts(e, STRIP_DY, GAUGE_SLOTS);
}

void draw_boss_type19(void* self) {
  enemy* e = boss_of(self);
  int32_t st = e->base.alive;
  if (st == BOSS_DYING || st == BOSS3_DROPPING_IN || (st >= BOSS3_STANDING && st <= BOSS3_LEAPING)) {
    draw_boss_type19_body(e);
    return;
  }
  if (st != BOSS3_PAUSING) return;
  draw_boss_type19_body(e);
  sprite_entry* s = sprite_take(7);
  if (!s) return;
  screen_pos p = screen_of(e->base.cur);
  int32_t a = e->base.anim & 1;
  for (int i = 0; i < 6; ++i)
    sprite_put_corner(&s[i], p.sx + 12 + a + 16 * i, p.sy - 52 - a, EXTRA_SLOTS + i, BOSS_PAL_BODY, 0);
  sprite_put_corner(&s[6], p.sx + 12 + a, p.sy - 36 - a, EXTRA_SLOTS + 6, BOSS_PAL_BODY, 0);
}

}  // namespace

// Far to the left of the player, and dropping in from the start.
// clang-format off
const boss_setup_row setup_row = {
    // map and hit box         start           x     y    facing        state        update              draw
       box4{-11, -24, 10, 23}, START_PLAYER_X, -540, 640, FACING_RIGHT, BOSS3_DROPPING_IN, update_boss_type19, draw_boss_type19,
    // map move               fire     work[0] start-up transfers (first, target, count) palette debris   burst
       move_fall_floor_block, nullptr, 0,      {{152, 160, 4}},                          true,   nullptr, false,
};
// clang-format on

void setup_boss_type19(int32_t slot) { boss_setup(slot, setup_row); }
