// Boss bullets, kinds 11 to 14: spawn, moves (frames rises by 2 in each
// update), the bomb's bounces and blade strikes, and the draws.
#include "core/boss/boss_bullet.h"

#include <algorithm>

#include "core/base/hit_grid.h"
#include "core/base/map_collision.h"
#include "core/base/pools.h"
#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "core/enemy/enemy_bullet.h"
#include "core/fx/effect.h"
#include "core/player/blade.h"
#include "host/corelog.h"
#include "records/records.h"
#include "records/units.h"

namespace {

// The homing kinds stop at HOMING_STOP, home from HOMING_START to the end
// of their window, and end off the view once older than HOMING_AGE.
enum { HOMING_STOP = 40, HOMING_START = 61, HOMING_AGE = 600 };
enum { HOMING_END_SMALL = 299, HOMING_END_LARGE = 199 };
// Speeds in 8.8 a frame, the turn and the gravity in 8.8 a frame a frame.
// The bomb ends when a bounce leaves it slower than BOMB_LAST_BOUNCE.
enum : int32_t {
  HOMING_TURN = 3 * PIXEL / 32,
  HOMING_TOP_SPEED = 16 * PIXEL,  // on each axis
  BULLET_GRAVITY = 3 * PIXEL / 32,
  BOMB_LAST_BOUNCE = 3 * PIXEL / 2,
};
// The bomb ends once older than BOMB_AGE; a strike holds off the next for
// BOMB_STRIKE_COOLDOWN frames.
enum { BOMB_AGE = 500, BOMB_STRIKE_COOLDOWN = 5 };

int32_t clamp_speed(int32_t v) { return std::clamp<int32_t>(v, -HOMING_TOP_SPEED, HOMING_TOP_SPEED); }

bool outside_section(const motion& m) {
  const box4& sb = wa_stage()->section_bounds;
  return m.px < sb.x1 || m.px > sb.x2 || m.py < sb.y1 || m.py > sb.y2;
}

// The move: motion, map move, prev := motion, frames += 1. Each update
// adds 1 to frames again at its end, so frames rises by 2 a frame.
void bullet_move(enemy_bullet* b) {
  object_base& o = b->base;
  motion_step(o.cur);
  object_map_move(o, 0);
  o.prev = o.cur;
  o.frames += 1;
}

void bullet_move_register(enemy_bullet* b) {
  bullet_move(b);
  grid_entry_ebullet(&b->base);
}

void homing(enemy_bullet* b, int32_t window_end) {
  object_base& o = b->base;
  const motion& p = wa_objects()->player.base.cur;
  if (o.frames == HOMING_STOP) {
    o.cur.vx = 0;
    o.cur.vy = 0;
  } else if (o.frames >= HOMING_START && o.frames <= window_end) {
    o.cur.vx = clamp_speed(o.cur.vx + (p.x > o.cur.x ? HOMING_TURN : -HOMING_TURN));
    o.cur.vy = clamp_speed(o.cur.vy + (p.y > o.cur.y ? HOMING_TURN : -HOMING_TURN));
  }
  bullet_move_register(b);
  if (outside_section(o.cur) || (o.frames > HOMING_AGE && o.offscreen)) {
    stack_push(b);
    return;
  }
  o.frames += 1;
}

// The blade slash, or else the first live blade wave, touching the bomb.
bool struck_by_blade(const enemy_bullet* b) {
  object_work* ow = wa_objects();
  if (ow->blade.base.alive && hit_test_rect(&ow->blade.base, &b->base)) return true;
  return any_active(ow->subweapon_pool, [b](const subweapon* w) {
    return (w->kind == SUBWEAPON_WAVE || w->kind == SUBWEAPON_WAVE_STRONG) && w->base.alive &&
           hit_test_rect(&w->base, &b->base);
  });
}

void draw_kind11(void* self) {
  const object_base& o = static_cast<enemy_bullet*>(self)->base;
  sprite_entry* s = sprite_take(1);
  if (!s) return;
  sprite_put_corner(s, screen_of(o.cur), -8, -8, wa_stage()->sprite_base + 74 + ((o.frames >> 2) & 3), 7);
}

void draw_kind12(void* self) {
  const object_base& o = static_cast<enemy_bullet*>(self)->base;
  sprite_entry* s = sprite_take(1);
  if (!s) return;
  sprite_put_corner(s, screen_of(o.cur), -8, -8, 62 + ((o.frames >> 3) & 1), 12);
}

void draw_kind13(void* self) {
  const object_base& o = static_cast<enemy_bullet*>(self)->base;
  sprite_entry* s = sprite_take(2);
  if (!s) return;
  screen_pos p = screen_of(o.cur);
  int32_t k = (o.frames >> 3) & 1;
  sprite_put_corner(&s[0], p, -8, -16, 160 + 2 * k, 13);
  sprite_put_corner(&s[1], p, -8, 0, 161 + 2 * k, 13);
}

void draw_kind14(void* self) {
  const object_base& o = static_cast<enemy_bullet*>(self)->base;
  sprite_entry* s = sprite_take(4);
  if (!s) return;
  screen_pos p = screen_of(o.cur);
  sprite_put_corner(&s[0], p, -16, -16, 176, 13);
  sprite_put_corner(&s[1], p, 0, -16, 177, 13);
  sprite_put_corner(&s[2], p, -16, 0, 178, 13);
  sprite_put_corner(&s[3], p, 0, 0, 179, 13);
}

int32_t boss_bullet_move_gravity(void* self) {
  enemy_bullet* b = static_cast<enemy_bullet*>(self);
  object_base& o = b->base;
  o.cur.ay = BULLET_GRAVITY;
  bullet_move_register(b);
  const box4& sb = wa_stage()->section_bounds;
  if (o.cur.py < sb.y1 || o.cur.py > sb.y2) {
    stack_push(b);
    return 0;
  }
  o.frames += 1;
  return 0;
}

// Kind 12 homes up to frames 299, kind 14 up to 199.
int32_t boss_bullet_move_homing(void* self) {
  enemy_bullet* b = static_cast<enemy_bullet*>(self);
  homing(b, b->kind == BOSS_BULLET_HOMING_LARGE ? HOMING_END_LARGE : HOMING_END_SMALL);
  return 0;
}

int32_t boss_bullet_move_bomb(void* self) {
  enemy_bullet* b = static_cast<enemy_bullet*>(self);
  object_base& o = b->base;
  int32_t old_vy = o.cur.vy;
  o.cur.ay = BULLET_GRAVITY;
  bullet_move(b);
  if (o.map_hit.floor) {
    o.cur.vy = -(old_vy >> 1);
    if (o.cur.vy > -BOMB_LAST_BOUNCE && o.cur.vy < BOMB_LAST_BOUNCE) {
      grid_entry_ebullet(&o);
      stack_push(b);
      return 0;
    }
  }
  grid_entry_ebullet(&o);
  if (o.frames > BOMB_AGE) {
    stack_push(b);
    return 0;
  }
  int32_t& cooldown = o.work[0];
  if (cooldown > 0) cooldown -= 1;
  if (cooldown == 0 && struck_by_blade(b)) {
    cooldown = BOMB_STRIKE_COOLDOWN;
    int32_t a = rand_angle();
    appear_esp_vec(EFFECT_SHORT_SPARK, o.cur.x, o.cur.y, cos_table[a], sin_table[a]);
    sound_play_se(SE_DASH_HIT);
  }
  o.frames += 1;
  return 0;
}

struct boss_bullet_kind {
  object_update_fn update;
  object_draw_fn draw;
  object_map_move_fn map_move;
  object_hit_fn hit;
};

const boss_bullet_kind kinds[4] = {
    {boss_bullet_move_gravity, draw_kind11, nullptr, ebullet_on_hit},
    {boss_bullet_move_homing, draw_kind12, nullptr, ebullet_on_hit},
    {boss_bullet_move_bomb, draw_kind13, move_fall_floor, boss_bullet_on_hit_bomb},
    {boss_bullet_move_homing, draw_kind14, nullptr, ebullet_on_hit},
};

}  // namespace

