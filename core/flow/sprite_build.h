// The sprite build of a frame and the status display.
#pragma once
#include <cstdint>

// Patterns of the stage's sprite set, relative to sprite_base: the status
// display's and the screens' own.
enum {
  PAT_LIFE = 0,
  PAT_LEVEL = 1,
  PAT_CURSOR = 5,  // also the combo-timer indicator
  PAT_DIGIT = 6,   // the digits 0 to 9
  PAT_BANNER = 27,
  PAT_LATE = 67,   // and 68
  // The marker of an enemy outside the view: at a corner, at the left or
  // right edge, at the top or bottom edge; an enemy inside the view.
  PAT_MARKER_CORNER = 2,
  PAT_MARKER_SIDE = 3,
  PAT_MARKER_EDGE = 4,
  PAT_MARKER_INSIDE = 37,
};

void build_frame_sprites();
void draw_hud_status();
void draw_hud_digits();
void draw_objects();
// The shown entries from sprite_cursor to 127 moved to 0, 0 (their other
// fields stay).
void hide_entries_from_cursor();

void draw_number(int32_t value, int32_t x, int32_t y);
