// Effects: the thirteen kinds' updates and draws, their appearance, and
// the bursts and the hopping creature they share with the explosions and
// the debris bullets.
#include "core/fx/effect.h"

#include <algorithm>

#include "core/base/map_collision.h"
#include "core/base/pools.h"
#include "core/base/sprite_table.h"
#include "host/corelog.h"
#include "host/transfer.h"
#include "records/units.h"

namespace {

// base.alive of a point spark once it moves in screen coordinates, from
// the frame POINT_SPARK_TURN on.
enum { POINT_SPARK_ON_SCREEN = 6, POINT_SPARK_TURN = 20 };
// Every callback receives its object as void*. This cast back is only sound for records taken from
// the effect pool.
effect* as_effect(void* self) { return static_cast<effect*>(self); }

// Every effect pattern except the debris and shell slots is an offset from the current stage's
// sprite_base.
int32_t base_pattern() { return wa_stage()->sprite_base; }

// ---- updates

int32_t spark_update(void* self) {
  effect* e = as_effect(self);
  motion_step(e->base.cur);
  e->base.anim = e->base.frames >> 2;
  if (e->base.anim >= 5) stack_push(e);
  e->base.frames += 1;
  return 0;
}

int32_t puff_update(void* self) { return large_burst_update(as_effect(self)); }

int32_t multiplier_update(void* self) {
  effect* e = as_effect(self);
  // rises 8 pixels a frame for five frames, then stands
  e->base.cur.vy = e->base.frames < 5 ? -px_to_fixed(8) : 0;
  motion_step(e->base.cur);
  // The multiplier is pushed on the update that sees frames 45. Its draw blinks from frame 25 on.
  if (e->base.frames >= 45) stack_push(e);
  e->base.frames += 1;
  return 0;
}

int32_t point_spark_update(void* self) {
  effect* e = as_effect(self);
  motion& m = e->base.cur;
  // Before frame 20 the spark moves in world coordinates. At frame 20 it is shifted into screen
  // coordinates and marked POINT_SPARK_ON_SCREEN, so the draw stops subtracting the camera.
  if (e->base.frames == POINT_SPARK_TURN) {
    // From here on in screen coordinates, heading for the corner (256, 256).
    m.x -= wa_stage()->camera_x;
    m.y -= wa_stage()->camera_y;
    // The speed is 1/16 of the distance left at the turn, so the spark reaches the corner 16
    // frames later. For example, from x 100 px it moves (256 - 100) / 16 = 9.75 px a frame.
    m.vx = (px_to_fixed(VIEW_PX) - m.x) >> 4;
    m.vy = (px_to_fixed(VIEW_PX) - m.y) >> 4;
    e->base.alive = POINT_SPARK_ON_SCREEN;
  }
  motion_step(m);
  if (e->base.frames > POINT_SPARK_TURN) {
    e->base.offscreen = 0;
    // After the turn it is pushed as soon as either pixel coordinate leaves -8..262. offscreen is
    // 1 only on that frame.
    if (m.px > 262 || m.py > 262 || m.px < -8 || m.py < -8) {
      e->base.offscreen = 1;
      stack_push(e);
    }
  }
  e->base.frames += 1;
  e->base.anim = (e->base.frames >> 4) & 1;
  return 0;
}

int32_t runner_update(void* self) {
  effect* e = as_effect(self);
  object_base& b = e->base;
  fall_step(&b);
  b.frames += 1;
  // The first frame on a floor, while param is still 0, starts a 5 px a frame run in the facing
  // direction. param 1 keeps this from repeating.
  if (b.map_hit.floor && e->param == 0) {
    e->param = 1;
    b.cur.vx = b.facing == FACING_LEFT ? -px_to_fixed(5) : px_to_fixed(5);
  }
  const screen_pos p = screen_of(b.cur);
  // The edges count as outside: a screen x or y of 0 or 255 pushes the runner.
  if (p.sx <= 0 || p.sx >= 255 || p.sy <= 0 || p.sy >= 255) stack_push(e);
  b.anim = (b.frames >> 2) & 1;
  return 0;
}

int32_t flash_update(void* self) {
  effect* e = as_effect(self);
  motion& m = e->base.cur;
  // The flash stands still. anim is 0 up to frame 5 and 1 after it, and the flash is pushed on the
  // tenth update, when frames reaches 10.
  motion_stop(m);
  recompute_pixels(m);
  e->base.prev = m;
  e->base.frames += 1;
  e->base.anim = e->base.frames > 5 ? 1 : 0;
  if (e->base.frames >= 10) stack_push(e);
  return 0;
}

// The short and the long spark: released once frames passes LAST.
template <int LAST>
int32_t timed_spark_update(void* self) {
  effect* e = as_effect(self);
  motion_step(e->base.cur);
  e->base.anim = (e->base.frames >> 2) & 1;
  if (e->base.frames > LAST) stack_push(e);
  e->base.frames += 1;
  return 0;
}

int32_t shell_update(void* self) {
  effect* e = as_effect(self);
  motion_step(e->base.cur);
  e->base.anim = (e->base.frames >> 4) & 1;
  // Each frame the shell copies 12 patterns from the boss bank, starting at 24 for anim 0 or 36
  // for anim 1, into slots 144..155. shell_draw reads those same slots.
  stack_transfer_sp(wa_stage()->boss_bank, 12 * (e->base.anim + 2), BOSS6_BACK_SLOTS, 12);
  e->base.frames += 1;
  return 0;
}

int32_t debris_update(void* self) {
  effect* e = as_effect(self);
  // The debris falls with 48 fixed units of acceleration a frame and is pushed once its pixel y
  // passes the bottom of the current section.
  e->base.cur.ay = 48;
  motion_step(e->base.cur);
  if (e->base.cur.py > wa_stage()->section_bounds.y2) stack_push(e);
  e->base.frames += 1;
  return 0;
}

int32_t hopper_effect_update(void* self) {
  creature_hop_step(&as_effect(self)->base);
  return 0;
}

// ---- draws

template <int PAL>
void small_draw(void* self) {
  small_burst_draw(as_effect(self)->base, PAL);
}

void puff_draw(void* self) { large_burst_draw(as_effect(self)->base, 8); }

// Leading pattern of the multiplier by stage, relative to sprite_base (the
// coin's on stages 2, 3 and 6).
const int32_t multiplier_lead[7] = {0, 160, PAT_COIN, PAT_COIN, 176, 184, PAT_COIN};

void multiplier_draw(void* self) {
  effect* e = as_effect(self);
  // From frame 25 the multiplier is hidden whenever bit 1 of frames is set, which is two frames
  // out of every four.
  if (e->base.frames >= 25 && (e->base.frames & 2)) return;
  // value is 2 to the power of param, with param clamped to 0..5, so it runs 1, 2, 4, 8, 16, 32.
  // Only 16 and 32 need two digits: for example, 32 draws digits 3 and 2 after the lead pattern.
  int32_t lv = std::clamp(e->param, 0, 5);
  int32_t value = 1 << lv;
  int32_t two = value >= 10;
  sprite_entry* s = sprite_take(two ? 3 : 2);
  if (!s) return;
  // The stage is clamped to 1..6, so entry 0 of multiplier_lead is never read.
  const int32_t st = std::clamp(wa_stage()->stage, 1, 6);
  const screen_pos sp = screen_of(e->base.cur);
  int32_t base = base_pattern();
  sprite_put_corner(&s[0], sp, -16, -8, base + multiplier_lead[st], 8);
  if (two) {
    sprite_put_corner(&s[1], sp, -8, -8, base + PAT_DIGIT + value / 10, 8);
    sprite_put_corner(&s[2], sp, 0, -8, base + PAT_DIGIT + value % 10, 8);
  } else {
    sprite_put_corner(&s[1], sp, -8, -8, base + PAT_DIGIT + value, 8);
  }
}

void point_spark_draw(void* self) {
  effect* e = as_effect(self);
  sprite_entry* s = sprite_take(1);
  if (!s) return;
  // After the turn the motion is already in screen coordinates and is only converted to pixels.
  const screen_pos sp = e->base.alive == POINT_SPARK_ON_SCREEN
                            ? screen_pos{fixed_to_px(e->base.cur.x), fixed_to_px(e->base.cur.y)}
                            : screen_of(e->base.cur);
  sprite_put_corner(s, sp, -8, -8, base_pattern() + PAT_SPARKLE, 7);
}

void creature_effect_draw(void* self) { creature_draw(&as_effect(self)->base); }

void flash_draw(void* self) {
  effect* e = as_effect(self);
  sprite_entry* s = sprite_take(4);
  if (!s) return;
  const screen_pos sp = screen_of(e->base.cur);
  int32_t f = e->base.frames;
  int32_t p = base_pattern() + PAT_FLASH + 2 * e->base.anim;
  // The two halves spread 4 px a frame. At frame 5 the right pair sits at x offsets +4 and +20,
  // and the flipped left pair at -20 and -36.
  sprite_put_corner(&s[0], sp, 4 * f - 16, -8, p, 7);
  sprite_put_corner(&s[1], sp, 4 * f, -8, p + 1, 7);
  sprite_put_corner(&s[2], sp, -4 * f, -8, p, 7, 1);
  sprite_put_corner(&s[3], sp, -4 * f - 16, -8, p + 1, 7, 1);
}

void spark_draw(void* self) {
  effect* e = as_effect(self);
  sprite_entry* s = sprite_take_front();
  if (!s) return;
  sprite_put_corner(s, screen_of(e->base.cur), -8, -8, base_pattern() + PAT_SPARK + e->base.anim, 7);
}

void shell_draw(void* self) {
  effect* e = as_effect(self);
  sprite_entry* s = sprite_take(12);
  if (!s) return;
  const screen_pos sp = screen_of(e->base.cur);
  // Twelve entries form a 3-wide, 4-high grid of 16-px cells from (-24, -36). Entry 3c+col shows
  // slot 144+3c+col, which shell_update filled.
  for (int32_t c = 0; c < 4; ++c)
    for (int32_t col = 0; col < 3; ++col)
      sprite_put_corner(&s[3 * c + col], sp, -24 + 16 * col, -36 + 16 * c, BOSS6_BACK_SLOTS + 3 * c + col,
                        BOSS_PAL_BODY);
}

void debris_draw(void* self) {
  effect* e = as_effect(self);
  sprite_entry* s = sprite_take(1);
  if (!s) return;
  // The debris pattern is an absolute slot, 176 plus the piece number 0..3 chosen at appearance,
  // and not relative to sprite_base.
  sprite_put_corner(s, screen_of(e->base.cur), -8, -8, 176 + (e->param & 3), BOSS_PAL_BODY);
}

struct effect_kind {
  object_update_fn update;
  object_draw_fn draw;
  object_map_move_fn map_move;
};

// The table is indexed by the EFFECT_ kind numbers, so its order must follow that enum. Only the
// runner and the hopper have a map move.
const effect_kind kinds[EFFECT_KINDS] = {
    {spark_update, small_draw<8>, nullptr},
    {puff_update, puff_draw, nullptr},
    {spark_update, small_draw<7>, nullptr},
    {spark_update, small_draw<6>, nullptr},
    {multiplier_update, multiplier_draw, nullptr},
    {point_spark_update, point_spark_draw, nullptr},
    {runner_update, creature_effect_draw, move_fall_floor},
    {flash_update, flash_draw, nullptr},
    {timed_spark_update<10>, spark_draw, nullptr},
    {timed_spark_update<20>, spark_draw, nullptr},
    {shell_update, shell_draw, nullptr},
    {debris_update, debris_draw, nullptr},
    {hopper_effect_update, creature_effect_draw, move_fall_floor},
};

}  // namespace

