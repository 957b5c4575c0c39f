// What the bosses share: the movement step, state changes by rows, the
// set-up by rows, the dying sequence, the gauge and the sprite groups; the
// boss set-up table for appear_enemy.
#include <algorithm>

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
#include "records/records.h"
#include "records/units.h"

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

const boss_state_change* boss_state_change_due(const enemy* e, const boss_state_change* rows, int32_t count) {
  const int32_t f = e->base.frames;
  for (int32_t i = 0; i < count; ++i) {
    const boss_state_change& c = rows[i];
    if (c.state != e->base.alive) continue;
    bool due = c.test == FRAMES_FROM ? f >= c.frames : (c.test == FRAMES_OVER ? f > c.frames : f == c.frames);
    return due ? &c : nullptr;
  }
  return nullptr;
}

void boss_face_player(enemy* e) {
  e->base.facing = boss_player()->base.cur.x > e->base.cur.x ? FACING_RIGHT : FACING_LEFT;
}

enemy* boss_record(int32_t slot) {
  auto& pool = wa_objects()->enemy_pool;
  return slot < 0 || slot >= pool.capacity ? nullptr : &pool.records[slot];
}

namespace {

// The first set-up steps: boxes, the spot search whose result is dropped,
// alive BOSS_SPAWNED, motion 0, the start point (pixels) and prev := motion.
void boss_setup_place(enemy* e, const box4& box, int32_t px, int32_t py) {
  object_base& b = e->base;
  b.map_box = box;
  b.hit_box = box;
  enemy_spot spot{0, 0};
  find_enemy_spot(box, &spot);  // only its draws count
  b.alive = BOSS_SPAWNED;
  b.cur = motion{};
  motion_at_pixel(b.cur, px, py);
  b.prev = b.cur;
}

// The boss-bank palette transfer of the types 19, 20, 21 and 23.
void boss_setup_palette() { stack_transfer_pal(wa_stage()->boss_extra_bank, 0, 12, 3); }

// The scene's "_BOSS" music (stop all, then play its track), unless the
// sound is off or the scene has none.
void boss_play_music() {
  int32_t track = wa_sound()->bgm_index[BGM_BOSS];
  if (wa_settings()->no_sound != 0 || track == BGM_TRACK_NONE) return;
  sound_stop_all_bgm();
  sound_play_bgm(track);
}

// The puffs and the ring of sparks of the types 18 and 20 as they appear.
void boss_appearance_burst(const enemy* e) {
  int32_t x = e->base.cur.x, y = e->base.cur.y;
  for (int32_t i = 0; i < 4; ++i) {
    int32_t a = rand_angle();
    appear_esp_vec(EFFECT_PUFF, x, y, 2 * cos_table[a], 2 * sin_table[a]);
  }
  appear_spark_ring(x, y);
}

}  // namespace

void boss_setup(int32_t slot, const boss_setup_row& row) {
  enemy* e = boss_record(slot);
  if (!e) return;
  const motion& pl = boss_player()->base.cur;
  const int32_t x = row.x + (row.start == START_PLAYER_X ? pl.px : 0);
  const int32_t y = row.y + (row.start == START_PLAYER_Y ? pl.py : 0);
  boss_setup_place(e, row.box, x, y);
  object_base& b = e->base;
  b.facing = row.facing;
  b.alive = row.state;
  b.update = row.update;
  b.draw = row.draw;
  b.map_move = row.map_move;
  b.hit = on_damage_boss;
  e->fire = row.fire;
  e->work[0] = row.work0;
  for (const boss_start_transfer& t : row.transfers)
    if (t.count > 0) boss_transfer(t.first, t.target, t.count);
  if (row.palette) boss_setup_palette();
  if (row.debris) row.debris(e);
  boss_play_music();
  if (row.burst) boss_appearance_burst(e);
}

void boss_transfer(int32_t first, int32_t target, int32_t count) {
  stack_transfer_sp(wa_stage()->boss_bank, first, target, count);
}

namespace {

// Every dying frame begins so.
void boss_dying_hold(enemy* e) {
  player_record* p = boss_player();
  p->invincible = BOSS_DYING_INVINCIBLE;
  p->no_blink = 1;
  boss_stop(e);
}

// Frames as raised by the move.
bool boss_dying_effect_due(const enemy* e) {
  return e->base.frames <= BOSS_DYING_EFFECT_FRAMES && (e->base.frames & 7) == 0;
}

// The clear music and the release into the enemy pool.
void boss_finish(enemy* e) {
  sound_play_clear_bgm(wa_stage()->stage - 1);
  stack_push(e);
}

}  // namespace

void boss_dying_sequence(enemy* e, const boss_dying_steps& steps) {
  boss_dying_hold(e);
  if (steps.before_move) steps.before_move(e);
  boss_move(e);
  steps.pose(e);
  if (steps.effect && boss_dying_effect_due(e)) steps.effect(e);
  if (e->base.frames == steps.end_frame) boss_finish(e);
}

