#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/sprite_table.h"
#include "core/boss/boss.h"
#include "core/boss/boss_bullet.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"
#include "core/enemy/enemy_bullet.h"

namespace {

const int32_t pose_cycle[4] = {0, 1, 2, 1};

int32_t type18_anim(const enemy* e) { return pose_cycle[(e->base.frames >> 4) & 3]; }

void type18_pose(enemy* e) {
  e->base.anim = type18_anim(e);
  boss_transfer(48 * e->base.anim, 144, 48);
  draw_boss_gauge(e, 232, 133);
}

// Turns at the section's sides; remembers the drift for the end of state 11.
void type18_sides(enemy* e) {
  object_base& b = e->base;
  const box4& sb = wa_stage()->section_bounds;
  if (b.cur.px < sb.x1 + 48) {
    b.cur.vx = -b.cur.vx;
    b.facing = 6;
  }
  if (b.cur.px > sb.x2 - 48) {
    b.cur.vx = -b.cur.vx;
    b.facing = 4;
  }
  e->work[0] = b.cur.vx;
}

void type18_state_change(enemy* e) {
  object_base& b = e->base;
  switch (b.alive) {
    case 1:
      if (b.frames > 90) boss_set_state(e, 9);
      break;
    case 9:
      if (b.frames > 180) boss_set_state(e, 10);
      break;
    case 10:
      if (b.frames == 200) boss_set_state(e, 11);
      break;
    case 11:
      if (b.frames == 200) {
        boss_set_state(e, 10);
        b.cur.vx = e->work[0];
      }
      break;
    default:
      break;
  }
}

}  // namespace

void setup_boss_type18(int32_t slot) {
  if (slot < 0 || slot >= 16) return;
  enemy* e = &wa_objects()->enemy_pool.records[slot];
  boss_setup_place(e, box4{-40, -50, 39, 49}, wa_objects()->player.base.cur.px + 128, 608);
  e->base.facing = 4;
  e->base.update = update_boss_type18;
  e->base.draw = draw_boss_type18;
  e->base.map_move = move_hit_cell;
  e->fire = fire_boss_type18;
  e->base.hit = on_damage_boss;
  boss_transfer(224, 62, 2);
  boss_play_music();
  boss_appearance_burst(e);
}

void boss_type18_rise(enemy* e) {
  object_base& b = e->base;
  if (b.frames < 90) {
    b.cur.ay = -8;
    b.cur.ax = -3;
  } else {
    b.cur.ax = 0;
    b.cur.ay = b.frames < 180 ? 8 : 0;
  }
  type18_sides(e);
  boss_move(e);
  type18_pose(e);
}

void boss_type18_hover(enemy* e) {
  object_base& b = e->base;
  b.cur.vy = sin_table[e->work[1] & 511] >> 1;
  e->work[1] += 1;
  type18_sides(e);
  boss_move(e);
  if ((rand_next() & 63) < 3) enemy_schedule_shot(e, b.facing == 4 ? -8192 : 8192, 1024);
  type18_pose(e);
}

void boss_type18_spread(enemy* e) {
  object_base& b = e->base;
  b.cur.vx = 0;
  b.cur.vy = sin_table[e->work[1] & 511] >> 1;
  e->work[1] += 1;
  boss_move(e);
  if (b.frames >= 60 && (b.frames & 3) == 0) {
    int32_t k = (b.frames - 60) >> 2;
    if (k <= 8)
      appear_boss_bullet(12, b.cur.x, b.cur.y, 4 * cos_table[32 * k], 4 * sin_table[32 * k]);
  }
  b.anim = type18_anim(e);
  boss_transfer(24 * (b.anim + 6), 144, 24);
  draw_boss_gauge(e, 232, 133);
}

void boss_type18_dying(enemy* e) {
  boss_keep_player_safe();
  boss_stop(e);
  boss_move(e);
  type18_pose(e);
  boss_dying_explosions(e);
}

int32_t update_boss_type18(void* self) {
  enemy* e = boss_of(self);
  object_base& b = e->base;
  type18_state_change(e);
  switch (b.alive) {
    case 8:
      boss_type18_dying(e);
      return 0;
    case 9:
      boss_type18_rise(e);
      break;
    case 10:
      boss_type18_hover(e);
      break;
    case 11:
      boss_type18_spread(e);
      break;
    default:  // 1: waiting
      boss_stop(e);
      boss_move(e);
      type18_pose(e);
      break;
  }
  grid_entry_enemy(&b);
  return 0;
}

void fire_boss_type18(enemy* e) {
  const int32_t vys[3] = {-256, 0, 256};
  int32_t x = e->base.cur.x, y = e->base.cur.y;
  for (int32_t vy : vys) appear_enemy_bullet(2, x - 8192, y + 1024, -1536, vy);
  for (int32_t vy : vys) appear_enemy_bullet(2, x + 8192, y + 1024, 1536, vy);
}

void draw_boss_type18(void* self) {
  enemy* e = boss_of(self);
  if (e->base.alive == 8 && e->base.frames >= 180) return;
  sprite_entry* s = sprite_take(48);
  if (s) {
    screen_pos p = screen_of(e->base.cur);
    if (e->base.alive == 11) {
      int32_t pal = boss_palette(e);
      for (int r = 0; r < 8; ++r) {
        int32_t q = 144 + 3 * r;
        const int32_t row[6] = {q, q, q + 1, q + 1, q + 2, q + 2};
        boss_put_mirrored_row(s + 6 * r, p.sx, p.sy - 64 + 16 * r, row, pal);
      }
    } else {
      boss_put_block48(s, e, 144, p.sx, p.sy);
    }
  }
  draw_boss_parts(e, -68, 133);
}
