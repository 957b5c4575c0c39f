// The stages' section spawn tables, and the lookups of the stage tables by
// stage number.
#include "core/base/stage_tables.h"

#include "core/base/enemy_type_names.h"

namespace {

// Per stage, each section's two spawn groups (0, then 1): {most alive, to
// come, rows}. Rows are {type, parameter, count}; the to-come value is
// counted at core entry.
// clang-format off
section_spawn_table spawn_tables[STAGE_COUNT][SPAWN_TABLES_PER_STAGE] = {
    {
        // section 1
        {6, 0, {{ENEMY_HOPPER, 0, 12}}},
        {},
        // section 2
        {6, 0, {{ENEMY_HOPPER, 0, 6}, {ENEMY_SHOOTING_HOPPER, 0, 6}}},
        {},
        // section 3
        {8, 0, {{ENEMY_HOPPER, 0, 4}, {ENEMY_SHOOTING_HOPPER, 0, 8}}},
        {},
        // section 4
        {8, 0, {{ENEMY_SHOOTING_HOPPER, 0, 12}}},
        {},
        // section 5
        {1, 0, {{ENEMY_BOSS1, 0, 1}}},
        {},
    },
    {
        // section 1
        {6, 0, {{ENEMY_HOPPER, 0, 6}, {ENEMY_SHOOTING_HOPPER, 0, 4}, {ENEMY_PATROLLER, 0, 3}}},
        {},
        // section 2
        {6, 0, {{ENEMY_HOPPER, 0, 4}, {ENEMY_SHOOTING_HOPPER, 0, 6}, {ENEMY_PATROLLER, 0, 3}}},
        {},
        // section 3
        {8, 0, {{ENEMY_HOPPER, 0, 3}, {ENEMY_SHOOTING_HOPPER, 0, 7}, {ENEMY_PATROLLER, 0, 3}}},
        {},
        // section 4
        {8, 0, {{ENEMY_HOPPER, 0, 2}, {ENEMY_SHOOTING_HOPPER, 0, 5}, {ENEMY_PATROLLER, 0, 3}, {ENEMY_WALKER, 0, 2}}},
        {},
        // section 5
        {1, 0, {{ENEMY_BOSS2, 0, 1}}},
        {},
    },
    {
        // section 1
        {1, 0, {{ENEMY_TALL_WALKER, 0, 3}, {ENEMY_BOBBER, 0, 3}}},
        {2, 0, {{ENEMY_WALKER, 0, 4}, {ENEMY_CROSS_FLYER, 0, 2}, {ENEMY_CHASER, 0, 2}}},
        // section 2
        {5, 0, {{ENEMY_CROSS_FLYER, 0, 3}, {ENEMY_DRIFTER, 0, 3}, {ENEMY_WALKER, 1, 2}, {ENEMY_CHASER, 0, 4}}},
        {},
        // section 3
        {1, 0, {{ENEMY_TALL_WALKER, 0, 3}, {ENEMY_BOBBER, 0, 3}}},
        {2, 0, {{ENEMY_WALKER, 0, 3}, {ENEMY_CHASER, 0, 3}, {ENEMY_CROSS_FLYER, 0, 2}}},
        // section 4
        {5, 0, {{ENEMY_PATROLLER, 0, 2}, {ENEMY_CROSS_FLYER, 0, 2}, {ENEMY_DRIFTER, 0, 2}, {ENEMY_CHASER, 0, 4}}},
        {},
        // section 5
        {5, 0, {{ENEMY_BOSS3, 0, 1}}},
        {},
    },
    {
        // section 1
        {3, 0, {{ENEMY_WALKER, 0, 2}, {ENEMY_DRIFTER, 0, 2}, {ENEMY_CROSS_FLYER, 0, 2}, {ENEMY_STALKER, 0, 2},
                {ENEMY_CHARGER, 0, 0}}},
        {2, 0, {{ENEMY_CIRCLER, 0, 2}}},
        // section 2
        {3, 0, {{ENEMY_WALKER, 0, 2}, {ENEMY_DRIFTER, 0, 2}, {ENEMY_CROSS_FLYER, 0, 2}, {ENEMY_STALKER, 0, 2},
                {ENEMY_CHARGER, 0, 0}}},
        {2, 0, {{ENEMY_CIRCLER, 0, 2}}},
        // section 3
        {3, 0, {{ENEMY_WALKER, 0, 2}, {ENEMY_DRIFTER, 0, 2}, {ENEMY_CROSS_FLYER, 0, 3}, {ENEMY_STALKER, 0, 2},
                {ENEMY_CHARGER, 0, 0}}},
        {2, 0, {{ENEMY_CIRCLER, 0, 2}}},
        // section 4
        {3, 0, {{ENEMY_WALKER, 0, 2}, {ENEMY_DRIFTER, 0, 2}, {ENEMY_CROSS_FLYER, 0, 3}, {ENEMY_STALKER, 0, 4},
                {ENEMY_CHARGER, 0, 0}}},
        {2, 0, {{ENEMY_CIRCLER, 0, 3}}},
        // section 5
        {1, 0, {{ENEMY_BOSS4, 0, 1}}},
        {},
    },
    {
        // section 1
        {5, 0, {{ENEMY_CROSS_FLYER, 0, 0}, {ENEMY_CHARGER, 0, 2}, {ENEMY_FOLLOWER, 0, 3}}},
        {1, 0, {{ENEMY_BOBBER, 0, 1}, {ENEMY_CIRCLER, 0, 1}}},
        // section 2
        {5, 0, {{ENEMY_CROSS_FLYER, 0, 0}, {ENEMY_CHARGER, 0, 2}, {ENEMY_FOLLOWER, 0, 3}}},
        {1, 0, {{ENEMY_BOBBER, 0, 1}, {ENEMY_CIRCLER, 0, 1}}},
        // section 3
        {5, 0, {{ENEMY_CROSS_FLYER, 0, 0}, {ENEMY_JUMPER, 0, 2}, {ENEMY_STALKER, 0, 2}, {ENEMY_CHARGER, 0, 2},
                {ENEMY_FOLLOWER, 0, 2}, {ENEMY_BOBBER, 0, 2}}},
        {},
        // section 4
        {5, 0, {{ENEMY_CROSS_FLYER, 0, 0}, {ENEMY_JUMPER, 0, 1}, {ENEMY_STALKER, 0, 2}, {ENEMY_CHARGER, 0, 2},
                {ENEMY_FOLLOWER, 0, 2}, {ENEMY_BOBBER, 0, 2}}},
        {},
        // section 5
        {5, 0, {{ENEMY_CROSS_FLYER, 0, 0}, {ENEMY_JUMPER, 0, 2}, {ENEMY_CIRCLER, 0, 1}, {ENEMY_HOVERER, 0, 2}}},
        {},
        // section 6
        {4, 0, {{ENEMY_CROSS_FLYER, 0, 0}, {ENEMY_JUMPER, 0, 2}, {ENEMY_CIRCLER, 0, 1}}},
        {2, 0, {{ENEMY_TALL_WALKER, 0, 3}}},
        // section 7
        {5, 0, {{ENEMY_CROSS_FLYER, 0, 0}, {ENEMY_JUMPER, 0, 2}, {ENEMY_CIRCLER, 0, 1}, {ENEMY_FOLLOWER, 0, 3},
                {ENEMY_HOVERER, 0, 1}}},
        {3, 0, {{ENEMY_TURRET, 0, 3}}},
        // section 8
        {5, 0, {{ENEMY_CROSS_FLYER, 0, 0}, {ENEMY_JUMPER, 0, 3}, {ENEMY_CIRCLER, 0, 1}, {ENEMY_FOLLOWER, 0, 3},
                {ENEMY_HOVERER, 0, 1}}},
        {3, 0, {{ENEMY_TURRET, 0, 3}}},
        // section 9
        {1, 0, {{ENEMY_BOSS5, 0, 1}}},
        {},
    },
    {
        // section 1
        {5, 0, {{ENEMY_CHARGER, 0, 3}, {ENEMY_DRIFTER, 0, 2}, {ENEMY_BOBBER, 0, 0}, {ENEMY_HOVERER, 0, 1}}},
        {2, 0, {{ENEMY_TURRET, 0, 3}}},
        // section 2
        {5, 0, {{ENEMY_CHARGER, 0, 3}, {ENEMY_DRIFTER, 0, 2}, {ENEMY_CHASER, 0, 2}, {ENEMY_BOBBER, 0, 1},
                {ENEMY_HOVERER, 0, 0}}},
        {2, 0, {{ENEMY_TURRET, 0, 4}}},
        // section 3
        {5, 0, {{ENEMY_CHARGER, 0, 2}, {ENEMY_STALKER, 0, 2}, {ENEMY_CHASER, 0, 2}, {ENEMY_BOBBER, 0, 0},
                {ENEMY_HOVERER, 0, 1}}},
        {2, 0, {{ENEMY_TURRET, 0, 4}}},
        // section 4
        {5, 0, {{ENEMY_CHARGER, 0, 2}, {ENEMY_STALKER, 0, 2}, {ENEMY_BOBBER, 0, 1}, {ENEMY_HOVERER, 0, 0}}},
        {2, 0, {{ENEMY_TURRET, 0, 5}}},
        // section 5
        {5, 0, {{ENEMY_CHARGER, 0, 2}, {ENEMY_STALKER, 0, 2}, {ENEMY_BOBBER, 0, 0}, {ENEMY_HOVERER, 0, 1}}},
        {2, 0, {{ENEMY_TURRET, 0, 5}}},
        // section 6
        {5, 0, {{ENEMY_BOSS6, 0, 1}}},
        {},
    },
};
// clang-format on

bool valid_stage(int32_t stage) { return stage >= 1 && stage <= STAGE_COUNT; }

}  // namespace