effect* appear_esp_vec(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy) {
  object_work* ow = wa_objects();
  // The slot is taken before the kind is checked, and a bad kind gives it back. A full pool
  // returns null with nothing logged.
  int32_t slot = pool_pop_slot(ow->effect_pool);
  if (slot < 0) return nullptr;
  if (kind < 0 || kind >= EFFECT_KINDS) {
    pool_give_back(ow->effect_pool, slot);
    core_log("appear_esp_vec : 不正なタイプが指定されました。type=%d\n", kind);
    return nullptr;
  }
  effect* e = pool_link(ow->effect_pool, slot);
  motion& m = e->base.cur;
  motion_place(m, x, y, vx, vy);
  e->kind = kind;
  e->base.alive = 1;
  e->base.update = kinds[kind].update;
  e->base.draw = kinds[kind].draw;
  e->base.map_move = kinds[kind].map_move;
  // The runner and the hopper get a 16-px square map box. prev is set to the placed motion so
  // their first map move starts from the placement.
  if (kind == EFFECT_RUNNER || kind == EFFECT_HOPPER) {
    e->base.map_box = box4{-8, -8, 8, 8};
    e->base.prev = m;
  }
  if (kind == EFFECT_RUNNER) e->base.facing = (rand_next() & 1) ? FACING_LEFT : FACING_RIGHT;
  if (kind == EFFECT_DEBRIS) e->param = rand_next() & 3;
  return e;
}

