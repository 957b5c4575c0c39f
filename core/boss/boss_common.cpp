#include "core/base/motion.h"
#include "core/base/pools.h"
#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "core/boss/boss.h"
#include "core/boss/boss_internal.h"
#include "core/enemy/enemy.h"
#include "core/fx/effect.h"
#include "core/fx/explosion.h"
#include "host/transfer.h"

namespace {

void boss_after_move(object_base& b) {
  object_map_move(b, 0);
  b.prev = b.cur;
  b.frames += 1;
}

}  // namespace

void boss_move(enemy* e) {
  motion_step(e->base.cur);
  boss_after_move(e->base);
}

void boss_move_rest(enemy* e) {
  motion_move(e->base.cur);
  boss_after_move(e->base);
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

void boss_appearance_burst(const enemy* e) {
  int32_t x = e->base.cur.x, y = e->base.cur.y;
  for (int32_t i = 0; i < 4; ++i) {
    int32_t a = rand_next() & 511;
    appear_esp_vec(EFFECT_PUFF, x, y, 2 * cos_table[a], 2 * sin_table[a]);
  }
  for (int32_t a = 0; a < 512; a += 64) appear_esp_vec(EFFECT_LONG_SPARK, x, y, 2 * cos_table[a], 2 * sin_table[a]);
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
    appear_exp(EXPLOSION_LARGE, e->base.cur.x + ((r0 & 63) - 32) * 256, e->base.cur.y + ((r1 & 63) - 32) * 256, 512);
    sound_play_se(SE_ENEMY_DOWN);
  }
  if (f == 360) {
    boss_finish(e);
    return 1;
  }
  return 0;
}

void boss_put_mirrored_row(sprite_entry* s, int32_t sx, int32_t top, const int32_t patterns[6], int32_t pal) {
  static const int32_t dx[6] = {-48, 32, -32, 16, -16, 0};
  for (int i = 0; i < 6; ++i) sprite_put_corner(&s[i], sx + dx[i], top, patterns[i], pal, i & 1);
}

void boss_put_block48(sprite_entry* s, const enemy* e, int32_t first, int32_t sx, int32_t sy) {
  int32_t pal = boss_palette(e);
  bool left = e->base.facing == 4;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 6; ++c) {
      int32_t x = left ? sx - 48 + 16 * c : sx + 32 - 16 * c;
      sprite_put_corner(s++, x, sy - 64 + 16 * r, first + 6 * r + c, pal, left ? 0 : 1);
    }
}

void draw_boss_gauge(enemy* e, int32_t first, int32_t target) {
  int32_t b = 0;
  if (e->max_hit_points > 0)
    b = static_cast<int32_t>(static_cast<int64_t>(e->hit_points) * 1984 / e->max_hit_points) >> 6;
  // A dying boss's negative hit points show the empty gauge.
  b = b < 0 ? 0 : (b > 31 ? 31 : b);
  const int32_t bank = wa_stage()->boss_bank;
  stack_transfer_sp(bank, first, target, 1);
  stack_transfer_sp(bank, b >= 16 ? first + 17 : first + 1 + b, target + 1, 1);
  stack_transfer_sp(bank, b >= 16 ? first + 1 + (b - 16) : first + 1, target + 2, 1);
}

void draw_boss_parts(enemy* e, int32_t dy, int32_t pattern) {
  if (e->base.alive == 8) return;
  sprite_entry* s = sprite_take(4);
  if (!s) return;
  const screen_pos p = screen_of(e->base.cur);
  const int32_t top = p.sy + dy - 16;
  sprite_put_corner(&s[0], p.sx - 32, top, pattern, 7);
  sprite_put_corner(&s[1], p.sx + 15, top, pattern, 7, 1);
  sprite_put_corner(&s[2], p.sx - 16, top, pattern + 1, 7);
  sprite_put_corner(&s[3], p.sx, top, pattern + 2, 7);
}

// Types 17 to 23, for appear_enemy.
const boss_setup_fn boss_setup_table[ENEMY_TYPE_COUNT - FIRST_BOSS_TYPE] = {
    setup_boss_type17, setup_boss_type18, setup_boss_type19, setup_boss_type20,
    setup_boss_type21, setup_satellite, setup_boss_type23,
};
