// The enemy framework: set-up by type, placement, damage, delayed shots and
// the drawing routines the bosses share.
#pragma once
#include <cstdint>

#include "records/records.h"

struct enemy_spot {
  int32_t x, y;  // pixels
};

// Sets up the record in `slot` of the enemy pool (already taken from the
// free stack by the caller) as an enemy of the type.
void appear_enemy(int32_t slot, int32_t type, int32_t param, int32_t group);
// A random spot for the map box inside the section's placement area; 0, or
// -1 when none was found (logged).
int32_t find_enemy_spot(const box4& box, enemy_spot* out);
// 0, or -1 when no spot was found.
int32_t place_enemy_random(enemy* e, int32_t width, int32_t top, int32_t bottom);

void on_damage_enemy(int32_t kind, void* self, void* other, int32_t damage);
void on_damage_enemy_guard_slash(int32_t kind, void* self, void* other, int32_t damage);
void on_damage_enemy_guard_most(int32_t kind, void* self, void* other, int32_t damage);
void on_damage_enemy_guard_front(int32_t kind, void* self, void* other, int32_t damage);
void on_damage_boss(int32_t kind, void* self, void* other, int32_t damage);

// Schedules a delayed shot and shows the muzzle flash at the position plus
// (dx, dy), 8.8.
void enemy_schedule_shot(enemy* e, int32_t dx, int32_t dy);
// Run by the object move after each enemy's update.
void enemy_shot_countdown(enemy* e);

void draw_boss_gauge(enemy* e, int32_t first, int32_t target);
void draw_boss_parts(enemy* e, int32_t dy, int32_t pattern);
