// Effects: sparks, puffs, multipliers, flashes, creatures, debris.
#pragma once
#include <cstdint>

#include "records/records.h"

// The new effect, or none when the pool is full or the kind is outside 0 to 12.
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
