#include "core/base/hit_grid.h"
#include "core/base/pools.h"
#include "core/base/sprite_table.h"
#include "core/boss/boss.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"
#include "core/enemy/enemy_bullet.h"

namespace {

enum { W_HIDDEN = 0, W_PATTERN = 1 };
enum { S_BOSS = 0, S_DX = 1, S_DY = 2, S_BACK = 3, S_PATTERN = 4 };

void type21_pose(enemy* e, int32_t n) {
  boss_transfer(24 * n, 144, 24);
  draw_boss_gauge(e, 192, 188);
}

void type21_state_change(enemy* e) {
  object_base& b = e->base;
  switch (b.alive) {
    case 1:
      if (b.frames >= 60) boss_set_state(e, 9);
      break;
    case 9:
      if (b.frames >= 90) boss_set_state(e, 10);
      break;
    case 10:
      if (b.frames >= 420) boss_set_state(e, 11);
      break;
    case 11:
      if (b.frames >= 30) boss_set_state(e, 9);
      break;
    default:
      break;
  }
}

int32_t abs32(int32_t v) { return v < 0 ? -v : v; }

// The first group of a boss draw: the column of six in slots 16 to 21.
void put_column(sprite_entry* s, const screen_pos& p, int32_t bob, int32_t pal) {
  for (int i = 0; i < 6; ++i) sprite_put_corner(&s[i], p.sx - 48, p.sy - bob - 64 + 16 * i, 16 + i, pal, 0);
}

}  // namespace

void setup_boss_type21(int32_t slot) {
  if (slot < 0 || slot >= 16) return;
  enemy* e = &wa_objects()->enemy_pool.records[slot];
  object_base& b = e->base;
  boss_setup_place(e, box4{-32, -48, 31, 47}, 1205, 844);
  b.update = update_boss_type21;
  b.draw = draw_boss_type21;
  b.map_move = nullptr;
  b.hit = on_damage_boss;
  e->work[W_HIDDEN] = 1;
  e->work[W_PATTERN] = 0;
  boss_transfer(96, 168, 3);
  boss_transfer(99, 16, 6);
  boss_setup_palette();
  boss_play_music();
}

void setup_satellite(int32_t slot) {
  if (slot < 0 || slot >= 16) return;
  enemy* e = &wa_objects()->enemy_pool.records[slot];
  spot_place(e, box4{0, 0, -1, -1});
  e->base.update = update_satellite;
  e->base.draw = draw_satellite;
}

void appear_satellite(enemy* boss, int32_t dx, int32_t dy, int32_t p) {
  auto& pool = wa_objects()->enemy_pool;
  int32_t slot = pool_pop_slot(pool);
  if (slot < 0) return;
  appear_enemy(slot, 22, 0, -1);
  enemy* s = &pool.records[slot];
  if (!s->base.alive) return;
  s->base.cur = boss->base.cur;
  s->base.prev = boss->base.cur;
  s->work[S_BOSS] = boss->base.slot;
  s->work[S_DX] = dx;
  s->work[S_DY] = dy;
  s->work[S_BACK] = 0;
  s->work[S_PATTERN] = p;
}

void boss_type21_appear(enemy* e) {
  object_base& b = e->base;
  if (b.frames == 0) {
    const motion& pl = boss_player()->base.cur;
    b.cur.x = pl.x;
    b.cur.y = pl.y - 30720;
    recompute_pixels(b.cur);
    b.prev = b.cur;
  }
  boss_move(e);
  e->work[W_HIDDEN] = b.frames < 30 ? 1 : 0;
  int32_t late = b.frames - 30 > 0 ? b.frames - 30 : 0;
  type21_pose(e, 3 - late > 0 ? 3 - late : 0);
}

void boss_type21_follow(enemy* e) {
  object_base& b = e->base;
  const motion& pl = boss_player()->base.cur;
  int32_t dx = pl.x - b.cur.x;
  int32_t dy = pl.y - b.cur.y - 30720;
  b.cur.vx = abs32(dx) <= 4096 ? 0 : (dx > 0 ? 384 : -384);
  b.cur.vy = abs32(dy) <= 4096 ? 0 : (dy > 0 ? 128 : -128);
  if (b.frames == 120) {
    int32_t p = rand_next() & 3;
    e->work[W_PATTERN] = p;
    appear_satellite(e, 25600, -8192, p);
    appear_satellite(e, -25600, -8192, p);
    appear_satellite(e, 15360, 3072, p);
    appear_satellite(e, -15360, 3072, p);
  }
  boss_move(e);
  b.anim = (b.frames >> 5) & 1;
  type21_pose(e, 0);
}

void boss_type21_dying(enemy* e) {
  boss_keep_player_safe();
  boss_stop(e);
  boss_move(e);
  e->base.anim = (e->base.frames >> 5) & 1;
  type21_pose(e, 0);
  boss_dying_explosions(e);
}

void boss_type21_step(enemy* e) {
  object_base& b = e->base;
  switch (b.alive) {
    case 1:
      b.frames += 1;
      break;
    case 9:
      boss_type21_appear(e);
      break;
    case 10:
      boss_type21_follow(e);
      break;
    case 11: {
      boss_move(e);
      e->work[W_HIDDEN] = b.frames > 3 ? 1 : 0;
      type21_pose(e, b.frames < 3 ? b.frames : 3);
      break;
    }
    case 8:
      boss_type21_dying(e);
      return;
    default:
      return;
  }
  grid_entry_enemy(&b);
}

