#include "core/boss/boss.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"
#include "core/fx/explosion.h"
#include "core/stage/pools.h"
#include "core/stage/sound_rules.h"
#include "core/stage/sprite_table.h"
#include "host/transfer.h"

void boss_move(enemy* e) {
  motion& m = e->base.cur;
  m.vx += m.ax;
  m.vy += m.ay;
  boss_move_rest(e);
}

void boss_move_rest(enemy* e) {
  object_base& b = e->base;
  b.cur.x += b.cur.vx;
  b.cur.y += b.cur.vy;
  b.cur.px = b.cur.x >> 8;
  b.cur.py = b.cur.y >> 8;
  if (b.map_move) b.map_move(&b, 0, &b.map_hit);
  b.prev = b.cur;
  b.frames += 1;
}

void boss_face_player(enemy* e) { e->base.facing = boss_player()->base.cur.x > e->base.cur.x ? 6 : 4; }

void boss_transfer(int32_t first, int32_t target, int32_t count) {
  stack_transfer_sp(wa_stage()->boss_bank, first, target, count);
}

void boss_setup_place(enemy* e, const box4& box, int32_t px, int32_t py) {
  object_base& b = e->base;
  b.map_box = box;
  b.hit_box = box;
  enemy_spot spot{0, 0};
  find_enemy_spot(box, &spot);  // only its draws count
  b.alive = 1;
  b.cur = motion{};
  b.cur.px = px;
  b.cur.py = py;
  b.cur.x = px * 256;
  b.cur.y = py * 256;
  b.prev = b.cur;
}

void boss_setup_palette() { stack_transfer_pal(wa_stage()->boss_extra_bank, 0, 12, 3); }

void boss_play_music() {
  int32_t track = wa_sound()->bgm_index[BGM_BOSS];
  if (wa_settings()->no_sound != 0 || track == BGM_TRACK_NONE) return;
  sound_stop_all_bgm();
  sound_play_bgm(track);
}

void boss_keep_player_safe() {
  player_record* p = boss_player();
  p->invincible = 600;
  p->no_blink = 1;
}

void boss_finish(enemy* e) {
  sound_play_clear_bgm(wa_stage()->stage - 1);
  stack_push(e);
}

int32_t boss_dying_explosions(enemy* e) {
  int32_t f = e->base.frames;
  if (f <= 180 && (f & 7) == 0) {
    int32_t r0 = rand_next();
    int32_t r1 = rand_next();
    appear_exp(1, e->base.cur.x + ((r0 & 63) - 32) * 256, e->base.cur.y + ((r1 & 63) - 32) * 256, 512);
    sound_play_se(SE_ENEMY_DOWN);
  }
  if (f == 360) {
    boss_finish(e);
    return 1;
  }
  return 0;
}

boss_screen boss_screen_pos(const object_base& b) {
  const stage_context* st = wa_stage();
  return boss_screen{(b.cur.x - st->camera_x) >> 8, (b.cur.y - st->camera_y) >> 8};
}

void boss_put(sprite_entry* s, int32_t left, int32_t top, int32_t pattern, int32_t pal, int32_t mirror) {
  sprite_put(s, left + 16, top + 16, pattern, pal, mirror, 0);
}

void boss_put_mirrored_row(sprite_entry* s, int32_t sx, int32_t top, const int32_t patterns[6], int32_t pal) {
  static const int32_t dx[6] = {-48, 32, -32, 16, -16, 0};
  for (int i = 0; i < 6; ++i) boss_put(&s[i], sx + dx[i], top, patterns[i], pal, i & 1);
}

void boss_put_block48(sprite_entry* s, const enemy* e, int32_t first, int32_t sx, int32_t sy) {
  int32_t pal = boss_palette(e);
  bool left = e->base.facing == 4;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 6; ++c) {
      int32_t x = left ? sx - 48 + 16 * c : sx + 32 - 16 * c;
      boss_put(s++, x, sy - 64 + 16 * r, first + 6 * r + c, pal, left ? 0 : 1);
    }
}
