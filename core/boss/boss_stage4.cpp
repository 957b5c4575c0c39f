#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/sprite_table.h"
#include "core/boss/boss.h"
#include "core/boss/boss_bullet.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"

namespace {

const int32_t pose_cycle[4] = {0, 1, 2, 1};
// Burst interval masks by game level.
const int32_t burst_mask[4] = {511, 255, 255, 127};

enum { VMOVE_NONE = 0, VMOVE_SINK = 2, VMOVE_RISE = 8 };

void type20_pose(enemy* e, int32_t n) {
  e->base.anim = n;
  boss_transfer(48 * n, 128, 48);
  draw_boss_gauge(e, 152, 189);
}

}  // namespace

void setup_boss_type20(int32_t slot) {
  if (slot < 0 || slot >= 16) return;
  enemy* e = &wa_objects()->enemy_pool.records[slot];
  object_base& b = e->base;
  boss_setup_place(e, box4{-32, -48, 31, 47}, 256, boss_player()->base.cur.py - 256);
  b.update = update_boss_type20;
  b.draw = draw_boss_type20;
  b.map_move = move_hit_cell;
  b.hit = on_damage_boss;
  boss_transfer(144, 176, 4);
  boss_setup_palette();
  boss_play_music();
  boss_appearance_burst(e);
}

void boss_type20_move(enemy* e) {
  object_base& b = e->base;
  motion& m = b.cur;
  const box4& sb = wa_stage()->section_bounds;
  int32_t mid = (sb.y1 + sb.y2) >> 1;
  m.vx = cos_table[b.frames & 511] >> 2;
  b.facing = m.vx < 0 ? 4 : 6;

  int32_t& vmove = e->work[0];
  int32_t& vframes = e->work[1];
  if (vmove == VMOVE_NONE && (b.frames & 0x31) == 0) {
    switch (rand_next() & 3) {
      case 0:
        vmove = VMOVE_RISE;
        break;
      case 1:
        vmove = VMOVE_SINK;
        break;
      case 2:
        vmove = m.py < mid ? VMOVE_SINK : VMOVE_RISE;
        break;
      default:
        break;
    }
    if (vmove != VMOVE_NONE) vframes = 0;
  }
  if (vmove != VMOVE_NONE) {
    int32_t sign = vmove == VMOVE_RISE ? -1 : 1;
    if (vframes < 64) {
      m.ay = 8 * sign;
    } else if (vframes < 128) {
      m.ay = -8 * sign;
    } else {
      m.ay = 0;
      vmove = VMOVE_NONE;
    }
    vframes += 1;
  }
  boss_move(e);

  int32_t level = wa_settings()->game_level & 3;
  if ((b.frames & burst_mask[level]) == 0)
    for (int32_t a = 0; a < 512; a += 64)
      appear_boss_bullet(14, m.x, m.y, 4 * cos_table[a], 4 * sin_table[a]);
  type20_pose(e, pose_cycle[(b.frames >> 4) & 3]);
}

int32_t update_boss_type20(void* self) {
  enemy* e = boss_of(self);
  if (e->base.alive != 8) {
    boss_type20_move(e);
    grid_entry_enemy(&e->base);
    return 0;
  }
  boss_keep_player_safe();
  boss_stop(e);
  boss_move(e);
  type20_pose(e, (e->base.frames >> 4) & 1);
  boss_dying_explosions(e);
  return 0;
}

void draw_boss_type20(void* self) {
  enemy* e = boss_of(self);
  if (e->base.alive == 8 && e->base.frames >= 180) return;
  sprite_entry* s = sprite_take(48);
  if (s) {
    screen_pos p = screen_of(e->base.cur);
    boss_put_block48(s, e, 128, p.sx, p.sy);
  }
  draw_boss_parts(e, -72, 189);
}
