#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "core/boss/boss.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"
#include "core/enemy/enemy_bullet.h"
#include "core/fx/effect.h"

namespace {

const int32_t burst_vx[4] = {-2, -1, 2, 1};

void type23_gauge(enemy* e) { draw_boss_gauge(e, 128, 188); }

// The shell, the sixteen pieces, the sound and the slow motion of the defeat.
void type23_defeat_burst(enemy* e) {
  const motion& m = e->base.cur;
  appear_esp_vec(EFFECT_SHELL, m.x, m.y, 0, 0);
  for (int i = 0; i < 16; ++i) {
    int32_t r1 = rand_next();
    int32_t r2 = rand_next();
    // The kind-11 effect takes its own third draw when it is made.
    appear_esp_vec(EFFECT_DEBRIS, m.x, m.y, burst_vx[r1 & 3] * 256, -(r2 & 7) * 256);
  }
  sound_play_se(SE_STAGE_CLEAR);
  wa_objects()->slow_flag = 1;
}

}  // namespace

void setup_boss_type23(int32_t slot) {
  if (slot < 0 || slot >= 16) return;
  enemy* e = &wa_objects()->enemy_pool.records[slot];
  object_base& b = e->base;
  boss_setup_place(e, box4{-11, -24, 10, 23}, 6068, 470);
  b.update = update_boss_type23;
  b.draw = draw_boss_type23;
  b.map_move = move_fall_floor_block;
  b.hit = on_damage_boss;
  boss_transfer(120, 176, 4);
  boss_setup_palette();
  for (int i = 0; i < 8; ++i) {
    int32_t r1 = rand_next();
    int32_t r2 = rand_next();
    int32_t f = (r1 & 1) ? 4 : 6;
    int32_t o = r2 & 31;
    int32_t d = f == 6 ? -(20 + o) : 20 + o;
    if (enemy_bullet* piece = appear_enemy_bullet(15, b.cur.x + 256 * d, b.cur.y, 0, 0)) piece->base.facing = f;
  }
  boss_play_music();
}

int32_t update_boss_type23(void* self) {
  enemy* e = boss_of(self);
  object_base& b = e->base;
  if (b.alive == 8) {
    if (b.frames == 0) type23_defeat_burst(e);
    boss_keep_player_safe();
    boss_stop(e);
    boss_move(e);
    int32_t n = (b.frames >> 4) & 1;
    boss_transfer(12 * (n + 2), 144, 12);
    type23_gauge(e);
    if (b.frames == 160) boss_finish(e);
    return 0;
  }
  b.cur.ay = 24;
  boss_move(e);
  b.anim = (b.frames >> 4) & 1;
  boss_transfer(12 * b.anim, 144, 12);
  int32_t k = (b.frames & 127) - 106;
  int32_t m = k >= 0 ? 4 + (k >> 2) : 4;
  boss_transfer(12 * m, 156, 12);
  type23_gauge(e);
  grid_entry_enemy(&b);
  return 0;
}

void draw_boss_type23(void* self) {
  enemy* e = boss_of(self);
  if (e->base.alive == 8 && e->base.frames != 0) return;
  screen_pos p = screen_of(e->base.cur);
  if (sprite_entry* s = sprite_take(12)) {
    int32_t pal = boss_palette(e);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c)
        sprite_put_corner(s++, p.sx - 24 + 16 * c, p.sy - 40 + 16 * r, 156 + 3 * r + c, pal, 0);
  }
  if (sprite_entry* s = sprite_take(12)) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c)
        sprite_put_corner(s++, p.sx - 24 + 16 * c, p.sy - 36 + 16 * r, 144 + 3 * r + c, 12, 0);
  }
  draw_boss_parts(e, -48, 188);
}
