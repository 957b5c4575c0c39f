// Effects: sparks, puffs, multipliers, flashes, creatures, debris.
#pragma once
#include <cstdint>

#include "core/base/motion.h"
#include "core/base/pools.h"
#include "records/records.h"

// Effect kinds (effect::kind).
enum {
  EFFECT_DUST = 0,          // the player's walking dust
  EFFECT_PUFF = 1,          // an enemy's appearance puff
  EFFECT_SPARK = 2,         // a small spark (no caller)
  EFFECT_RING_SPARK = 3,    // a spark of the thrown magic ring
  EFFECT_MULTIPLIER = 4,    // the combo multiplier over a defeated enemy
  EFFECT_POINT_SPARK = 5,   // a spark flying to the corner of the screen
  EFFECT_RUNNER = 6,        // the creature that runs off from a defeat
  EFFECT_MUZZLE_FLASH = 7,  // the flash of a delayed shot
  EFFECT_SHORT_SPARK = 8,
  EFFECT_LONG_SPARK = 9,
  EFFECT_SHELL = 10,   // the remains of the stage-6 boss
  EFFECT_DEBRIS = 11,  // its debris
  EFFECT_HOPPER = 12,
  EFFECT_KINDS = 13
};
// The stage-6 boss's bank: the sprite slots of its back layer, where the
// shell keeps drawing it, and the palette block of the bosses' bodies (the
// shell's and the debris').
enum { BOSS6_BACK_SLOTS = 144 };
constexpr int32_t BOSS_PAL_BODY = 12;

// The new effect, or none when the pool is full or the kind is not one of the above.
effect* appear_esp_vec(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy);
// Eight long sparks flying out from (x, y), one every 64 of the 512 angles.
void appear_spark_ring(int32_t x, int32_t y);

// The bursts shared by the explosions and the effects, in the palette block
// given: the small one (one entry within 128, five steps) and the large one
// of four entries (four steps of 8 frames).
void small_burst_draw(const object_base& b, int32_t pal);
void large_burst_draw(const object_base& b, int32_t pal);
// The large burst's update: released at 32 frames.
template <typename T>
int32_t large_burst_update(T* r) {
  motion_step(r->base.cur);
  if (r->base.frames >= 32) stack_push(r);
  r->base.anim = (r->base.frames >> 3) & 3;
  r->base.frames += 1;
  return 0;
}

// A step under gravity: motion step, map move, that stop, prev := motion.
void fall_step(object_base* b);

// The hopping creature's step and sprite, shared by EFFECT_HOPPER and
// BULLET_DEBRIS (they touch only `base`).
void creature_hop_step(object_base* b);
void creature_draw(const object_base* b);
