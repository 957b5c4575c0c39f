// The blade slash, its waves and the bomb.
#include "core/player/blade.h"

#include <cstring>

#include "core/base/hit_grid.h"
#include "core/base/motion.h"
#include "core/base/pools.h"
#include "core/base/sound_rules.h"
#include "core/base/sprite_table.h"
#include "core/fx/explosion.h"
#include "core/player/player.h"
#include "host/corelog.h"
#include "host/transfer.h"
#include "records/units.h"

// Goes through core_log_once with LOG_ONCE_BLADE_SPRITES, so the line is written once per run
// however many sprites are refused.
void log_blade_sprites_full() { core_log_once(LOG_ONCE_BLADE_SPRITES, "draw_blade : SPの最大値を超えました。\n"); }

namespace {

// The frames the slash runs, a wave flies, the bomb lasts.
enum { BLADE_FRAMES = 8, WAVE_FRAMES = 8, BOMB_FRAMES = 240 };
// Damage of one hit of the slash, the two waves and the bomb.
enum { BLADE_DAMAGE = 300, WAVE_DAMAGE = 160, WAVE_STRONG_DAMAGE = 180, BOMB_DAMAGE = 150 };
// The waves' speeds, in 8.8 a frame: the level wave straight ahead, the two
// slanting waves up and down, starting 4 pixels above and below the slash.
enum : int32_t {
  WAVE_SPEED = 8 * PIXEL,
  // About 7 pixels a frame across (1800 / 256), against 2 pixels a frame up or down.
  SLANT_WAVE_VX = 1800,
  SLANT_WAVE_VY = 2 * PIXEL,
  SLANT_WAVE_OFFSET = 4 * PIXEL,
};

// move_blade keeps the slash 24 pixels ahead of the player and sends out waves by lv_blade: a
// straight wave on frame 1 from level 1, an upper slant on frame 3 from level 2, and a lower slant
// on frame 5 from level 3. The straight wave turns strong from level 4 and the slants from level
// 5, so level 4 gives one strong and two normal waves.
int32_t move_blade(void* self) {
  blade_record* bl = static_cast<blade_record*>(self);
  object_base& b = bl->base;
  const object_base& pb = wa_objects()->player.base;
  // The slash ends at once if the player goes idle.
  if (pb.alive == JIKI_IDLE) {
    b.alive = 0;
    return 0;
  }
  if (b.frames >= BLADE_FRAMES) {
    b.alive = 0;
    // frames is reset to 0 when the slash ends after BLADE_FRAMES updates.
    b.frames = 0;
    return 0;
  }
  const int32_t sign = pb.facing == FACING_LEFT ? -1 : 1;
  // This overrides the 40-pixel offset set in start_blade from the first update on.
  b.cur.x = pb.cur.x + sign * px_to_fixed(24);
  b.cur.y = pb.cur.y;
  // Recomputes px and py after writing the 8.8 coordinates so that drawing and hit tests agree.
  recompute_pixels(b.cur);
  blade_pattern_transfer(b.frames);

  const int32_t lv = wa_score()->lv_blade;
  const int32_t x = b.cur.x;
  const int32_t y = b.cur.y;
  if (b.frames == 1 && lv >= 1)
    appear_subeweapon(lv >= 4 ? SUBWEAPON_WAVE_STRONG : SUBWEAPON_WAVE, x, y, sign * WAVE_SPEED, 0);
  if (b.frames == 3 && lv >= 2)
    appear_subeweapon(lv >= 5 ? SUBWEAPON_WAVE_STRONG : SUBWEAPON_WAVE, x, y - SLANT_WAVE_OFFSET, sign * SLANT_WAVE_VX,
                      -SLANT_WAVE_VY);
  if (b.frames == 5 && lv >= 3)
    appear_subeweapon(lv >= 5 ? SUBWEAPON_WAVE_STRONG : SUBWEAPON_WAVE, x, y + SLANT_WAVE_OFFSET, sign * SLANT_WAVE_VX,
                      SLANT_WAVE_VY);
  // frames is counted up after the wave checks, so they test the count before this frame's
  // increment.
  b.frames += 1;
  return 0;
}

}  // namespace

void start_blade() {
  object_work* ow = wa_objects();
  blade_record* bl = &ow->blade;
  const object_base& pb = ow->player.base;
  // Clears every field, counters and damage included, before the needed ones are set.
  std::memset(static_cast<void*>(bl), 0, sizeof *bl);
  object_base& b = bl->base;
  motion_at_pixel(b.cur, pb.cur.px + (pb.facing == FACING_LEFT ? -40 : 40), pb.cur.py);
  b.prev = b.cur;
  b.update = move_blade;
  b.draw = draw_blade;
  // A box 52 by 28 pixels around the slash.
  b.hit_box = box4{-26, -14, 26, 14};
  b.facing = pb.facing;
  b.alive = BLADE_ACTIVE;
  b.frames = 0;
  bl->damage = BLADE_DAMAGE;
  sound_play_se(SE_BLADE);
}

void blade_pattern_transfer(int32_t frames) {
  // Each pair of frames selects the next three patterns: frames 4 and 5 copy from 3 * (28 + 2) =
  // 90.
  stack_transfer_sp(0, 3 * (28 + (frames >> 1)), wa_stage()->sprite_base + PAT_BLADE, 3);
}

