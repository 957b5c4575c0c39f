// Objects moving against the attribute map and the section bounds.
#pragma once
#include <cstdint>

#include "records/records.h"

// Map attributes, the bytes of a ".pwm" map.
enum {
  ATTR_EMPTY = 0,
  ATTR_SOLID = 1,
  ATTR_PASSABLE = 2,
  ATTR_SOLID_3 = 3,
  ATTR_DOOR = 4,
  ATTR_SLIDE = 5,
  ATTR_DAMAGE = 6,
  ATTR_WATER = 7,
  ATTR_PASSABLE_SLOW = 8,
  ATTR_SLOW = 9,
  ATTR_CONVEYOR_LEFT = 10,
  ATTR_CONVEYOR_RIGHT = 11
};
// 1 for the solid attributes 1, 3, 5, 6, 9, 10 and 11, else 0.
int32_t attr_is_solid(int32_t attr);

// The map-move callbacks: (object, pass-through flag, result).
void move_hit_map(object_base* obj, int32_t flag, map_hit_result* res);
void move_hit_map_water(object_base* obj, int32_t flag, map_hit_result* res);
void move_fall_floor(object_base* obj, int32_t flag, map_hit_result* res);
void move_fall_floor_block(object_base* obj, int32_t flag, map_hit_result* res);
void move_hit_cell(object_base* obj, int32_t flag, map_hit_result* res);

// The attribute of the cell under a pixel position; 0 outside the map.
int32_t map_attr_at(int32_t px, int32_t py);

// The deepest 8.8 y a falling object reaches: (map height in pixels + 256)
// x 256. A fall below the map stops there with vy := 0.
int32_t map_fall_limit_y();
// Stops a motion that fell below map_fall_limit_y() there (y, py, vy := 0);
// true when it did.
bool stop_at_fall_limit(motion& m);
