#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "core/boss/boss.h"
#include "core/boss/boss_bullet.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"
#include "core/fx/effect.h"

namespace {

const int32_t attack_choice[16] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0};
const int32_t walk_cycle[4] = {0, 1, 2, 1};

void type19_pose(enemy* e, int32_t n) {
  e->base.anim = n;
  boss_transfer(12 * n, 144, 12);
  draw_boss_gauge(e, 160, 157);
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
  switch (b.alive) {
    case 1:
      boss_set_state(e, 9);
      break;
    case 9: {
      int32_t d = boss_player()->base.cur.px - b.cur.px;
      if (d > -165 && d < 165) boss_set_state(e, 10);
      break;
    }
    case 10:
      if (b.frames > 300) boss_set_state(e, 11);
      break;
    case 11:
      if (b.frames > 90) boss_set_state(e, 12 + attack_choice[rand_next() & 15]);
      break;
    case 12:
      if (b.frames > 300) boss_set_state(e, 11);
      break;
    case 13:
      if (b.frames > 140) boss_set_state(e, 11);
      break;
    case 14:
      if (b.frames > 260) boss_set_state(e, 11);
      break;
    default:
      break;
  }
}

}  // namespace

void setup_boss_type19(int32_t slot) {
  if (slot < 0 || slot >= 16) return;
  enemy* e = &wa_objects()->enemy_pool.records[slot];
  object_base& b = e->base;
  boss_setup_place(e, box4{-11, -24, 10, 23}, boss_player()->base.cur.px - 540, 640);
  b.facing = 6;
  b.update = update_boss_type19;
  b.draw = draw_boss_type19;
  b.map_move = move_fall_floor_block;
  b.hit = on_damage_boss;
  b.alive = 9;
  boss_transfer(152, 160, 4);
  boss_setup_palette();
  boss_play_music();
}

void boss_type19_lob(enemy* e) {
  object_base& b = e->base;
  boss_face_player(e);
  type19_sink(e, 12);
  if ((b.frames & 15) == 0) {
    int32_t r = rand_next();
    int32_t a = b.facing == 6 ? 388 + (r & 31) : 380 - (r & 31);
    appear_boss_bullet(13, b.cur.x, b.cur.y, 3 * cos_table[a], 3 * sin_table[a]);
  }
  type19_pose(e, 7 + ((b.frames >> 4) & 1));
}

void boss_type19_dash(enemy* e) {
  object_base& b = e->base;
  int32_t f = b.frames;
  if (f >= 90 && f < 120) {
    b.cur.vx = b.facing == 4 ? -2048 : 2048;
    b.cur.vy = 0;
  } else {
    b.cur.vx = 0;
    b.cur.vy = 0;
    boss_face_player(e);
  }
  b.cur.ay = 12;
  boss_move(e);
  int32_t n;
  if (f < 90)
    n = 2;
  else if (f < 120)
    n = 3 + ((b.frames >> 2) & 1);
  else
    n = (b.frames >> 3) & 1;
  type19_pose(e, n);
}

void boss_type19_leap(enemy* e) {
  object_base& b = e->base;
  motion& m = b.cur;
  int32_t f = b.frames;
  enum { WALK, AIR, STAND } pose = AIR;
  if (f < 90) {
    boss_face_player(e);
    m.vx = boss_player()->base.cur.x > m.x ? 384 : -384;
    m.vy = 0;
    pose = WALK;
  } else if (f == 90) {
    m.vx = b.facing == 4 ? 256 : -256;
    m.vy = -1900;
  } else if (b.map_hit.floor) {
    m.vx = 0;
    m.vy = 0;
    boss_face_player(e);
    pose = STAND;
  }
  m.ay = m.vy < 0 ? 48 : 24;  // heavier on the way up
  boss_move(e);
  if (b.frames >= 115 && ((b.frames - 115) & 3) == 0) {
    int32_t k = (b.frames - 115) >> 2;
    if (k <= 8) {
      int32_t a = b.facing == 6 ? (128 - 32 * k) & 511 : (32 * k + 128) & 511;
      appear_boss_bullet(13, m.x, m.y, 2 * cos_table[a], 2 * sin_table[a]);
    }
  }
  // The pose follows the frame count from before the move.
  int32_t n = pose == WALK ? 9 + walk_cycle[(f >> 4) & 3] : (pose == AIR ? 5 + ((f >> 2) & 1) : (f >> 3) & 1);
  type19_pose(e, n);
}