// Stage numbers start at 1, so stage 3 reads stages[2]. A stage of 0, 7 or a negative number gives
// nullptr, so callers must check the result before reading the map size, sprite bases or start
// position.
const stage_table_entry* stage_table(int32_t stage) {
  return valid_stage(stage) ? &stage_data::stages[stage - 1] : nullptr;
}

// Returns the first of the stage's SECTIONS_PER_STAGE entries, so section s is at index s - 1.
// Only the first section_count(stage - 1) entries are filled in, and the rest are zero boxes. For
// example, stage 1 fills 5 of its 10 entries and stage 5 fills 9.
const section_bounds_entry* stage_section_bounds(int32_t stage) {
  // The stage's row of the two-dimensional table decays to a pointer to its first entry, so
  // nothing is copied.
  return valid_stage(stage) ? stage_data::bounds[stage - 1] : nullptr;
}

// Kinds run in section order and end at SECTION_KIND_BOSS. The entries after the boss are zero,
// which equals SECTION_KIND_NONE, so a walk can stop at the first zero the way section_count does.
// Stage 5 has nine kinds, stage 6 has six and the others have five.
const int32_t* stage_section_kinds(int32_t stage) {
  return valid_stage(stage) ? stage_data::kinds[stage - 1] : nullptr;
}

// Returns a pointer into this file's non-const table, so writes through it change the table for
// every later call. Section s, group g sits at 2 (s - 1) + g. For example, stage 5, section 9,
// group 0 is index 16, the single ENEMY_BOSS5 row with at most one alive. Group 1 of a one-group
// section, and every table after the stage's last section, is empty ({}).
section_spawn_table* stage_spawn_tables(int32_t stage) {
  // The stage check runs before the subtraction, so the index stays within 0 to STAGE_COUNT - 1.
  return valid_stage(stage) ? spawn_tables[stage - 1] : nullptr;
}
