// The per-frame hit grids: objects register in them as they move, and the
// hit test of two boxes.
#pragma once
#include <cstdint>

#include "records/records.h"

// Kinds passed to hit callbacks.
enum {
  HIT_BLADE = 0,
  HIT_DASH = 1,
  HIT_BOMB = 2,
  HIT_RING_CHARGE = 3,
  HIT_RING_RELEASED = 4,
  HIT_ENEMY_BODY = 5,
  HIT_ENEMY_BULLET = 6,
  HIT_DAMAGE_FLOOR = 7,
  HIT_ITEM = 8
};

struct grid_range {
  int32_t cx1, cy1, cx2, cy2;  // cells 0 to 3, inclusive
};

// 0 with the range of cells the hit box covers, or -1 when it lies wholly
// outside the view.
int32_t grid_cell_range(const object_base* obj, grid_range* range);
// 1 when the two hit boxes overlap.
int32_t hit_test_rect(const object_base* a, const object_base* b);
// Register in the enemy, bullet or item grid and set `offscreen`; 0, or -1
// when off screen.
int32_t grid_entry_enemy(object_base* obj);
int32_t grid_entry_ebullet(object_base* obj);
int32_t grid_entry_item(object_base* obj);
// Clears the cell counts of the three grids.
void clear_hit_grids();
