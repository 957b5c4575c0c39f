// The boss of stage 1 (type 17): hops, walks a little, and lobs falling
// shots.
#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/sprite_table.h"
#include "core/boss/boss.h"
#include "core/boss/boss_bullet.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"
#include "records/units.h"

namespace {

// Speeds in 8.8 a frame, the gravity in 8.8 a frame a frame.
enum : int32_t {
  HOP_SPEED = 2 * PIXEL,  // upwards, whenever it stands
  WALK_SPEED = PIXEL,
  BOSS1_GRAVITY = 3 * PIXEL / 32,
};

// The 32 body slots start at alt_sprite_base, the gauge's follow them.
enum { BODY_COUNT = 32, GAUGE_FIRST = 64, STRIP_DY = -72 };

void type17_pose(enemy* e) {
  int32_t t = wa_stage()->alt_sprite_base;
  e->base.anim = (e->base.frames >> 4) & 1;
  boss_transfer(BODY_COUNT * e->base.anim, t, BODY_COUNT);
  draw_boss_gauge(e, GAUGE_FIRST, t + BODY_COUNT);
}

}  // namespace

int32_t update_boss_type17(void* self) {
  enemy* e = boss_of(self);
  object_base& b = e->base;
  if (b.alive == BOSS_DYING) {
    boss_dying_sequence(e, type17_pose);
    return 0;
  }
  if (b.map_hit.floor) b.cur.vy = -HOP_SPEED;
  if ((b.frames & 63) == 0) {
    b.cur.vx = 0;
    int32_t r = rand_next();
    if ((r & 255) < 64) b.cur.vx = (r & 1) ? WALK_SPEED : -WALK_SPEED;
  }
  b.cur.ay = BOSS1_GRAVITY;
  boss_move(e);
  if ((b.frames & 15) == 0) {
    int32_t a = 320 + (rand_next() & 127);
    appear_boss_bullet(BOSS_BULLET_FALLING, b.cur.x, b.cur.y - px_to_fixed(48), 2 * cos_table[a], 2 * sin_table[a]);
  }
  type17_pose(e);
  grid_entry_enemy(&b);
  return 0;
}

namespace {

void draw_boss_type17(void* self) {
  enemy* e = boss_of(self);
  if (boss_dying_hidden(e)) return;
  int32_t t = wa_stage()->alt_sprite_base;
  sprite_entry* s = sprite_take(BODY_COUNT);
  if (s) {
    screen_pos p = screen_of(e->base.cur);
    boss_put_grid(s, p.sx, p.sy - 80, t, 8, 4, boss_palette(e), 0);
  }
  draw_boss_parts(e, STRIP_DY, t + BODY_COUNT);
}

}  // namespace

// clang-format off
const boss_setup_row setup_row = {
    // map and hit box         start     x     y    facing state         update              draw
       box4{-32, -48, 31, 47}, START_AT, 4862, 352, 0,     BOSS_SPAWNED, update_boss_type17, draw_boss_type17,
    // map move         fire     work[0] start-up transfers (first, target, count) palette debris   burst
       move_fall_floor, nullptr, 0,      {},                                       false,  nullptr, false,
};
// clang-format on

void setup_boss_type17(int32_t slot) { boss_setup(slot, setup_row); }
