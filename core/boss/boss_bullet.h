// Boss bullets, kinds 11 to 14: 11 falls, 12 and 14 stop and home, 13 is a
// bouncing bomb that the blade can strike.
#pragma once
#include <cstdint>

#include "core/enemy/enemy_bullet.h"
#include "records/records.h"

// enemy_bullet::kind of the boss bullets, by the stage whose boss fires them.
enum {
  BOSS_BULLET_FALLING = FIRST_BOSS_BULLET,      // stage 1
  BOSS_BULLET_HOMING = 12,                      // stage 2
  BOSS_BULLET_BOMB = 13,                        // stage 3
  BOSS_BULLET_HOMING_LARGE = LAST_BOSS_BULLET,  // stage 4
};

// The new bullet, or none when the pool is full or the kind is not 11 to 14
// (logged once).
enemy_bullet* appear_boss_bullet(int32_t kind, int32_t x, int32_t y, int32_t vx, int32_t vy);

void boss_bullet_on_hit_bomb(int32_t kind, void* self, void* other, int32_t damage);
