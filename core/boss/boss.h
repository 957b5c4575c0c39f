// The bosses of the six stages and the satellites of stage 5.
#pragma once
#include <cstdint>

#include "records/records.h"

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