// Three sprites 16 pixels apart at sx - 8, sx + 8 and sx + 24; facing left flips them and fills
// those places in reverse order.
void draw_blade(void* self) {
  const blade_record* bl = static_cast<const blade_record*>(self);
  const object_base& b = bl->base;
  const stage_context* st = wa_stage();
  const screen_pos p = screen_of(b.cur);
  const int32_t sx = p.sx;
  const int32_t sy = p.sy + 8;
  const bool left = b.facing == FACING_LEFT;
  for (int32_t i = 0; i < 3; ++i) {
    sprite_entry* e = sprite_take_front();
    if (!e) {
      log_blade_sprites_full();
      // A refused sprite is logged, and the remaining pieces are still tried.
      continue;
    }
    sprite_put(e, left ? sx + 24 - 16 * i : sx - 8 + 16 * i, sy, st->sprite_base + PAT_BLADE + i, 6, left, 0);
  }
}

// A slot is taken first, so a full pool drops the sub-weapon; an unknown kind gives its slot back
// and is logged once.
void appear_subeweapon(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy) {
  object_work* ow = wa_objects();
  auto& pool = ow->subweapon_pool;
  const int32_t slot = pool_pop_slot(pool);
  if (slot < 0) return;
  if (kind == SUBWEAPON_WAVE || kind == SUBWEAPON_WAVE_STRONG) {
    subweapon* s = pool_link(pool, slot);
    motion_place(s->base.cur, x, y, vx, vy);
    s->base.hit_box = box4{-24, -12, 24, 12};
    // A vx of 0 counts as facing right.
    s->base.facing = vx < 0 ? FACING_LEFT : FACING_RIGHT;
    s->base.update = wave_update;
    s->base.draw = wave_draw;
    s->kind = kind;
    s->damage = kind == SUBWEAPON_WAVE ? WAVE_DAMAGE : WAVE_STRONG_DAMAGE;
    s->hit_kind = HIT_BLADE;
  } else if (kind == SUBWEAPON_BOMB) {
    // The bomb gets no position here, because bomb_update places it on the screen's centre every
    // frame.
    subweapon* s = pool_link(pool, slot);
    s->kind = SUBWEAPON_BOMB;
    s->hit_kind = HIT_BOMB;
    s->damage = BOMB_DAMAGE;
    s->base.update = bomb_update;
    // The player gets bomb invincibility only when not idle.
    if (ow->player.base.alive != JIKI_IDLE) ow->player.invincible = INVINCIBLE_BOMB;
  } else {
    pool_give_back(pool, slot);
    core_log_once(LOG_ONCE_SUBWEAPON_KIND, "appear_subeweapon : 不明なサブウェポンタイプ %d\n", kind);
  }
}

int32_t wave_update(void* self) {
  subweapon* s = static_cast<subweapon*>(self);
  motion_move(s->base.cur);
  s->base.frames += 1;
  // The wave is removed on the first update where frames exceeds WAVE_FRAMES.
  if (s->base.frames > WAVE_FRAMES) stack_push(s);
  return 0;
}

void wave_draw(void* self) {
  const subweapon* s = static_cast<const subweapon*>(self);
  const object_base& b = s->base;
  const stage_context* st = wa_stage();
  // Two entries are taken together, and the second half is written through e + 1.
  sprite_entry* e = sprite_take(2);
  if (!e) return;
  const screen_pos p = screen_of(b.cur);
  const int32_t x = p.sx;
  const int32_t y = p.sy + 8;
  // (frames - 1) & 6 steps the pattern by 2 every two frames: frames 1 to 2 give +0 and frames 7
  // to 8 give +6.
  const int32_t t = st->sprite_base + PAT_WAVE + ((b.frames - 1) & 6);
  const int32_t pal = s->kind == SUBWEAPON_WAVE ? 6 : 7;
  // Facing left swaps the two halves and flips both.
  if (b.facing == FACING_LEFT) {
    sprite_put(e, x, y, t + 1, pal, 1, 0);
    sprite_put(e + 1, x + 16, y, t, pal, 1, 0);
  } else {
    sprite_put(e, x, y, t, pal, 0, 0);
    sprite_put(e + 1, x + 16, y, t + 1, pal, 0, 0);
  }
}

int32_t bomb_update(void* self) {
  subweapon* s = static_cast<subweapon*>(self);
  object_base& b = s->base;
  object_work* ow = wa_objects();
  const stage_context* st = wa_stage();
  // Every fourth frame an explosion appears at a random spot 0 to 255 pixels right of and below
  // the camera origin.
  if ((b.frames & 3) == 0) {
    const int32_t r1 = rand_next();
    const int32_t r2 = rand_next();
    appear_exp(EXPLOSION_BOMB, st->camera_x + px_to_fixed(r1 & 0xFF), st->camera_y + px_to_fixed(r2 & 0xFF), 256);
  }
  if ((b.frames & 15) == 0) sound_play_se(SE_BOMB_EXP);
  // the screen's centre
  b.cur.x = st->camera_x + px_to_fixed(VIEW_PX / 2);
  b.cur.y = st->camera_y + px_to_fixed(VIEW_PX / 2);
  recompute_pixels(b.cur);
  // A 256 by 256 pixel box around the centre.
  b.hit_box = box4{-128, -128, 128, 128};
  for_each_active(ow->bullet_pool, [](enemy_bullet* bullet) {
    // Every enemy bullet except debris is removed, on each frame of the bomb.
    if (bullet->kind != BULLET_DEBRIS) stack_push(bullet);  // the debris stays
  });
  // Rewritten every frame, so the player still has INVINCIBLE_AFTER left when the bomb ends.
  ow->player.invincible = INVINCIBLE_AFTER;
  b.frames += 1;
  // The bomb is removed once frames exceeds BOMB_FRAMES.
  if (b.frames > BOMB_FRAMES) stack_push(s);
  return 0;
}
