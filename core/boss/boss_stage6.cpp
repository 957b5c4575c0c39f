// The boss of stage 6 (type 23): stands among its debris; a defeat of its
// own with a burst, slow motion and a shorter end.
#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "core/boss/boss.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"
#include "core/enemy/enemy_bullet.h"
#include "core/fx/effect.h"
#include "records/units.h"

namespace {

// The gravity, 8.8 a frame a frame.
enum : int32_t { BOSS6_GRAVITY = 3 * PIXEL / 32 };
// The speeds of the defeat's debris across, in pixels a frame.
const int32_t burst_vx[4] = {-2, -1, 2, 1};
// The last boss's defeat is shorter than the others'.
enum { TYPE23_DYING_FRAMES = 160 };
enum { BACK_SLOTS = BOSS6_BACK_SLOTS, FRONT_SLOTS = 156, GAUGE_FIRST = 128, GAUGE_SLOTS = 188, STRIP_DY = -48 };
// The front layer rests in pose FRONT_POSE_REST and steps on from it from
// frame FRONT_ANIM_FROM of every 128.
enum { FRONT_POSE_REST = 4, FRONT_ANIM_FROM = 106 };

void type23_gauge(enemy* e) { draw_boss_gauge(e, GAUGE_FIRST, GAUGE_SLOTS); }

// The shell, the sixteen pieces, the sound and the slow motion of the defeat.
void type23_defeat_burst(enemy* e) {
  const motion& m = e->base.cur;
  appear_esp_vec(EFFECT_SHELL, m.x, m.y, 0, 0);
  for (int i = 0; i < 16; ++i) {
    int32_t r1 = rand_next();
    int32_t r2 = rand_next();
    // EFFECT_DEBRIS takes its own third draw when it is made.
    appear_esp_vec(EFFECT_DEBRIS, m.x, m.y, px_to_fixed(burst_vx[r1 & 3]), px_to_fixed(-(r2 & 7)));
  }
  sound_play_se(SE_STAGE_CLEAR);
  wa_objects()->slow_flag = 1;
}

// The back layer's dying poses 2 and 3, and the gauge.
void type23_dying_pose(enemy* e) {
  boss_transfer(12 * (((e->base.frames >> 4) & 1) + 2), BACK_SLOTS, 12);
  type23_gauge(e);
}

const boss_dying_steps dying_steps = {nullptr, type23_dying_pose, nullptr, TYPE23_DYING_FRAMES};

// Eight pieces 20 to 51 pixels to either side, facing the boss; both draws
// are taken even when the bullet pool is full.
void scatter_debris(enemy* e) {
  const motion& m = e->base.cur;
  for (int i = 0; i < 8; ++i) {
    int32_t r1 = rand_next();
    int32_t r2 = rand_next();
    int32_t f = (r1 & 1) ? FACING_LEFT : FACING_RIGHT;
    int32_t o = r2 & 31;
    int32_t d = f == FACING_RIGHT ? -(20 + o) : 20 + o;
    if (enemy_bullet* piece = appear_enemy_bullet(BULLET_DEBRIS, m.x + px_to_fixed(d), m.y, 0, 0))
      piece->base.facing = f;
  }
}

int32_t update_boss_type23(void* self) {
  enemy* e = boss_of(self);
  object_base& b = e->base;
  if (b.alive == BOSS_DYING) {
    // Unlike the other bosses: the burst once, before the first dying
    // frame, in place of the effects every 8 frames; the end at
    // TYPE23_DYING_FRAMES.
    if (b.frames == 0) type23_defeat_burst(e);
    boss_dying_sequence(e, dying_steps);
    return 0;
  }
  b.cur.ay = BOSS6_GRAVITY;
  boss_move(e);
  b.anim = (b.frames >> 4) & 1;
  boss_transfer(12 * b.anim, BACK_SLOTS, 12);
  int32_t k = (b.frames & 127) - FRONT_ANIM_FROM;
  int32_t m = k >= 0 ? FRONT_POSE_REST + (k >> 2) : FRONT_POSE_REST;
  boss_transfer(12 * m, FRONT_SLOTS, 12);
  type23_gauge(e);
  grid_entry_enemy(&b);
  return 0;
}

void draw_boss_type23(void* self) {
  enemy* e = boss_of(self);
  if (e->base.alive == BOSS_DYING && e->base.frames != 0) return;
  screen_pos p = screen_of(e->base.cur);
  // Only the front layer flashes.
  if (sprite_entry* s = sprite_take(12)) boss_put_grid(s, p.sx, p.sy - 40, FRONT_SLOTS, 4, 3, boss_palette(e), 0);
  if (sprite_entry* s = sprite_take(12)) boss_put_grid(s, p.sx, p.sy - 36, BACK_SLOTS, 4, 3, BOSS_PAL_BODY, 0);
  draw_boss_parts(e, STRIP_DY, GAUGE_SLOTS);
}

}  // namespace

// clang-format off
const boss_setup_row setup_row = {
    // map and hit box         start     x     y    facing state         update              draw
       box4{-11, -24, 10, 23}, START_AT, 6068, 470, 0,     BOSS_SPAWNED, update_boss_type23, draw_boss_type23,
    // map move               fire     work[0] start-up transfers (first, target, count) palette debris          burst
       move_fall_floor_block, nullptr, 0,      {{120, 176, 4}},                          true,   scatter_debris, false,
};
// clang-format on

void setup_boss_type23(int32_t slot) { boss_setup(slot, setup_row); }