enemy_bullet* appear_boss_bullet(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy) {
  const bool kind_ok = kind >= BOSS_BULLET_FALLING && kind <= BOSS_BULLET_HOMING_LARGE;
  const int32_t slot = bullet_take_slot(kind, kind_ok, "ボス弾の種別が不正です。type=%d\n");
  if (slot < 0) return nullptr;
  enemy_bullet* b = pool_link(wa_objects()->bullet_pool, slot);
  const boss_bullet_kind& k = kinds[kind - BOSS_BULLET_FALLING];
  object_base& o = b->base;
  b->kind = kind;
  o.hit_box = box4{-1, -1, 1, 1};
  motion_place(o.cur, x, y, vx, vy);
  o.prev = o.cur;
  o.alive = 1;
  o.update = k.update;
  o.draw = k.draw;
  o.map_move = k.map_move;
  o.hit = k.hit;
  return b;
}

void boss_bullet_on_hit_bomb(int32_t, void* self, void*, int32_t) {
  enemy_bullet* b = static_cast<enemy_bullet*>(self);
  int32_t a = rand_angle();
  int32_t c = rand_angle();
  appear_esp_vec(EFFECT_SHORT_SPARK, b->base.cur.x, b->base.cur.y, cos_table[a], sin_table[a]);
  appear_esp_vec(EFFECT_SHORT_SPARK, b->base.cur.x, b->base.cur.y, (3 * cos_table[c]) >> 1, (3 * sin_table[c]) >> 1);
  b->base.alive = 0;
  sound_play_se(SE_DASH_HIT);
  stack_push(b);
}
