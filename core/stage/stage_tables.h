// The fixed stage data: map sizes, sprite bases, starts, section areas,
// section kinds and the section spawn tables.
#pragma once
#include <cstdint>

#include "records/records.h"

enum { STAGE_COUNT = 6, SECTIONS_PER_STAGE = 10 };

struct stage_table_entry {
  int32_t map_width, map_height;  // cells of 8 x 8 pixels
  int32_t sprite_base, alt_sprite_base;
  int32_t camera_x, camera_y;  // pixels
  int32_t player_x, player_y;  // pixels
  int32_t player_facing;       // 4 or 6
};

// Twelve integers per section: camera area, clear area, placement area.
struct section_bounds_entry {
  box4 camera;
  box4 clear;
  box4 placement;
};

// The tables of stage 1 to 6, or none for any other number.
const stage_table_entry* stage_table(int32_t stage);
// Ten entries per stage (sections 1 to 10 at 0 to 9), or none.
const section_bounds_entry* stage_section_bounds(int32_t stage);
// Ten section kinds per stage: 4, 6, 8 direction of the next section, 5 the
// boss section, 0 none; or none.
const int32_t* stage_section_kinds(int32_t stage);
// The stage's 20 spawn tables (section s, group g at 2 (s - 1) + g), or none.
section_spawn_table* stage_spawn_tables(int32_t stage);
