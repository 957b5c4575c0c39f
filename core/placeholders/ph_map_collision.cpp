// Placeholders for the pieces that are not built yet: each names itself
// once in the core log ("placeholder: <name>") and returns.
#include "core/placeholders/placeholder_log.h"
#include "core/player/map_collision.h"
#include "core/player/collision.h"

// The map movement functions leave the object and the map_hit_result output untouched, so map_hit
// keeps whatever it held.
void move_hit_map(object_base*, int32_t, map_hit_result*) {
  note_placeholder("move_hit_map");
}
void move_hit_map_water(object_base*, int32_t, map_hit_result*) {
  note_placeholder("move_hit_map_water");
}
void move_fall_floor(object_base*, int32_t, map_hit_result*) {
  note_placeholder("move_fall_floor");
}
void move_fall_floor_block(object_base*, int32_t, map_hit_result*) {
  note_placeholder("move_fall_floor_block");
}
void move_hit_cell(object_base*, int32_t, map_hit_result*) {
  note_placeholder("move_hit_cell");
}
// Returns 0 for every cell.
int32_t map_attr_at(int32_t, int32_t) {
  note_placeholder("map_attr_at");
  return 0;
}
// Returns 0 as the fall limit.
int32_t map_fall_limit_y() {
  note_placeholder("map_fall_limit_y");
  return 0;
}
// Returns 0 without filling the grid_range output.
int32_t grid_cell_range(const object_base*, grid_range*) {
  note_placeholder("grid_cell_range");
  return 0;
}
// Returns 0 for any pair of objects.
int32_t hit_test_rect(const object_base*, const object_base*) {
  note_placeholder("hit_test_rect");
  return 0;
}
// The grid entry functions register nothing and return 0.
int32_t grid_entry_enemy(object_base*) {
  note_placeholder("grid_entry_enemy");
  return 0;
}
int32_t grid_entry_ebullet(object_base*) {
  note_placeholder("grid_entry_ebullet");
  return 0;
}
int32_t grid_entry_item(object_base*) {
  note_placeholder("grid_entry_item");
  return 0;
}
// Clearing and both checks do nothing, so no hit or pickup callback is reached through them.
void clear_hit_grids() {
  note_placeholder("clear_hit_grids");
}
void check_collisions() {
  note_placeholder("check_collisions");
}
void check_item_pickup() {
  note_placeholder("check_item_pickup");
}