namespace {

// A large explosion up to 32 pixels from the boss.
void boss_dying_explosion(enemy* e) {
  int32_t r0 = rand_next();
  int32_t r1 = rand_next();
  appear_exp(EXPLOSION_LARGE, e->base.cur.x + px_to_fixed((r0 & 63) - 32), e->base.cur.y + px_to_fixed((r1 & 63) - 32),
             512);
  sound_play_se(SE_ENEMY_DOWN);
}

}  // namespace

void boss_dying_sequence(enemy* e, boss_pose_fn pose) {
  boss_dying_sequence(e, boss_dying_steps{nullptr, pose, boss_dying_explosion, BOSS_DYING_FRAMES});
}

void boss_put_mirrored_row(sprite_entry* s, int32_t sx, int32_t top, const int32_t patterns[6], int32_t pal) {
  static const int32_t dx[6] = {-48, 32, -32, 16, -16, 0};
  for (int i = 0; i < 6; ++i) sprite_put_corner(&s[i], sx + dx[i], top, patterns[i], pal, i & 1);
}

void boss_put_symmetric_rows(sprite_entry* s, int32_t sx, int32_t top, int32_t first, int32_t rows, int32_t pal) {
  for (int32_t r = 0; r < rows; ++r) {
    int32_t q = first + 3 * r;
    const int32_t row[6] = {q, q, q + 1, q + 1, q + 2, q + 2};
    boss_put_mirrored_row(s + 6 * r, sx, top + 16 * r, row, pal);
  }
}

void boss_put_grid(sprite_entry* s, int32_t sx, int32_t top, int32_t first, int32_t rows, int32_t cols, int32_t pal,
                   int32_t mirror) {
  const int32_t left = sx - 8 * cols;
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < cols; ++c) {
      int32_t x = mirror ? left + 16 * (cols - 1 - c) : left + 16 * c;
      sprite_put_corner(s++, x, top + 16 * r, first + cols * r + c, pal, mirror);
    }
}

void draw_boss_body48(enemy* e, int32_t first, bool symmetric, int32_t strip_dy, int32_t gauge_slots) {
  if (boss_dying_hidden(e)) return;
  if (sprite_entry* s = sprite_take(48)) {
    screen_pos p = screen_of(e->base.cur);
    if (symmetric)
      boss_put_symmetric_rows(s, p.sx, p.sy - 64, first, 8, boss_palette(e));
    else
      boss_put_grid(s, p.sx, p.sy - 64, first, 8, 6, boss_palette(e), e->base.facing != FACING_LEFT);
  }
  draw_boss_parts(e, strip_dy, gauge_slots);
}

void draw_boss_gauge(enemy* e, int32_t first, int32_t target) {
  int32_t b = 0;
  if (e->max_hit_points > 0)
    b = static_cast<int32_t>(static_cast<int64_t>(e->hit_points) * 1984 / e->max_hit_points) >> 6;
  // A dying boss's negative hit points show the empty gauge.
  b = std::clamp(b, 0, 31);
  const int32_t bank = wa_stage()->boss_bank;
  stack_transfer_sp(bank, first, target, 1);
  stack_transfer_sp(bank, b >= 16 ? first + 17 : first + 1 + b, target + 1, 1);
  stack_transfer_sp(bank, b >= 16 ? first + 1 + (b - 16) : first + 1, target + 2, 1);
}

void draw_boss_parts(enemy* e, int32_t dy, int32_t pattern) {
  if (e->base.alive == BOSS_DYING) return;
  sprite_entry* s = sprite_take(4);
  if (!s) return;
  const screen_pos p = screen_of(e->base.cur);
  const int32_t top = p.sy + dy - 16;
  sprite_put_corner(&s[0], p.sx - 32, top, pattern, BOSS_PAL_STRIP);
  // The mirrored end at sx + 15, not 16: it overlaps the middle piece by a
  // pixel, so the strip is one pixel narrower than its pieces, as the game shows it.
  sprite_put_corner(&s[1], p.sx + 15, top, pattern, BOSS_PAL_STRIP, 1);
  sprite_put_corner(&s[2], p.sx - 16, top, pattern + 1, BOSS_PAL_STRIP);
  sprite_put_corner(&s[3], p.sx, top, pattern + 2, BOSS_PAL_STRIP);
}

namespace {

constexpr boss_setup_list boss_setups() {
  boss_setup_list t{};
  t.of_type[ENEMY_BOSS1] = setup_boss_type17;
  t.of_type[ENEMY_BOSS2] = setup_boss_type18;
  t.of_type[ENEMY_BOSS3] = setup_boss_type19;
  t.of_type[ENEMY_BOSS4] = setup_boss_type20;
  t.of_type[ENEMY_BOSS5] = setup_boss_type21;
  t.of_type[ENEMY_SATELLITE] = setup_satellite;
  t.of_type[ENEMY_BOSS6] = setup_boss_type23;
  return t;
}

}  // namespace

// For appear_enemy: a set-up for each type that is_boss names.
constexpr boss_setup_list boss_setup_table = boss_setups();
