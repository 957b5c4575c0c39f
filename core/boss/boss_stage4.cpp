// The boss of stage 4 (type 20): floats above the player, swaying, now and
// then rising or sinking, and fires rings of large homing shots.
#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/sprite_table.h"
#include "core/boss/boss.h"
#include "core/boss/boss_bullet.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"
#include "records/units.h"

namespace {

// The push of a vertical move, 8.8 a frame a frame: up to 2 pixels a frame
// in VMOVE_HALF frames, and back to rest.
enum : int32_t { VMOVE_PUSH = PIXEL / 32 };

// Burst interval masks by game level.
const int32_t burst_mask[4] = {511, 255, 255, 127};

// The vertical move in work word 0 (keypad digits for up and down), its
// frames in work word 1.
enum { VMOVE_NONE = 0, VMOVE_SINK = 2, VMOVE_RISE = 8 };
enum { W_VMOVE = 0, W_VFRAMES = 1 };
// A move speeds up for VMOVE_HALF frames and slows down until VMOVE_FRAMES:
// 128 pixels. A resting boss tries a move when frames & VMOVE_TRY is 0
// (frames mod 64 an even number below 16).
enum { VMOVE_HALF = 64, VMOVE_FRAMES = 128, VMOVE_TRY = 0x31 };
enum { BODY_SLOTS = 128, GAUGE_FIRST = 152, GAUGE_SLOTS = 189, STRIP_DY = -72 };

void type20_pose(enemy* e, int32_t n) {
  e->base.anim = n;
  boss_transfer(48 * n, BODY_SLOTS, 48);
  draw_boss_gauge(e, GAUGE_FIRST, GAUGE_SLOTS);
}

void type20_dying_pose(enemy* e) { type20_pose(e, (e->base.frames >> 4) & 1); }

void boss_type20_move(enemy* e) {
  object_base& b = e->base;
  motion& m = b.cur;
  const box4& sb = wa_stage()->section_bounds;
  int32_t mid = (sb.y1 + sb.y2) >> 1;
  m.vx = cos_table[angle_wrap(b.frames)] >> 2;
  b.facing = m.vx < 0 ? FACING_LEFT : FACING_RIGHT;

  int32_t& vmove = e->work[W_VMOVE];
  int32_t& vframes = e->work[W_VFRAMES];
  if (vmove == VMOVE_NONE && (b.frames & VMOVE_TRY) == 0) {
    switch (rand_next() & 3) {
      case 0: vmove = VMOVE_RISE; break;
      case 1: vmove = VMOVE_SINK; break;
      case 2: vmove = m.py < mid ? VMOVE_SINK : VMOVE_RISE; break;
      default: break;
    }
    if (vmove != VMOVE_NONE) vframes = 0;
  }
  if (vmove != VMOVE_NONE) {
    int32_t sign = vmove == VMOVE_RISE ? -1 : 1;
    if (vframes < VMOVE_HALF) {
      m.ay = VMOVE_PUSH * sign;
    } else if (vframes < VMOVE_FRAMES) {
      m.ay = -VMOVE_PUSH * sign;
    } else {
      m.ay = 0;
      vmove = VMOVE_NONE;
    }
    vframes += 1;
  }
  boss_move(e);

  int32_t level = wa_settings()->game_level & 3;
  if ((b.frames & burst_mask[level]) == 0)
    for (int32_t a = 0; a < ANGLE_STEPS; a += ANGLE_STEPS / 8)
      appear_boss_bullet(BOSS_BULLET_HOMING_LARGE, m.x, m.y, 4 * cos_table[a], 4 * sin_table[a]);
  type20_pose(e, boss_pose_cycle(b.frames >> 4));
}

int32_t update_boss_type20(void* self) {
  enemy* e = boss_of(self);
  if (e->base.alive != BOSS_DYING) {
    boss_type20_move(e);
    grid_entry_enemy(&e->base);
    return 0;
  }
  boss_dying_sequence(e, type20_dying_pose);
  return 0;
}

void draw_boss_type20(void* self) { draw_boss_body48(boss_of(self), BODY_SLOTS, false, STRIP_DY, GAUGE_SLOTS); }

}  // namespace

// At x 256, 256 pixels above the player; facing 0 until the first update.
// clang-format off
const boss_setup_row setup_row = {
    // map and hit box         start           x    y     facing state         update              draw
       box4{-32, -48, 31, 47}, START_PLAYER_Y, 256, -256, 0,     BOSS_SPAWNED, update_boss_type20, draw_boss_type20,
    // map move       fire     work[0] start-up transfers (first, target, count) palette debris   burst
       move_hit_cell, nullptr, 0,      {{144, 176, 4}},                          true,   nullptr, true,
};
// clang-format on

void setup_boss_type20(int32_t slot) { boss_setup(slot, setup_row); }