void fall_step(object_base* b) {
  // The order matters. The motion step comes first, then the map move tests it against the map,
  // then the fall limit clamps it, and finally prev takes the result for the next frame.
  b->cur.ay = GRAVITY;
  motion_step(b->cur);
  object_map_move(*b, 0);
  stop_at_fall_limit(b->cur);
  b->prev = b->cur;
}

void creature_hop_step(object_base* b) {
  fall_step(b);
  b->frames += 1;
  if (b->map_hit.floor) {
    int32_t r = rand_next();
    // On a floor, each frame has a 1 in 64 chance of a hop, with an upward speed of 1 to 4 px a
    // frame.
    if ((r & 63) == 0) b->cur.vy = -PIXEL - px_to_fixed(rand_next() & 3);
  }
  b->anim = (b->frames >> 2) & 1;
}

void small_burst_draw(const object_base& b, int32_t pal) {
  sprite_entry* s = sprite_take_front();
  if (!s) return;
  sprite_put_corner(s, screen_of(b.cur), -8, -8, base_pattern() + PAT_SMALL_BURST + b.anim, pal);
}

void large_burst_draw(const object_base& b, int32_t pal) {
  sprite_entry* s = sprite_take(4);
  if (!s) return;
  const screen_pos sp = screen_of(b.cur);
  int32_t p = base_pattern() + PAT_LARGE_BURST + 4 * b.anim;
  sprite_put_corner(&s[0], sp, -16, -16, p, pal);
  sprite_put_corner(&s[1], sp, 0, -16, p + 1, pal);
  sprite_put_corner(&s[2], sp, -16, 0, p + 2, pal);
  sprite_put_corner(&s[3], sp, 0, 0, p + 3, pal);
}

void creature_draw(const object_base* b) {
  sprite_entry* s = sprite_take(1);
  if (!s) return;
  // The pattern is flipped when the creature faces right.
  sprite_put_corner(s, screen_of(b->cur), -8, -8, base_pattern() + PAT_CREATURE + b->anim, 7,
                    b->facing == FACING_RIGHT);
}

void appear_spark_ring(int32_t x, int32_t y) {
  // The angle steps by an eighth of ANGLE_STEPS, giving eight sparks. Each spark's speed is twice
  // the table's unit vector.
  for (int32_t a = 0; a < ANGLE_STEPS; a += ANGLE_STEPS / 8)
    appear_esp_vec(EFFECT_LONG_SPARK, x, y, 2 * cos_table[a], 2 * sin_table[a]);
}
