// The stage geometry the generator builds its maps for, read from the game
// core's own stage tables so that the two cannot drift apart.
#pragma once

#include "core/base/stage_tables.h"

namespace datagen {

struct Area {
  int x1, y1, x2, y2;  // pixels, inclusive
};

struct Section {
  int kind;  // keypad direction of the next section (4, 6, 8), 5 for the boss
  Area camera, clear, placement;
};

struct StageLayout {
  int number;
  int width, height;  // cells of 8 x 8 pixels
  int sprite_base, alt_sprite_base;
  int camera_x, camera_y;
  int start_x, start_y;
  int section_count;
  Section sections[SECTIONS_PER_STAGE];
};

// Player box relative to its position (inclusive pixels).
constexpr int kPlayerBoxX1 = -8, kPlayerBoxY1 = -8, kPlayerBoxX2 = 7, kPlayerBoxY2 = 23;

constexpr Area area_of(const box4& b) { return Area{b.x1, b.y1, b.x2, b.y2}; }

constexpr StageLayout layout_of(int index) {
  const stage_table_entry& t = stage_data::stages[index];
  StageLayout s{};
  s.number = index + 1;
  s.width = t.map.width;
  s.height = t.map.height;
  s.sprite_base = t.sprite_base;
  s.alt_sprite_base = t.alt_sprite_base;
  s.camera_x = t.camera_x;
  s.camera_y = t.camera_y;
  s.start_x = t.player_x;
  s.start_y = t.player_y;
  s.section_count = stage_data::section_count(index);
  for (int k = 0; k < s.section_count; ++k) {
    const section_bounds_entry& b = stage_data::bounds[index][k];
    s.sections[k] = Section{stage_data::kinds[index][k], area_of(b.camera), area_of(b.clear), area_of(b.placement)};
  }
  return s;
}

constexpr StageLayout kStages[STAGE_COUNT] = {layout_of(0), layout_of(1), layout_of(2),
                                              layout_of(3), layout_of(4), layout_of(5)};

}  // namespace datagen
