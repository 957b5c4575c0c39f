// Effects: sparks, puffs, multipliers, flashes, creatures, debris.
#pragma once
#include <cstdint>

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
// base.alive of a point spark once it moves in screen coordinates.
enum { POINT_SPARK_ON_SCREEN = 6 };

// The new effect, or none when the pool is full or the kind is not one of the above.
effect* appear_esp_vec(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy);

// The pixel position from the position.
inline void recompute_pixels(motion& m) {
  m.px = m.x >> 8;
  m.py = m.y >> 8;
}

// One step of a motion: velocity += acceleration, position += velocity,
// pixel position from the position.
inline void motion_step(motion& m) {
  m.vx += m.ax;
  m.vy += m.ay;
  m.x += m.vx;
  m.y += m.vy;
  recompute_pixels(m);
}

// A step under gravity 96: motion step, map move, that stop, prev := motion.
void fall_step(object_base* b);

// The hopping creature's step and sprite, shared by effect kind 12 and
// bullet kind 15 (they touch only `base`).
void creature_hop_step(object_base* b);
void creature_draw(const object_base* b);
