// The update, draw and fire routines of the ordinary enemy types 1 to 16.
#pragma once
#include <cstdint>

#include "records/records.h"

struct enemy_type_callbacks {
  object_update_fn update;
  object_draw_fn draw;
  enemy_fire_fn fire;  // none for types that never shoot
};

// The routines of type 1 to 16, or none for any other type.
const enemy_type_callbacks* enemy_type_routines(int32_t type);
// base.alive of type 9 besides ENEMY_ACTIVE (walking).
enum { TYPE9_CHARGING = 3, TYPE9_DASHING = 6 };

// Type 14's two fire routines (index 0 the first, 1 the second).
enemy_fire_fn type14_fire_routine(int32_t index);