int32_t update_boss_type21(void* self) {
  enemy* e = boss_of(self);
  if (e->base.alive != 8) type21_state_change(e);
  boss_type21_step(e);
  boss_transfer(128 + 16 * (e->work[W_PATTERN] & 3) + 4 * ((e->base.frames >> 3) & 3), 176, 4);
  return 0;
}

void draw_boss_type21(void* self) {
  enemy* e = boss_of(self);
  object_base& b = e->base;
  int32_t st = b.alive;
  int32_t pal = boss_palette(e);
  screen_pos p = screen_of(b.cur);
  if (st == 8 || st == 10) {
    if (st == 8 && b.frames >= 180) return;
    int32_t bob = b.anim == 1 ? 4 : 0;
    if (sprite_entry* s = sprite_take(6)) put_column(s, p, bob, pal);
    if (sprite_entry* s = sprite_take(48)) {
      for (int r = 0; r < 7; ++r) {
        int32_t q = 144 + 3 * r;
        const int32_t row[6] = {q, q, q + 1, q + 1, q + 2, q + 2};
        boss_put_mirrored_row(s + 6 * r, p.sx, p.sy + bob - 64 + 16 * r, row, pal);
      }
      static const int32_t bottom_a[6] = {165, 168, 166, 169, 167, 170};
      static const int32_t bottom_b[6] = {168, 165, 169, 166, 170, 167};
      boss_put_mirrored_row(s + 42, p.sx, p.sy + bob + 48, b.anim == 1 ? bottom_a : bottom_b, pal);
    }
    draw_boss_parts(e, -72, 188);
  } else if (st == 9 || st == 11) {
    if (e->work[W_HIDDEN] == 1) return;
    if (sprite_entry* s = sprite_take(6)) put_column(s, p, 0, pal);
    if (sprite_entry* s = sprite_take(48)) {
      for (int r = 0; r < 8; ++r) {
        int32_t q = 144 + 3 * r;
        const int32_t row[6] = {q, q, q + 1, q + 1, q + 2, q + 2};
        boss_put_mirrored_row(s + 6 * r, p.sx, p.sy - 64 + 16 * r, row, pal);
      }
    }
    draw_boss_parts(e, -72, 188);
  }
}

void satellite_attack(enemy* e) {
  object_base& b = e->base;
  int32_t f = b.frames;
  const motion& m = b.cur;
  if (f >= 45 && f <= 125 && (f & 3) == 0) {
    switch (e->work[S_PATTERN]) {
      case 0:
        if (enemy_bullet* s = appear_enemy_bullet(8, m.x, m.y, 0, 4096)) s->base.facing = direction_table[128];
        break;
      case 1: {
        int32_t a = rand_next() & 511;
        appear_enemy_bullet(1, m.x, m.y, 8 * cos_table[a], 8 * sin_table[a]);
        break;
      }
      case 2: {
        int32_t a = 4 * f;
        if (a > 255) a = 511 - a;
        if (enemy_bullet* s = appear_enemy_bullet(8, m.x, m.y, 16 * cos_table[a], 16 * sin_table[a]))
          s->base.facing = direction_table[a];
        break;
      }
      case 3: {
        const motion& pl = boss_player()->base.cur;
        appear_enemy_bullet(1, m.x, m.y, (pl.x - m.x) >> 4, (pl.y - m.y) >> 4);
        break;
      }
      default:
        break;
    }
  }
  if (f == 200) e->work[S_BACK] = 1;
}

int32_t update_satellite(void* self) {
  enemy* e = boss_of(self);
  object_base& b = e->base;
  int32_t boss_slot = e->work[S_BOSS];
  if (boss_slot < 0 || boss_slot >= 16) {
    stack_push(e);
    return 0;
  }
  const enemy& boss = wa_objects()->enemy_pool.records[boss_slot];
  int32_t back = e->work[S_BACK];
  int32_t tx = boss.base.cur.x, ty = boss.base.cur.y;
  if (back == 0) {
    tx += e->work[S_DX];
    ty += e->work[S_DY];
  }
  int32_t ex = tx - b.cur.x;
  int32_t ey = ty - b.cur.y;
  b.cur.vx = ex >> 3;
  b.cur.vy = ey >> 3;
  boss_move(e);
  satellite_attack(e);
  if (back == 1 && abs32(ex) < 6144 && abs32(ey) < 6144) stack_push(e);
  return 0;
}

void draw_satellite(void* self) {
  enemy* e = boss_of(self);
  sprite_entry* s = sprite_take(4);
  if (!s) return;
  screen_pos p = screen_of(e->base.cur);
  sprite_put_corner(&s[0], p.sx - 16, p.sy - 16, 176, 13, 0);
  sprite_put_corner(&s[1], p.sx, p.sy - 16, 177, 13, 0);
  sprite_put_corner(&s[2], p.sx - 16, p.sy, 178, 13, 0);
  sprite_put_corner(&s[3], p.sx, p.sy, 179, 13, 0);
}
