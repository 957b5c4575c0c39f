// Enemy bullets, kinds 0 to 10 and 15.
#pragma once
#include <cstdint>

#include "records/records.h"

// enemy_bullet::kind of the enemies' bullets; the boss kinds lie between.
enum {
  BULLET_ROUND = 0,
  BULLET_SPIN = 1,
  BULLET_TALL = 2,       // two sprites high
  BULLET_LOB_LIGHT = 3,  // gravity 3
  BULLET_LOB_HEAVY = 4,  // gravity 48
  BULLET_LOB = 5,        // gravity 24
  BULLET_FLAME = 6,
  BULLET_SMALL = 7,
  BULLET_POINTED = 8,  // drawn along its facing digit
  BULLET_BURST = 9,    // bursts into eight small ones
  BULLET_HOMING = 10,
  FIRST_BOSS_BULLET = 11,
  LAST_BOSS_BULLET = 14,
  // 15 is BULLET_DEBRIS (in the records: the bomb spares it)
  BULLET_KINDS = 16
};
// A burst bullet bursts when its frames read 30; a homing bullet turns while
// below 90 and leaves off the view once above 120.
enum { BULLET_BURST_FRAMES = 30, BULLET_HOMING_FRAMES = 90, BULLET_HOMING_LIFE = 120 };

// The core log's once-per-run number of a refused bullet kind, shared by
// the enemy and the boss bullets: only the first of either is written.
enum { LOG_ONCE_BULLET_KIND = 5 };
// The first appear step of every bullet: a slot taken from the bullet
// pool, or -1 when the pool is full (silently) or when `kind_ok` is false
// (`message` logged once with the kind; the pool is left as it was).
int32_t bullet_take_slot(int32_t kind, bool kind_ok, const char* message);

enemy_bullet* appear_enemy_bullet(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy);
// 1 when the pixel position is outside the map or on a solid attribute.
int32_t bullet_hit_map(const motion* m);
void ebullet_on_hit(int32_t kind, void* self, void* other, int32_t damage);
