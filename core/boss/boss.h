// The bosses of the six stages and the satellites of stage 5.
#pragma once
#include <cstdint>

#include "records/records.h"

// The bosses by enemy type: ENEMY_BOSS1 (17) is stage 1's, ENEMY_BOSS2 (18)
// stage 2's, and so on to ENEMY_BOSS5 (21) with its ENEMY_SATELLITE (22),
// and ENEMY_BOSS6 (23).

// The bosses' own states in `alive`, from 9 on (BOSS_SPAWNED and BOSS_DYING,
// in enemy/enemy.h, are every boss's); the bosses of stages 1, 4 and 6 have
// none of their own.
enum { BOSS2_RISING = 9, BOSS2_HOVERING = 10, BOSS2_SPREADING = 11 };
enum {
  BOSS3_DROPPING_IN = 9,
  BOSS3_PAUSING = 10,
  BOSS3_STANDING = 11,
  BOSS3_LOBBING = 12,
  BOSS3_DASHING = 13,
  BOSS3_LEAPING = 14
};
enum { BOSS5_APPEARING = 9, BOSS5_FOLLOWING = 10, BOSS5_FADING = 11 };

// The set-ups that appear_enemy runs for these types, through
// boss_setup_table: the record in `slot` of the enemy pool.
void setup_boss_type17(int32_t slot);
void setup_boss_type18(int32_t slot);
void setup_boss_type19(int32_t slot);
void setup_boss_type20(int32_t slot);
void setup_boss_type21(int32_t slot);
void setup_satellite(int32_t slot);
void setup_boss_type23(int32_t slot);

// The stage-1 boss's update and the stage-2 boss's fire routine, which
// the set-ups store in the record.
int32_t update_boss_type17(void* self);
void fire_boss_type18(enemy* e);

// Launches one satellite at (dx, dy) from the boss with attack pattern p;
// nothing when the enemy pool is full.
void appear_satellite(enemy* boss, int32_t dx, int32_t dy, int32_t p);
