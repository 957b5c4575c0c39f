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

int32_t update_boss_type17(void* self);
void draw_boss_type17(void* self);

int32_t update_boss_type18(void* self);
void draw_boss_type18(void* self);
void fire_boss_type18(enemy* e);
void boss_type18_rise(enemy* e);
void boss_type18_hover(enemy* e);
void boss_type18_spread(enemy* e);
void boss_type18_dying(enemy* e);

int32_t update_boss_type19(void* self);
void draw_boss_type19(void* self);
void boss_type19_step(enemy* e);
void boss_type19_lob(enemy* e);
void boss_type19_dash(enemy* e);
void boss_type19_leap(enemy* e);
void boss_type19_dying(enemy* e);
void draw_boss_type19_body(enemy* e);

int32_t update_boss_type20(void* self);
void draw_boss_type20(void* self);
void boss_type20_move(enemy* e);

int32_t update_boss_type21(void* self);
void draw_boss_type21(void* self);
void boss_type21_step(enemy* e);
void boss_type21_appear(enemy* e);
void boss_type21_follow(enemy* e);
void boss_type21_dying(enemy* e);
// Launches one satellite at (dx, dy) from the boss with attack pattern p;
// nothing when the enemy pool is full.
void appear_satellite(enemy* boss, int32_t dx, int32_t dy, int32_t p);
int32_t update_satellite(void* self);
void satellite_attack(enemy* e);
void draw_satellite(void* self);

int32_t update_boss_type23(void* self);
void draw_boss_type23(void* self);