void boss_type19_dying(enemy* e) {
  object_base& b = e->base;
  boss_keep_player_safe();
  boss_stop(e);
  if (b.frames > 180) b.cur.vx = b.facing == 4 ? 1024 : -1024;
  boss_move_rest(e);
  boss_face_player(e);
  type19_pose(e, b.frames <= 180 ? (b.frames >> 4) & 1 : 5 + ((b.frames >> 2) & 1));
  if (b.frames <= 180 && (b.frames & 7) == 0) {
    int32_t r0 = rand_next();
    int32_t r1 = rand_next();
    int32_t a = rand_next() & 511;
    appear_esp_vec(EFFECT_PUFF, b.cur.x + ((r0 & 63) - 32) * 256, b.cur.y + ((r1 & 63) - 32) * 256, 2 * cos_table[a],
                   2 * sin_table[a]);
    sound_play_se(SE_ENEMY_DAMAGE);
  }
  if (b.frames == 360) boss_finish(e);
}

void boss_type19_step(enemy* e) {
  object_base& b = e->base;
  switch (b.alive) {
    case 8:
      boss_type19_dying(e);
      return;
    case 9:
      type19_sink(e, 96);
      type19_pose(e, (b.frames >> 4) & 1);
      break;
    case 10: {
      type19_sink(e, 24);
      int32_t n = (b.frames >> 4) & 1;
      b.anim = n;
      boss_transfer(84 * n, 144, 12);
      boss_transfer(144, 176, 7);
      draw_boss_gauge(e, 160, 157);
      break;
    }
    case 11:
      boss_face_player(e);
      type19_sink(e, 24);
      type19_pose(e, (b.frames >> 3) & 1);
      break;
    case 12:
      boss_type19_lob(e);
      break;
    case 13:
      boss_type19_dash(e);
      break;
    case 14:
      boss_type19_leap(e);
      break;
    default:
      return;
  }
  // Only the fighting states can be hit.
  if (b.alive >= 11 && b.alive <= 14) grid_entry_enemy(&b);
}

int32_t update_boss_type19(void* self) {
  enemy* e = boss_of(self);
  if (e->base.alive != 8) type19_state_change(e);
  boss_type19_step(e);
  return 0;
}

void draw_boss_type19_body(enemy* e) {
  object_base& b = e->base;
  if (b.alive == 8 && (b.cur.px < 182 || b.cur.px > 1017)) return;
  sprite_entry* s = sprite_take(12);
  if (s) {
    screen_pos p = screen_of(b.cur);
    int32_t pal = boss_palette(e);
    bool right = b.facing == 6;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c)
        sprite_put_corner(s++, right ? p.sx - 24 + 16 * c : p.sx + 8 - 16 * c, p.sy - 40 + 16 * r, 144 + 3 * r + c, pal,
                 right ? 0 : 1);
  }
  draw_boss_parts(e, -35, 157);
}

void draw_boss_type19(void* self) {
  enemy* e = boss_of(self);
  int32_t st = e->base.alive;
  if (st == 8 || st == 9 || (st >= 11 && st <= 14)) {
    draw_boss_type19_body(e);
    return;
  }
  if (st != 10) return;
  draw_boss_type19_body(e);
  sprite_entry* s = sprite_take(7);
  if (!s) return;
  screen_pos p = screen_of(e->base.cur);
  int32_t a = e->base.anim & 1;
  for (int i = 0; i < 6; ++i) sprite_put_corner(&s[i], p.sx + 12 + a + 16 * i, p.sy - 52 - a, 176 + i, 12, 0);
  sprite_put_corner(&s[6], p.sx + 12 + a, p.sy - 36 - a, 182, 12, 0);
}
