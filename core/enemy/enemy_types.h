// The update, draw and fire routines of the ordinary enemy types: one table
// by type, which the file of each group of types fills with its rows.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/enemy_type_names.h"
#include "records/records.h"

struct enemy_type_callbacks {
  object_update_fn update;
  object_draw_fn draw;
  enemy_fire_fn fire;  // none for types that never shoot
};

// A row of the table: an ordinary type and its routines.
struct enemy_type_row {
  enemy_type type;
  enemy_type_callbacks routines;
};
// The rows of one group's file.
struct enemy_type_group {
  const enemy_type_row* rows;
  std::size_t count;
};
// enemy_types_group1.cpp and enemy_types_group2.cpp; each ordinary type has
// its row in one of them.
extern const enemy_type_group enemy_types_group1;
extern const enemy_type_group enemy_types_group2;

// The routines of an ordinary type from the table, or none for any other
// type (ENEMY_NONE, a boss, a number outside the types).
const enemy_type_callbacks* enemy_type_routines(int32_t type);
// base.alive of ENEMY_CHARGER besides ENEMY_ACTIVE (walking).
enum { TYPE9_CHARGING = 3, TYPE9_DASHING = 6 };

// ENEMY_BOBBER's two fire routines (index 0 the first, 1 the second).
enemy_fire_fn type14_fire_routine(int32_t index);
