// The enemy framework: set-up by type, placement, damage and delayed shots.
#pragma once
#include <cstdint>

#include "core/base/enemy_type_names.h"
#include "records/records.h"

struct enemy_spot {
  int32_t x, y;  // pixels
};

// base.alive of an enemy: 0 a free slot, every other value alive.
enum {
  ENEMY_ACTIVE = 1,
  ENEMY_DROPPING = 6,  // types 7, 11 and 12 falling through passable floors
};
// The palette block of an enemy's sprites while a hit flashes it.
enum { ENEMY_FLASH_BLOCK = 15 };
// A delayed shot's countdown: its fire routine runs this many frames after
// it was scheduled, less the countdown of the scheduling frame.
enum { ENEMY_SHOT_DELAY = 60 };

// Sets up the record in `slot` of the enemy pool (already taken from the
// free stack by the caller) as an enemy of the type.
void appear_enemy(int32_t slot, int32_t type, int32_t param, int32_t group);
// A random spot for the map box inside the section's placement area; 0, or
// -1 when none was found (logged).
int32_t find_enemy_spot(const box4& box, enemy_spot* out);
// Map box and hit box := box, then the enemy at a random spot; alive
// ENEMY_ACTIVE either way. 0, or -1 when no spot was found.
int32_t spot_place(enemy* e, const box4& box);

void on_damage_enemy(int32_t kind, void* self, void* other, int32_t damage);
void on_damage_enemy_guard_slash(int32_t kind, void* self, void* other, int32_t damage);
void on_damage_enemy_guard_most(int32_t kind, void* self, void* other, int32_t damage);
void on_damage_enemy_guard_front(int32_t kind, void* self, void* other, int32_t damage);
// A boss keeps its state in `alive`: BOSS_SPAWNED once spawned, BOSS_DYING
// from its defeat (set by on_damage_boss, with frames 0), 9 and above for
// its own states. From the defeat on the player is invincible without
// blinking for BOSS_DYING_INVINCIBLE frames, renewed every dying frame.
enum { BOSS_SPAWNED = ENEMY_ACTIVE, BOSS_DYING = 8, BOSS_DYING_INVINCIBLE = 600 };
void on_damage_boss(int32_t kind, void* self, void* other, int32_t damage);

// Schedules a delayed shot and shows the muzzle flash at the position plus
// (dx, dy), 8.8.
void enemy_schedule_shot(enemy* e, int32_t dx, int32_t dy);
// Run by the object move after each enemy's update.
void enemy_shot_countdown(enemy* e);

// ---------------------------------------------------------------------------
// Per-level tables. Levels are game_settings::game_level 0 (EASY) to 3
// (HARD); columns by enemy_type, ENEMY_NONE's unused.

enum { ENEMY_LEVELS = 4, COMBO_LEVELS = 6 };

// A list for digits_add_list: a count, then up to nine (position, amount).
struct digit_list {
  int32_t v[19];
};

extern const int32_t enemy_hp_table[ENEMY_LEVELS][ENEMY_TYPE_COUNT];
extern const int32_t enemy_fire_mask_table[ENEMY_LEVELS][ENEMY_TYPE_COUNT];
extern const int32_t enemy_drop_table[ENEMY_TYPE_COUNT];
extern const digit_list enemy_score_table[ENEMY_TYPE_COUNT][COMBO_LEVELS];
extern const digit_list kill_point_table[COMBO_LEVELS];
// By stage 1 to 6 (index 0 unused).
extern const int32_t boss_down_pattern_table[7];
// Index of type 14's fire routine (type14_fire_routine) by stage 1 to 6.
extern const int32_t type14_fire_table[7];

// game_level kept within 0 to 3, stage within 1 to 6: the tables' rows.
int32_t enemy_level_index();
int32_t enemy_stage_index();

// ---------------------------------------------------------------------------
// The set-ups of the boss types (is_boss), which appear_enemy leaves to the
// boss layer, by type, none for the other types: each sets up the record in
// `slot` of the enemy pool. The boss layer defines the table, as constant
// data.

typedef void (*boss_setup_fn)(int32_t slot);
struct boss_setup_list {
  boss_setup_fn of_type[ENEMY_TYPE_COUNT];
};
extern const boss_setup_list boss_setup_table;
