// Objects moving against the attribute map and the section bounds.
#pragma once
#include <cstdint>

#include "records/records.h"
#include "records/units.h"

// Map attributes, the bytes of a ".pwm" map.
enum {
  ATTR_EMPTY = 0,
  ATTR_SOLID = 1,
  ATTR_PASSABLE = 2,  // a floor that holds only from above
  ATTR_SOLID_3 = 3,
  ATTR_DOOR = 4,            // the shop door
  ATTR_SLIDE = 5,           // solid; the player slides on it
  ATTR_DAMAGE = 6,          // solid; it hurts the player standing on it
  ATTR_WATER = 7,           // a surface that stops a fall
  ATTR_PASSABLE_SLOW = 8,   // passable, and slows the walk
  ATTR_SLOW = 9,            // solid, and slows the walk
  ATTR_CONVEYOR_LEFT = 10,  // solid, pushes to the left
  ATTR_CONVEYOR_RIGHT = 11  // solid, pushes to the right
};
// 1 for the solid attributes 1, 3, 5, 6, 9, 10 and 11, else 0.
int32_t attr_is_solid(int32_t attr);
// True for the floors that hold only from above: 2 and 8.
inline bool attr_is_passable(int32_t attr) { return attr == ATTR_PASSABLE || attr == ATTR_PASSABLE_SLOW; }

// The map-move callbacks: (object, pass-through flag, result).
void move_hit_map(object_base* obj, int32_t flag, map_hit_result* res);
void move_hit_map_water(object_base* obj, int32_t flag, map_hit_result* res);
void move_fall_floor(object_base* obj, int32_t flag, map_hit_result* res);
void move_fall_floor_block(object_base* obj, int32_t flag, map_hit_result* res);
void move_hit_cell(object_base* obj, int32_t flag, map_hit_result* res);

// The attribute of a cell of the attribute page in use; 0 outside the map
// (or with no map loaded).
int32_t map_attr_cell(int32_t col, int32_t row);
// The attribute of the cell under a pixel position; 0 outside the map.
int32_t map_attr_at(int32_t px, int32_t py);
// The attribute under a pixel position, the cell clamped into the map; 0
// with no map loaded.
int32_t map_attr_clamped(int32_t px, int32_t py);

// How far below the map's bottom a falling object may go, in pixels.
enum { FALL_LIMIT_BELOW_MAP = VIEW_PX };
// The deepest 8.8 y a falling object reaches: the map's height in pixels
// plus FALL_LIMIT_BELOW_MAP. A fall below the map stops there with vy := 0.
int32_t map_fall_limit_y();
// Stops a motion that fell below map_fall_limit_y() there (y, py, vy := 0);
// true when it did.
bool stop_at_fall_limit(motion& m);
