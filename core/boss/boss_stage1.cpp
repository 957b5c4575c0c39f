#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/sprite_table.h"
#include "core/boss/boss.h"
#include "core/boss/boss_bullet.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"

namespace {

void type17_pose(enemy* e) {
  int32_t t = wa_stage()->alt_sprite_base;
  e->base.anim = (e->base.frames >> 4) & 1;
  boss_transfer(32 * e->base.anim, t, 32);
  draw_boss_gauge(e, 64, t + 32);
}

}  // namespace

void setup_boss_type17(int32_t slot) {
  if (slot < 0 || slot >= 16) return;
  enemy* e = &wa_objects()->enemy_pool.records[slot];
  boss_setup_place(e, box4{-32, -48, 31, 47}, 4862, 352);
  e->base.facing = 0;
  e->base.update = update_boss_type17;
  e->base.draw = draw_boss_type17;
  e->base.map_move = move_fall_floor;
  e->base.hit = on_damage_boss;
  boss_play_music();
}

int32_t update_boss_type17(void* self) {
  enemy* e = boss_of(self);
  object_base& b = e->base;
  if (b.alive == 8) {
    boss_keep_player_safe();
    boss_stop(e);
    boss_move(e);
    type17_pose(e);
    boss_dying_explosions(e);
    return 0;
  }
  if (b.map_hit.floor) b.cur.vy = -512;
  if ((b.frames & 63) == 0) {
    b.cur.vx = 0;
    int32_t r = rand_next();
    if ((r & 255) < 64) b.cur.vx = (r & 1) ? 256 : -256;
  }
  b.cur.ay = 24;
  boss_move(e);
  if ((b.frames & 15) == 0) {
    int32_t a = 320 + (rand_next() & 127);
    appear_boss_bullet(11, b.cur.x, b.cur.y - 12288, 2 * cos_table[a], 2 * sin_table[a]);
  }
  type17_pose(e);
  grid_entry_enemy(&b);
  return 0;
}

void draw_boss_type17(void* self) {
  enemy* e = boss_of(self);
  if (e->base.alive == 8 && e->base.frames >= 180) return;
  int32_t t = wa_stage()->alt_sprite_base;
  sprite_entry* s = sprite_take(32);
  if (s) {
    screen_pos p = screen_of(e->base.cur);
    int32_t pal = boss_palette(e);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 4; ++c) sprite_put_corner(s++, p.sx - 32 + 16 * c, p.sy - 80 + 16 * r, t + 4 * r + c, pal, 0);
  }
  draw_boss_parts(e, -72, t + 32);
}
